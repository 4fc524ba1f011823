#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/config.h"

namespace lumbo {

// Why each shortcut is not active, when it is not.
struct ShortcutStatus {
    std::optional<std::string> toggle_chase;
    std::optional<std::string> cycle_mood;

    friend bool operator==(const ShortcutStatus&, const ShortcutStatus&) = default;
};

struct AccessibilityStatus {
    bool required = true;
    bool trusted = false;

    friend bool operator==(const AccessibilityStatus&, const AccessibilityStatus&) = default;
};

// The settings page's whole state.
struct SettingsView {
    Config config;
    bool drag_enabled = false;
    ShortcutStatus shortcut_status;
    bool shortcuts_paused = false;
    // The pages and stored files rely on this constant whatever the host.
    std::string platform = "macos";
    AccessibilityStatus accessibility;
    ShortcutsConfig defaults;
};

std::string serialize_settings_view(const SettingsView& view);
std::string serialize_accessibility_status(bool required, bool trusted);
// The answer of accessibility_status and request_accessibility.
std::string accessibility_status_response(bool trusted);

enum class ShortcutErrorKind : std::uint8_t { Invalid = 0, NoModifier = 1, Duplicate = 2, Reserved = 3, InUse = 4 };

std::string_view shortcut_error_kind_name(ShortcutErrorKind kind);

struct ShortcutError {
    std::optional<std::string> field;
    ShortcutErrorKind kind = ShortcutErrorKind::Invalid;
    std::string message;

    friend bool operator==(const ShortcutError&, const ShortcutError&) = default;
};

std::string shortcut_error_to_json(const ShortcutError& error);

enum class DragErrorKind : std::uint8_t { AccessibilityRequired = 0 };

struct DragError {
    DragErrorKind kind = DragErrorKind::AccessibilityRequired;
    std::string message;

    friend bool operator==(const DragError&, const DragError&) = default;
};

std::string drag_error_to_json(const DragError& error);

} // namespace lumbo
