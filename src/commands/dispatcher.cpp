/*
 * Looks up a page command by its exact name and, when found, runs its handler on a spawned task
 * that settles the IPC reply exactly once, resolving or rejecting with the handler's JSON. An
 * unknown name returns false without spawning, and the bridge can reject it with the JSON string
 * built by unknown_command_error.
 */
#include "commands/dispatcher.h"

#include <utility>

#include "commands/commands.h"
#include "json/json_writer.h"
#include "platform/check.h"
#include "platform/task_runner.h"

namespace lumbo {

bool invoke_handler(const AppHandle& app, platform::IpcCall call)
{
    const Command* command = find_command(call.command);
    if (command == nullptr) {
        return false;
    }
    const auto& tasks = app->platform().tasks;
    LUMBO_CHECK(tasks != nullptr, "the platform has a task runner");
    // The task captures the handle and handler by value and takes the call by move, so it owns the
    // reply after invoke_handler has already returned true.
    tasks->spawn([app, run = command->run, call = std::move(call)] {
        const CommandArgs args(call.command, call.args_json);
        CommandResult result = run(app, args);
        if (result.ok) {
            call.reply->resolve(std::move(result.json));
        } else {
            call.reply->reject(std::move(result.json));
        }
    });
    return true;
}

std::string unknown_command_error(std::string_view command)
{
    std::string text = "comando desconhecido: `";
    text += command;
    text += '`';
    std::string out;
    // The message is wrapped as a JSON string value, so the backtick-quoted name arrives escaped
    // inside one string.
    json::append_string(out, text);
    return out;
}

} // namespace lumbo
