#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/app.h"
#include "platform/expected.h"

namespace lumbo {

// Builds the tray menu and icon on the UI thread during set-up, stores the
// check items' handles in AppState and refreshes the marks once. `icon_png`
// is the embedded icon; a PNG that cannot be decoded, or any entry, the menu
// or the icon refused by the tray facility, is returned as the error.
Expected<void, std::string> build_tray(const AppHandle& app, std::span<const std::uint8_t> icon_png);

// The tray facility's menu callback (UI thread): starts one detached thread
// per choice and returns at once.
void on_tray_menu_event(const AppHandle& app, const std::string& item_id);

// Carries out one choice (ids compared byte for byte), then always refreshes
// the tray.
void handle_tray_menu(const AppHandle& app, const std::string& item_id);

} // namespace lumbo
