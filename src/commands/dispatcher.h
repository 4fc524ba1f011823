#pragma once

#include <string>
#include <string_view>

#include "platform/app.h"
#include "platform/ipc.h"

namespace lumbo {

// The dispatcher of page commands: when the call's name is one of the
// eighteen (exact bytes), starts one detached task that runs it and replies
// once, and answers true; any other name: false, and nothing happens.
bool invoke_handler(const AppHandle& app, platform::IpcCall call);

// The JSON string the bridge rejects an unknown command with.
std::string unknown_command_error(std::string_view command);

} // namespace lumbo
