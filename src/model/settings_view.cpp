/*
 * Builds the JSON texts sent to the settings page: the full settings view, the accessibility
 * status, and the shortcut and drag errors. Each one is a compact object with a fixed key order.
 * The nested config and the default shortcuts come from the compact appenders of the config
 * writer.
 */
#include "model/settings_view.h"

#include <array>

#include "json/json_writer.h"

namespace lumbo {

namespace {
// An empty optional becomes JSON null, so the key is present either way.
void append_optional_string(std::string& out, const std::optional<std::string>& text)
{
    if (text) {
        json::append_string(out, *text);
    } else {
        out += "null";
    }
}
} // namespace

std::string serialize_accessibility_status(bool required, bool trusted)
{
    std::string out = "{\"required\":";
    json::append_bool(out, required);
    out += ",\"trusted\":";
    json::append_bool(out, trusted);
    out += '}';
    return out;
}

// Always reports required as true; only trusted varies.
std::string accessibility_status_response(bool trusted) { return serialize_accessibility_status(true, trusted); }

std::string serialize_settings_view(const SettingsView& view)
{
    std::string out = "{\"config\":";
    // The config is appended straight into out rather than built separately and concatenated.
    append_config_compact(out, view.config);
    out += ",\"dragEnabled\":";
    json::append_bool(out, view.drag_enabled);
    out += ",\"shortcutStatus\":{\"toggleChase\":";
    append_optional_string(out, view.shortcut_status.toggle_chase);
    out += ",\"cycleMood\":";
    append_optional_string(out, view.shortcut_status.cycle_mood);
    out += "},\"shortcutsPaused\":";
    json::append_bool(out, view.shortcuts_paused);
    out += ",\"platform\":";
    json::append_string(out, view.platform);
    out += ",\"accessibility\":";
    out += serialize_accessibility_status(view.accessibility.required, view.accessibility.trusted);
    out += ",\"defaults\":";
    append_shortcuts_config_compact(out, view.defaults);
    out += '}';
    return out;
}

std::string_view shortcut_error_kind_name(ShortcutErrorKind kind)
{
    static constexpr std::array<std::string_view, 5> names = {"invalid", "noModifier", "duplicate", "reserved", "inUse"};
    // Indexed by the enum value; a kind past the end of the table makes at() throw.
    return names.at(static_cast<std::size_t>(kind));
}

std::string shortcut_error_to_json(const ShortcutError& error)
{
    std::string out = "{\"field\":";
    append_optional_string(out, error.field);
    out += ",\"kind\":";
    json::append_string(out, shortcut_error_kind_name(error.kind));
    out += ",\"message\":";
    json::append_string(out, error.message);
    out += '}';
    return out;
}

std::string drag_error_to_json(const DragError& error)
{
    // The kind is written as fixed text, since DragErrorKind has only that one value.
    std::string out = "{\"kind\":\"accessibilityRequired\",\"message\":";
    json::append_string(out, error.message);
    out += '}';
    return out;
}

} // namespace lumbo
