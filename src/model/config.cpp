#include "model/config.h"

#include <nlohmann/json.hpp>

#include "platform/config_directory.h"

namespace lumbo {

// NOTE: placeholder bodies; the settings file's reading rules, load and save
// land with the settings-file work.

ShortcutsConfig default_shortcuts() { return {"CommandOrControl+Shift+D", "CommandOrControl+Shift+M"}; }

Config default_config()
{
    Config config;
    config.shortcuts = default_shortcuts();
    return config;
}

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

Config load_config(const AppHandle&) { return default_config(); }

void save_config(const AppHandle&, const Config&) {}

Expected<Config, std::string> config_from_json_text(std::string_view) { return unexpected(std::string("não implementado")); }

Expected<Mood, std::string> mood_from_arg(const nlohmann::json&) { return unexpected(std::string("não implementado")); }

Expected<ShortcutsConfig, std::string> shortcuts_config_from_arg(const nlohmann::json&)
{
    return unexpected(std::string("não implementado"));
}

} // namespace lumbo
