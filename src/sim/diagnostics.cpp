/*
 * Writes each diagnostic line to standard error and flushes it at once.
 */
#include "sim/diagnostics.h"

#include <cstdio>

namespace lumbo {

void write_to_stderr(std::string_view line)
{
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

} // namespace lumbo
