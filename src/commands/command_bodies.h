/*
 * Declares the bodies of the page commands, grouped by what they touch: the duck and its messages,
 * the looks, the settings page and Accessibility, and the global shortcuts. Each body takes the
 * app and its parsed arguments and returns one CommandResult. They share the CommandBody
 * signature, so the command table in commands.cpp holds them as plain function pointers keyed by
 * name.
 */
#pragma once

#include "commands/command_args.h"
#include "commands/command_result.h"
#include "platform/app.h"

namespace lumbo::command {

// The duck's view, flags and messages to the simulation.
CommandResult duck_ready(const AppHandle& app, const CommandArgs& args);
CommandResult get_duck_view(const AppHandle& app, const CommandArgs& args);
CommandResult set_mood(const AppHandle& app, const CommandArgs& args);
CommandResult set_chasing(const AppHandle& app, const CommandArgs& args);
CommandResult release_mouse(const AppHandle& app, const CommandArgs& args);
CommandResult set_free_roam(const AppHandle& app, const CommandArgs& args);
CommandResult reset_home(const AppHandle& app, const CommandArgs& args);

// The looks.
CommandResult get_look(const AppHandle& app, const CommandArgs& args);
CommandResult set_color(const AppHandle& app, const CommandArgs& args);
CommandResult set_accessories(const AppHandle& app, const CommandArgs& args);

// The settings page's state and the Accessibility permission.
CommandResult get_settings_view(const AppHandle& app, const CommandArgs& args);
CommandResult set_drag_enabled(const AppHandle& app, const CommandArgs& args);
CommandResult accessibility_status(const AppHandle& app, const CommandArgs& args);
CommandResult request_accessibility(const AppHandle& app, const CommandArgs& args);

// The global shortcuts.
CommandResult update_shortcuts(const AppHandle& app, const CommandArgs& args);
CommandResult reset_shortcuts(const AppHandle& app, const CommandArgs& args);
CommandResult validate_shortcut(const AppHandle& app, const CommandArgs& args);
CommandResult pause_shortcuts(const AppHandle& app, const CommandArgs& args);

} // namespace lumbo::command
