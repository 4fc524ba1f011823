#pragma once

#include <optional>
#include <string>

#include "platform/app.h"
#include "platform/window_host.h"

namespace lumbo {

// Opens the "settings" window (at `section`, through its page address), or
// brings an open one forward and sends it "settings:goto" when a section is
// given. Never on the UI thread; never fails towards the caller. Openings
// are serialised, so the task-bar/Dock state always matches the window.
void open_settings(const AppHandle& app, const std::optional<std::string>& section = std::nullopt);

// Hands apply_activation_policy to the UI thread (at once when on it).
void set_dock_visible(const AppHandle& app, bool visible);

// UI thread: Regular while visible, Accessory otherwise; a failure is
// ignored.
void apply_activation_policy(const AppHandle& app, bool visible);

// The settings page's pause and resume while it records a combination. A
// pause whose turn comes when no settings window is open does nothing: the
// window's close has already resumed, and nothing would resume again.
void set_shortcuts_paused_for_settings_page(const AppHandle& app, bool paused);

// The listener of every settings window this program creates (UI thread):
// on destruction, resume the shortcuts, then back to Accessory.
void on_settings_window_event(const AppHandle& app, platform::WindowEvent event);

} // namespace lumbo
