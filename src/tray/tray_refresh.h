#pragma once

#include <string>

#include "model/mood.h"
#include "platform/app.h"
#include "tray/tray_handles.h"

namespace lumbo {

// What a refresh shows, gathered under the locks one at a time.
struct TrayState {
    std::string chase_text;
    bool chasing = false;
    bool drag_enabled = false;
    bool free_roam = false;
    Mood mood = Mood::Feliz;
};

// The chase item's text: the toggleChase glyph label, with a warning while
// that shortcut has a status text.
std::string chase_menu_label(const AppHandle& app);

// Rewrites every check mark and the chase text from the published view and
// the Config. Any thread; posts the change to the UI thread and returns.
// Does nothing before the tray is built.
void refresh_tray(const AppHandle& app);

// The UI thread's part of a refresh. Holds copies, takes no lock; a single
// refused update does not stop the others.
void apply_tray_state(const TrayHandles& handles, const TrayState& state);

} // namespace lumbo
