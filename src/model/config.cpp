/*
 * Supplies the default settings record and the path of the settings file.
 */
#include "model/config.h"

#include "platform/config_directory.h"

namespace lumbo {

ShortcutsConfig default_shortcuts() { return {"CommandOrControl+Shift+D", "CommandOrControl+Shift+M"}; }

Config default_config()
{
    Config config;
    config.shortcuts = default_shortcuts();
    return config;
}

// No path when the shell has no configuration-directory service, or that service cannot resolve
// the directory; load_config then returns the defaults and save_config writes nothing.
std::optional<std::filesystem::path> config_path(const AppHandle& app)
{
    const auto& directory = app->platform().config_directory;
    if (!directory) {
        return std::nullopt;
    }
    auto dir = directory->config_dir();
    if (!dir) {
        return std::nullopt;
    }
    return *dir / "config.json";
}

} // namespace lumbo
