#pragma once

#include <cstdint>

#include "model/mood.h"
#include "model/settings_view.h"
#include "platform/app.h"
#include "platform/expected.h"
#include "platform/global_shortcuts.h"

namespace lumbo {

// What commands, tray and shortcuts share, so that each change saves,
// announces and refreshes in one way. Any thread but the UI thread
// (on_shortcut excepted); no lock is held across a send, an event, a window
// operation or a tray refresh.

// Stores and saves the mood, sends SetMood, emits "settings:changed",
// refreshes the tray; also when the mood is already set.
void set_mood_action(const AppHandle& app, Mood mood);

// Steps the saved mood to the next one in the cycle, then as
// set_mood_action. The read and the change are one step under the lock, so
// two presses at the same moment both count.
void cycle_mood(const AppHandle& app);

// The duck page is ready (or the start-up fallback decided so): the
// simulation may place the window, and is woken to do it now.
void mark_frontend_ready(const AppHandle& app);

// Asks the simulation for the opposite of the published chasing state.
void toggle_chase(const AppHandle& app);

// The body of a toggleChase press's thread; consumes its handle.
void toggle_chase_thread(AppHandle app);

// Stores and saves "freeRoam", sends SetFreeRoam, emits, refreshes.
void set_free_roam_action(const AppHandle& app, bool enabled);

// Turning dragging off, or on while trusted, only sends SetDragEnabled and
// answers `enabled`. On without trust is refused: "accessibilityExplained"
// is set (and saved once), the settings window opens at "accessibility",
// "accessibility:changed" goes out, the tray is refreshed, and the
// DragError is answered.
Expected<bool, DragError> set_drag_enabled_action(const AppHandle& app, bool enabled);

// The global shortcut facility's one handler: a press of a registered
// combination starts one thread for its action; releases do nothing.
void on_shortcut(const AppHandle& app, std::uint32_t id, platform::ShortcutState state);

// The tray's quit: Shutdown to the simulation, a 100 ms pause for it to let
// go of the pointer, then the shell's exit with status 0.
void quit_app(const AppHandle& app);

} // namespace lumbo
