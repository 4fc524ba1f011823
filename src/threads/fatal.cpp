/*
 * Writes message and description to stderr, each printed by length rather than up to a terminator,
 * then aborts.
 */
#include "threads/fatal.h"

#include <cstdio>
#include <cstdlib>

namespace lumbo {

void fatal(std::string_view message, std::string_view description)
{
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(message.size()), message.data(),
                 static_cast<int>(description.size()), description.data());
    std::abort();
}

} // namespace lumbo
