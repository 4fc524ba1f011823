#pragma once

#include <span>
#include <string_view>

#include "commands/command_args.h"
#include "commands/command_result.h"
#include "platform/app.h"

namespace lumbo {

// One page command: reads its arguments, does its work, and gives the one
// reply. Runs as a task on a worker thread, never on the UI thread.
using CommandBody = CommandResult (*)(const AppHandle& app, const CommandArgs& args);

struct Command {
    std::string_view name;
    CommandBody run;
};

// The eighteen commands.
std::span<const Command> commands();

// The command of exactly this name (same length, same bytes), or null.
const Command* find_command(std::string_view name);

} // namespace lumbo
