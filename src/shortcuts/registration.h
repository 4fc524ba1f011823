#pragma once

#include <functional>

#include "model/config.h"
#include "model/settings_view.h"
#include "platform/app.h"
#include "platform/expected.h"

namespace lumbo {

// Keeps the facility's registrations, AppState's registered pair and the
// status texts in step with the Config's accelerator texts and the paused
// flag. No lock is held while the facility is called: its calls wait for the
// UI thread, and a press delivered there must never wait for one of ours.
// Storing a pair, pausing and resuming take effect one at a time, in the
// order they are asked for (AppState's shortcut_changes).

// Registers both texts of the Config afresh. Never fails: a refusal becomes
// that shortcut's status text. Emits nothing and does not refresh the tray.
void register_shortcuts_from_config(const AppHandle& app);

// Validates, registers (rolling back to the old pair on a refusal), stores
// and saves a new pair, then announces it. While paused it only validates,
// stores and saves. Off the UI thread only: it may wait for a change under
// way.
Expected<void, ShortcutError> apply_shortcuts(const AppHandle& app, const ShortcutsConfig& pair);

// Whether a pause still stands when its turn comes; asked with no lock held.
using PauseStands = std::function<bool()>;

// Pausing unregisters both; resuming registers the stored pair. Nothing at
// all happens when the flag already holds `paused`, or when a pause's
// `pause_stands` says no once its turn comes. Off the UI thread it returns
// once done; on it (the settings window's close) it waits for no change
// under way, and takes effect after it.
void set_shortcuts_paused(const AppHandle& app, bool paused, PauseStands pause_stands = nullptr);

} // namespace lumbo
