#include "actions/notifications.h"
#include "actions/settings_window.h"
#include "commands/command_bodies.h"
#include "json/json_writer.h"
#include "model/settings_view.h"
#include "shortcuts/accelerator.h"
#include "shortcuts/registration.h"

namespace lumbo::command {

namespace {
// Stores the pair; on success the answer is the view built afterwards, with
// its save, event and tray refresh already done.
CommandResult store_shortcuts(const AppHandle& app, const ShortcutsConfig& pair)
{
    auto applied = apply_shortcuts(app, pair);
    if (!applied) {
        return refuse(shortcut_error_to_json(applied.error()));
    }
    return answer(serialize_settings_view(build_settings_view(app)));
}
} // namespace

CommandResult update_shortcuts(const AppHandle& app, const CommandArgs& args)
{
    auto pair = args.shortcuts("shortcuts");
    if (!pair) {
        return refuse(pair.error());
    }
    return store_shortcuts(app, *pair);
}

CommandResult reset_shortcuts(const AppHandle& app, const CommandArgs&)
{
    return store_shortcuts(app, default_shortcuts());
}

CommandResult validate_shortcut(const AppHandle&, const CommandArgs& args)
{
    auto field = args.text("field");
    if (!field) {
        return refuse(field.error());
    }
    auto accelerator = args.text("accelerator");
    if (!accelerator) {
        return refuse(accelerator.error());
    }
    auto valid = validate_accelerator(*field, *accelerator);
    if (!valid) {
        return refuse(shortcut_error_to_json(valid.error()));
    }
    // The text as the page sent it, not a normalised form.
    std::string out;
    json::append_string(out, *accelerator);
    return answer(out);
}

CommandResult pause_shortcuts(const AppHandle& app, const CommandArgs& args)
{
    auto paused = args.boolean("paused");
    if (!paused) {
        return refuse(paused.error());
    }
    set_shortcuts_paused_for_settings_page(app, *paused);
    return answer("null");
}

} // namespace lumbo::command
