/*
 * Look commands: get_look answers the serialized current look, and the two setters validate their
 * argument before changing anything. Each setter passes its change to change_look, which applies
 * it and saves it while the Config is locked, then emits the look-changed event once the lock is
 * released, and answers `null`.
 */
#include "actions/app_state_of.h"
#include "actions/notifications.h"
#include "commands/command_bodies.h"
#include "model/look.h"

namespace lumbo::command {

namespace {
// Changes the look under the Config lock, saves it there, then announces.
template <typename Change>
CommandResult change_look(const AppHandle& app, Change change)
{
    // The save runs inside the lock, right after the change, so no other Config change can fall
    // between them.
    app_state_of(app).app_config.with_locked([&](Config& config) {
        change(config);
        save_config(app, config);
    });
    // Emitted after with_locked returns, so listeners reading the look do not find the Config
    // still locked by this call.
    emit_look_changed(app);
    return answer("null");
}
} // namespace

CommandResult get_look(const AppHandle& app, const CommandArgs&) { return answer(serialize_look(current_look(app))); }

CommandResult set_color(const AppHandle& app, const CommandArgs& args)
{
    auto color = args.text("color");
    if (!color) {
        return refuse(color.error());
    }
    // The lambda holds `color` by reference; that is sound because change_look calls it before
    // returning. The stored colour is the normalized form, not the raw text.
    return change_look(app, [&](Config& config) { config.color = normalize_color(*color); });
}

CommandResult set_accessories(const AppHandle& app, const CommandArgs& args)
{
    auto accessories = args.text_list("accessories");
    if (!accessories) {
        return refuse(accessories.error());
    }
    // Stores the sanitized list, not the list exactly as the page sent it.
    return change_look(app, [&](Config& config) { config.accessories = sanitize_accessories(*accessories); });
}

} // namespace lumbo::command
