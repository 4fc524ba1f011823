/*
 * Carries out the shell's user actions: mood, free roam, chasing, dragging, shortcut presses and
 * quitting. Settings that persist are changed and saved inside the Config lock. The simulation is
 * sent its message, the settings event is emitted and the tray is refreshed only after that lock
 * is released. Shortcut presses run their action on a new detached thread. Quitting sends
 * Shutdown, waits for the grace period, then tells the UI thread to exit.
 */
#include "actions/actions.h"

#include <chrono>
#include <utility>

#include "actions/app_state_of.h"
#include "actions/notifications.h"
#include "actions/settings_window.h"
#include "model/config.h"
#include "platform/accessibility.h"
#include "platform/ui_thread.h"
#include "sim/steady_clock.h"
#include "threads/detached_thread.h"
#include "tray/tray_refresh.h"

namespace lumbo {

namespace {
constexpr std::string_view drag_refused_message =
    "Para mexer no mouse de verdade, o Lumbo precisa da permissão de Acessibilidade.";

// The time the simulation gets to let go of a held pointer before the loop
// ends.
constexpr std::chrono::milliseconds quit_grace{100};

// Saves the mood under the Config lock, then tells everybody.
template <typename ChooseMood>
void store_mood(const AppHandle& app, ChooseMood choose)
{
    AppState& state = app_state_of(app);
    // with_locked hands back the lambda's result, so the mood sent after the lock is released is
    // exactly the one just saved.
    const Mood mood = state.app_config.with_locked([&](Config& config) {
        config.mood = choose(config.mood);
        save_config(app, config);
        return config.mood;
    });
    (void)state.sim_sender.send(sim::SetMood{mood});
    emit_settings_changed(app);
    refresh_tray(app);
}
} // namespace

void set_mood_action(const AppHandle& app, Mood mood)
{
    store_mood(app, [mood](Mood) { return mood; });
}

void cycle_mood(const AppHandle& app)
{
    store_mood(app, [](Mood current) { return next_mood(current); });
}

void mark_frontend_ready(const AppHandle& app)
{
    // A release store, so writes made before it are visible to any thread that reads true with an
    // acquire load.
    frontend_ready.store(true, std::memory_order_release);
    (void)app_state_of(app).sim_sender.send(sim::Wake{});
}

void toggle_chase(const AppHandle& app)
{
    const DuckView view = current_view(app);
    (void)app_state_of(app).sim_sender.send(sim::SetChasing{!view.chasing});
}

void toggle_chase_thread(AppHandle app)
{
    toggle_chase(app);
}

void set_free_roam_action(const AppHandle& app, bool enabled)
{
    AppState& state = app_state_of(app);
    state.app_config.with_locked([&](Config& config) {
        config.free_roam = enabled;
        save_config(app, config);
    });
    (void)state.sim_sender.send(sim::SetFreeRoam{enabled});
    emit_settings_changed(app);
    refresh_tray(app);
}

Expected<bool, DragError> set_drag_enabled_action(const AppHandle& app, bool enabled)
{
    AppState& state = app_state_of(app);
    // Turning dragging off never needs the permission; only turning it on checks trust.
    if (!enabled || accessibility_of(app).is_trusted()) {
        (void)state.sim_sender.send(sim::SetDragEnabled{enabled});
        return enabled;
    }
    state.app_config.with_locked([&](Config& config) {
        // Saved only on the first refusal, so later refusals do not save the config again.
        if (!config.accessibility_explained) {
            config.accessibility_explained = true;
            save_config(app, config);
        }
    });
    open_settings(app, std::string("accessibility"));
    (void)emit_accessibility_changed(app, accessibility_of(app).is_trusted());
    refresh_tray(app);
    return unexpected(DragError{DragErrorKind::AccessibilityRequired, std::string(drag_refused_message)});
}

void on_shortcut(const AppHandle& app, std::uint32_t id, platform::ShortcutState state)
{
    // Releases are ignored, so each press and release of a combination runs its action at most
    // once.
    if (state == platform::ShortcutState::Released) {
        return;
    }
    const auto [toggle_chase_matches, cycle_mood_matches] =
        app_state_of(app).registered_shortcuts.with_locked([id](const RegisteredShortcuts& slots) {
            return std::pair{slots.toggle_chase && slots.toggle_chase->id == id,
                             slots.cycle_mood && slots.cycle_mood->id == id};
        });
    if (toggle_chase_matches) {
        // The handle is copied into the lambda and then moved into toggle_chase_thread, so the
        // thread keeps the app alive for as long as it runs.
        start_detached_thread([press_app = app]() mutable { toggle_chase_thread(std::move(press_app)); });
    } else if (cycle_mood_matches) {
        start_detached_thread([press_app = app] { cycle_mood(press_app); });
    }
}

void quit_app(const AppHandle& app)
{
    (void)app_state_of(app).sim_sender.send(sim::Shutdown{});
    // Gives the simulation quit_grace (100 ms) to handle Shutdown before the UI thread is told to
    // exit.
    clock_or_steady(app->platform().clock).sleep_for(quit_grace);
    app->platform().ui_thread->exit(0);
}

} // namespace lumbo
