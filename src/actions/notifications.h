#pragma once

#include "model/duck_view.h"
#include "model/look.h"
#include "model/settings_view.h"
#include "platform/app.h"

namespace lumbo {

// The three views the pages are shown and the three events that announce
// them. Any thread; each takes one AppState lock at a time and emits only
// after releasing it.

// A copy of the simulation's last published view.
DuckView current_view(const AppHandle& app);

// The colour and accessories of the Config.
Look current_look(const AppHandle& app);

// The settings page's whole state, read source by source (not one
// snapshot): the published dragEnabled, the Config, the status texts, the
// paused flag, the trust asked now.
SettingsView build_settings_view(const AppHandle& app);

// "settings:changed" with the whole SettingsView; a failure is dropped.
void emit_settings_changed(const AppHandle& app);

// "duck:look" with the current Look, then always "settings:changed".
void emit_look_changed(const AppHandle& app);

// "accessibility:changed" with {"required": true, "trusted": trusted}.
// False when the event could not be handed over; every caller drops it.
bool emit_accessibility_changed(const AppHandle& app, bool trusted);

} // namespace lumbo
