#include "actions/actions.h"
#include "actions/app_state_of.h"
#include "actions/notifications.h"
#include "actions/settings_window.h"
#include "model/mood.h"
#include "threads/detached_thread.h"
#include "tray/tray_menu.h"
#include "tray/tray_refresh.h"

namespace lumbo {

namespace {

constexpr std::string_view mood_prefix = "mood:";

void act_on(const AppHandle& app, const std::string& item_id)
{
    AppState& state = app_state_of(app);
    if (item_id == "roam") {
        const bool free_roam = state.app_config.with_locked([](const Config& config) { return config.free_roam; });
        set_free_roam_action(app, !free_roam);
    } else if (item_id == "drag") {
        // A refusal has already opened the settings window and announced
        // the missing permission.
        (void)set_drag_enabled_action(app, !current_view(app).drag_enabled);
    } else if (item_id == "quit") {
        quit_app(app);
    } else if (item_id == "chase") {
        toggle_chase(app);
    } else if (item_id == "release") {
        (void)state.sim_sender.send(sim::ReleaseMouse{});
    } else if (item_id == "settings") {
        open_settings(app);
    } else if (item_id.starts_with(mood_prefix)) {
        if (const auto mood = mood_from_name(std::string_view(item_id).substr(mood_prefix.size()))) {
            set_mood_action(app, *mood);
        }
    }
}

} // namespace

void on_tray_menu_event(const AppHandle& app, const std::string& item_id)
{
    start_detached_thread([app, item_id] { handle_tray_menu(app, item_id); });
}

void handle_tray_menu(const AppHandle& app, const std::string& item_id)
{
    act_on(app, item_id);
    // Also after choices that refresh themselves: the facility may have
    // flipped a mark on its own when the item was clicked.
    refresh_tray(app);
}

} // namespace lumbo
