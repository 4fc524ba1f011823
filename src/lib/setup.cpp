#include <chrono>
#include <memory>
#include <utility>

#include "actions/actions.h"
#include "actions/app_state_of.h"
#include "actions/settings_window.h"
#include "actions/timers.h"
#include "lib/app.h"
#include "model/config.h"
#include "shortcuts/registration.h"
#include "threads/named_thread.h"
#include "tray/tray_menu.h"

namespace lumbo {

namespace {
constexpr std::chrono::milliseconds first_run_delay{1500};
// Long enough for the duck page to report on its own in the normal case.
constexpr std::chrono::milliseconds ready_fallback_delay{3000};

void start_core_threads(const AppHandle& app, const SetupParts& parts, SimReceiver receiver, Mood mood)
{
    // Shared only so the body fits a copyable closure; the simulation is
    // its one owner.
    auto sim_receiver = std::make_shared<SimReceiver>(std::move(receiver));
    start_named_thread(
        "lumbo-sim",
        [app, sim_receiver, mood, simulation = parts.simulation] { simulation(app, std::move(*sim_receiver), mood); },
        "não consegui iniciar a thread da simulação");
    start_named_thread(
        "lumbo-hold", [app, hold_watcher = parts.hold_watcher] { hold_watcher(app); },
        "não consegui iniciar o vigia do Ctrl + arrastar");
}

// 1.5 s after set-up on a first launch.
void open_settings_on_first_run(const AppHandle& app)
{
    open_settings(app);
    // Also when the window could not be opened: the user is not asked twice.
    app_state_of(app).app_config.with_locked([&](Config& config) {
        config.first_run_done = true;
        save_config(app, config);
    });
}

} // namespace

Expected<void, std::string> setup_app(const AppHandle& app, const SetupParts& parts)
{
    apply_activation_policy(app, false);

    Config loaded = load_config(app);
    const Mood mood = loaded.mood;
    auto [sender, receiver] = make_sim_channel();
    app->set_state(std::make_shared<AppState>(std::move(sender), std::move(loaded)));
    AppState& state = app_state_of(app);

    register_shortcuts_from_config(app);

    // Complete, marks included, before the simulation's first publication
    // refreshes it.
    if (auto tray = build_tray(app, parts.tray_icon_png); !tray) {
        return unexpected(std::move(tray.error()));
    }

    start_core_threads(app, parts, std::move(receiver), mood);

    const Config config = state.app_config.copy();
    (void)state.sim_sender.send(sim::SetFreeRoam{config.free_roam});
    if (config.home) {
        (void)state.sim_sender.send(sim::SetHome{config.home});
    }

    if (!config.first_run_done) {
        timers_of(app).start_timer(first_run_delay, [app] { open_settings_on_first_run(app); });
    }
    timers_of(app).start_timer(ready_fallback_delay, [app] { mark_frontend_ready(app); });
    return {};
}


} // namespace lumbo
