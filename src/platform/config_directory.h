#pragma once

#include <filesystem>
#include <optional>

namespace lumbo::platform {

// Resolves the per-user application configuration directory. It must name
// the same directory at every run of the program.
class ConfigDirectory {
public:
    virtual ~ConfigDirectory() = default;
    // None when the directory cannot be resolved (no home, say).
    virtual std::optional<std::filesystem::path> config_dir() const = 0;
};

} // namespace lumbo::platform
