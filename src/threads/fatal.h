#pragma once

#include <string_view>

namespace lumbo {

// Ends the process at once with "message: description" on the standard
// error stream; nothing is cleaned up or saved.
[[noreturn]] void fatal(std::string_view message, std::string_view description);

} // namespace lumbo
