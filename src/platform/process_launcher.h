#pragma once

#include <string>

namespace lumbo::platform {

// Starts the system's "open" command with one argument, not awaited.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // False when the command could not be started.
    virtual bool open(const std::string& argument) = 0;
};

} // namespace lumbo::platform
