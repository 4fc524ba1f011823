/*
 * Settings and accessibility commands. get_settings_view answers the serialized settings view.
 * set_drag_enabled answers the action's boolean as JSON `true` or `false`, or refuses with the
 * action's error turned into JSON. accessibility_status reports the current trust.
 * request_accessibility shows the system prompt, opens the system's Accessibility settings list
 * when the platform has a launcher, reads trust again, and emits a settings-changed event.
 */
#include "actions/actions.h"
#include "actions/app_state_of.h"
#include "actions/notifications.h"
#include "commands/command_bodies.h"
#include "json/json_writer.h"
#include "model/settings_view.h"
#include "platform/accessibility.h"
#include "platform/check.h"
#include "platform/process_launcher.h"

namespace lumbo::command {

namespace {
// The Accessibility list of the system's Privacy & Security settings.
constexpr const char* accessibility_settings_url =
    "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility";
} // namespace

CommandResult get_settings_view(const AppHandle& app, const CommandArgs&)
{
    return answer(serialize_settings_view(build_settings_view(app)));
}

CommandResult set_drag_enabled(const AppHandle& app, const CommandArgs& args)
{
    auto enabled = args.boolean("enabled");
    if (!enabled) {
        return refuse(enabled.error());
    }
    // There are two refusals: a bad `enabled` argument, and a failure of the action itself, each
    // turned into a different JSON form.
    auto result = set_drag_enabled_action(app, *enabled);
    if (!result) {
        return refuse(drag_error_to_json(result.error()));
    }
    std::string out;
    json::append_bool(out, *result);
    return answer(out);
}

CommandResult accessibility_status(const AppHandle& app, const CommandArgs&)
{
    return answer(accessibility_status_response(accessibility_of(app).is_trusted()));
}

CommandResult request_accessibility(const AppHandle& app, const CommandArgs&)
{
    // The prompt is the point; its answer is read again below.
    (void)accessibility_of(app).is_trusted_with_prompt();
    // The launcher role is optional; without it no settings window opens, and trust is still read
    // and reported.
    if (const auto& launcher = app->platform().launcher) {
        (void)launcher->open(accessibility_settings_url);
    }
    // Read after the prompt and the launch, so the answer reflects whatever the user has done by
    // this point.
    const bool trusted = accessibility_of(app).is_trusted();
    // Emitted on every call, whether or not the trust actually changed.
    emit_settings_changed(app);
    return answer(accessibility_status_response(trusted));
}

} // namespace lumbo::command
