#pragma once

#include <string>
#include <utility>

namespace lumbo {

// What a command replies, once, after every event it emits has gone out.
struct CommandResult {
    bool ok = true;
    // The answer, or the error value, as JSON text.
    std::string json;
};

inline CommandResult answer(std::string json) { return {true, std::move(json)}; }
inline CommandResult refuse(std::string error_json) { return {false, std::move(error_json)}; }

} // namespace lumbo
