/*
 * Bodies of the duck's page commands, each answering `null` except get_duck_view. A command with
 * an argument reads it through CommandArgs and, if the argument is missing or mistyped, refuses
 * with that error before anything changes. Otherwise it calls an action or posts a message to the
 * simulation through sim_sender. reset_home touches both the saved Config and the simulation, then
 * announces the settings change.
 */
#include "actions/actions.h"
#include "actions/app_state_of.h"
#include "actions/notifications.h"
#include "commands/command_bodies.h"
#include "model/duck_view.h"

namespace lumbo::command {

CommandResult duck_ready(const AppHandle& app, const CommandArgs&)
{
    mark_frontend_ready(app);
    return answer("null");
}

CommandResult get_duck_view(const AppHandle& app, const CommandArgs&)
{
    return answer(serialize_duck_view(current_view(app)));
}

CommandResult set_mood(const AppHandle& app, const CommandArgs& args)
{
    // A failed read returns at once, so set_mood_action is reached only with a valid mood.
    auto mood = args.mood("mood");
    if (!mood) {
        return refuse(mood.error());
    }
    set_mood_action(app, *mood);
    return answer("null");
}

CommandResult set_chasing(const AppHandle& app, const CommandArgs& args)
{
    auto enabled = args.boolean("enabled");
    if (!enabled) {
        return refuse(enabled.error());
    }
    // Chasing lives in the simulation; its next publication announces it.
    (void)app_state_of(app).sim_sender.send(sim::SetChasing{*enabled});
    return answer("null");
}

CommandResult release_mouse(const AppHandle& app, const CommandArgs&)
{
    (void)app_state_of(app).sim_sender.send(sim::ReleaseMouse{});
    return answer("null");
}

CommandResult set_free_roam(const AppHandle& app, const CommandArgs& args)
{
    auto enabled = args.boolean("enabled");
    if (!enabled) {
        return refuse(enabled.error());
    }
    // Unlike set_chasing, free roam goes through an action rather than a direct simulation
    // message.
    set_free_roam_action(app, *enabled);
    return answer("null");
}

CommandResult reset_home(const AppHandle& app, const CommandArgs&)
{
    AppState& state = app_state_of(app);
    // The home is cleared and saved while the Config is locked, so the file written is the Config
    // just changed.
    state.app_config.with_locked([&](Config& config) {
        config.home.reset();
        save_config(app, config);
    });
    (void)state.sim_sender.send(sim::SetHome{std::nullopt});
    // The event follows both the save and the simulation message, so a listener that rereads
    // settings sees the home already cleared.
    emit_settings_changed(app);
    return answer("null");
}

} // namespace lumbo::command
