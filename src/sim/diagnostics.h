#pragma once

#include <functional>
#include <string_view>

namespace lumbo {

// Where the simulation's diagnostic lines go; each line ends with "\n".
using DiagnosticSink = std::function<void(std::string_view line)>;

// Writes a line to the standard error stream in one call.
void write_to_stderr(std::string_view line);

} // namespace lumbo
