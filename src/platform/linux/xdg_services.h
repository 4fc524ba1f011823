#pragma once

#include <string>

#include "platform/config_directory.h"
#include "platform/process_launcher.h"

namespace lumbo::platform::linux_x11 {

// $XDG_CONFIG_HOME (or ~/.config) / the application identifier.
class XdgConfigDirectory final : public ConfigDirectory {
public:
    explicit XdgConfigDirectory(std::string application_id);
    std::optional<std::filesystem::path> config_dir() const override;

private:
    const std::string application_id_;
};

// Starts xdg-open with one argument, not awaited; GLib reaps the child.
class XdgOpenLauncher final : public ProcessLauncher {
public:
    bool open(const std::string& argument) override;
};

} // namespace lumbo::platform::linux_x11
