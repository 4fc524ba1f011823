#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "model/mood.h"
#include "model/point.h"
#include "platform/app.h"
#include "platform/expected.h"

namespace lumbo {

// The accelerator texts of the two global shortcuts, stored unchanged.
struct ShortcutsConfig {
    std::string toggle_chase;
    std::string cycle_mood;

    friend bool operator==(const ShortcutsConfig&, const ShortcutsConfig&) = default;
};

// The persisted settings record; members in the order of their JSON keys.
struct Config {
    std::uint32_t version = 1;
    Mood mood = Mood::Feliz;
    ShortcutsConfig shortcuts;
    bool accessibility_explained = false;
    bool first_run_done = false;
    std::string color = "amarelo";
    std::vector<std::string> accessories;
    bool free_roam = false;
    std::optional<Point> home;

    friend bool operator==(const Config&, const Config&) = default;
};

Config default_config();
ShortcutsConfig default_shortcuts();

// The settings file, "config.json" in the per-user configuration directory;
// none when the shell cannot resolve that directory. Resolved anew each call.
std::optional<std::filesystem::path> config_path(const AppHandle& app);

// Reads the settings file once at start-up; never fails, never prints.
Config load_config(const AppHandle& app);

// Writes the whole record through "config.json.tmp" and a rename. The caller
// holds the app_config lock. A failure prints one line and goes no further.
void save_config(const AppHandle& app, const Config& config);

// Reads a Config from JSON text by the settings file's reading rules.
Expected<Config, std::string> config_from_json_text(std::string_view text);

// The JSON text of a Config: the pretty layout of the file, or compact.
std::string config_to_pretty_json(const Config& config);
std::string config_to_compact_json(const Config& config);
// Appends the compact form to `out` (for records that embed a Config).
void append_config_compact(std::string& out, const Config& config);
void append_shortcuts_config_compact(std::string& out, const ShortcutsConfig& shortcuts);

// The typed readers of command arguments ("mood" of set_mood, "shortcuts" of
// update_shortcuts). The refusal text says what is wrong.
Expected<Mood, std::string> mood_from_arg(const nlohmann::json& value);
Expected<ShortcutsConfig, std::string> shortcuts_config_from_arg(const nlohmann::json& value);
// The same rules for the other argument types: true or false only, a JSON
// string only, a list whose every element is a string.
Expected<bool, std::string> bool_from_arg(const nlohmann::json& value);
Expected<std::string, std::string> string_from_arg(const nlohmann::json& value);
Expected<std::vector<std::string>, std::string> strings_from_arg(const nlohmann::json& value);

} // namespace lumbo
