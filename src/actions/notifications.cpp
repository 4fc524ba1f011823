/*
 * Builds the views the pages show from AppState and emits them as page events. Each value is
 * copied out of one locked source at a time, and serialising and emitting happen afterwards, so no
 * AppState lock is held while an event goes out.
 */
#include "actions/notifications.h"

#include <string>

#include "actions/app_state_of.h"
#include "model/config.h"
#include "platform/accessibility.h"
#include "platform/page_events.h"

namespace lumbo {

namespace {
bool emit_event(const AppHandle& app, std::string_view event, std::string payload_json)
{
    const auto& events = app->platform().page_events;
    LUMBO_CHECK(events != nullptr, "the platform has page events");
    // The emit result is passed back, and emit_settings_changed and emit_look_changed drop it.
    return events->emit(event, std::move(payload_json));
}

} // namespace

DuckView current_view(const AppHandle& app) { return app_state_of(app).duck_view.copy(); }

Look current_look(const AppHandle& app)
{
    return app_state_of(app).app_config.with_locked(
        [](const Config& config) { return Look{config.color, config.accessories}; });
}

SettingsView build_settings_view(const AppHandle& app)
{
    AppState& state = app_state_of(app);
    SettingsView view;
    // Only dragEnabled is read under the duck-view lock, instead of copying the whole view.
    view.drag_enabled = state.duck_view.with_locked([](const DuckView& duck) { return duck.drag_enabled; });
    view.config = state.app_config.copy();
    view.shortcut_status = state.shortcut_status.copy();
    view.shortcuts_paused = state.shortcuts_paused.load();
    // The first field is always true, which matches the required flag that accessibility:changed
    // carries.
    view.accessibility = AccessibilityStatus{true, accessibility_of(app).is_trusted()};
    view.platform = "macos";
    view.defaults = default_shortcuts();
    return view;
}

void emit_settings_changed(const AppHandle& app)
{
    (void)emit_event(app, "settings:changed", serialize_settings_view(build_settings_view(app)));
}

void emit_look_changed(const AppHandle& app)
{
    (void)emit_event(app, "duck:look", serialize_look(current_look(app)));
    emit_settings_changed(app);
}

bool emit_accessibility_changed(const AppHandle& app, bool trusted)
{
    return emit_event(app, "accessibility:changed", serialize_accessibility_status(true, trusted));
}

} // namespace lumbo
