/*
 * Keeps the tray's marks and chase text in step with the App. refresh_tray gathers a TrayState
 * from the published view and the Config, each under its own lock. It copies the stored handles
 * and posts both copies to the UI thread, where apply_tray_state writes them into the items.
 * chase_menu_label gives the text for both the first build and each refresh.
 */
#include "tray/tray_refresh.h"

#include <optional>
#include <utility>

#include "model/app_state.h"
#include "platform/tray_host.h"
#include "platform/ui_thread.h"
#include "shortcuts/accelerator.h"

namespace lumbo {

std::string chase_menu_label(const AppHandle& app)
{
    const auto state = app->state();
    LUMBO_CHECK(state, "the tray's chase label needs AppState");
    const std::string accelerator =
        state->app_config.with_locked([](const Config& config) { return config.shortcuts.toggle_chase; });
    // True while the toggle-chase slot has a status text; a status together with a glyph label X
    // gives "Perseguir o cursor  ⚠ (X indisponível)".
    const bool unavailable =
        state->shortcut_status.with_locked([](const ShortcutStatus& status) { return status.toggle_chase.has_value(); });
    const std::string label = accelerator_glyphs(accelerator);
    if (unavailable) {
        return "Perseguir o cursor  ⚠ (" + label + " indisponível)";
    }
    return "Perseguir o cursor  (" + label + ")";
}

void refresh_tray(const AppHandle& app)
{
    const auto state = app->state();
    if (!state) {
        return;
    }
    TrayState tray_state;
    state->duck_view.with_locked([&](const DuckView& view) {
        tray_state.chasing = view.chasing;
        tray_state.drag_enabled = view.drag_enabled;
    });
    state->app_config.with_locked([&](const Config& config) {
        tray_state.free_roam = config.free_roam;
        tray_state.mood = config.mood;
    });
    tray_state.chase_text = chase_menu_label(app);
    std::optional<TrayHandles> handles = state->tray_handles.copy();
    if (!handles) {
        return;
    }
    const auto& ui_thread = app->platform().ui_thread;
    // Without a UI-thread facility there is nowhere to apply the change, so the refresh stops
    // here.
    if (!ui_thread) {
        return;
    }
    // A refusal (the loop has ended) leaves the menu as it is.
    (void)ui_thread->post([handles = std::move(*handles), tray_state = std::move(tray_state)] {
        apply_tray_state(handles, tray_state);
    });
}

void apply_tray_state(const TrayHandles& handles, const TrayState& state)
{
    // Each update stands alone: a refused one leaves the rest to run.
    if (handles.chase_item) {
        (void)handles.chase_item->set_checked(state.chasing);
        (void)handles.chase_item->set_text(state.chase_text);
    }
    if (handles.roam_item) {
        (void)handles.roam_item->set_checked(state.free_roam);
    }
    if (handles.drag_item) {
        (void)handles.drag_item->set_checked(state.drag_enabled);
    }
    // Only the item whose mood equals state.mood is checked; with mood Triste, Triste gets the
    // mark and the other four lose theirs.
    for (const auto& [mood, item] : handles.mood_items) {
        if (item) {
            (void)item->set_checked(mood == state.mood);
        }
    }
}

} // namespace lumbo
