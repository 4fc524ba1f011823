#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/app.h"
#include "platform/expected.h"
#include "platform/global_shortcuts.h"
#include "platform/ipc.h"

namespace lumbo {

struct WebviewConfiguration;

namespace platform {

enum class RunEvent { Ready, ExitRequested, Exit, Other };

// What the program hands the shell when it is built.
struct ShellHooks {
    // Called for every page call that is not one of the bridge's own; false
    // makes the bridge reject the call with its own text.
    std::function<bool(const AppHandle& app, IpcCall call)> invoke_handler;
    // The JSON error value (a JSON string) of that rejection, naming the
    // command; the program's text, so the bridge carries it unchanged.
    std::function<std::string(std::string_view command)> unknown_command_error;
    // Run once on the UI thread when the loop is ready and the windows of
    // the configuration exist; an error ends the program.
    std::function<Expected<void, std::string>(const AppHandle& app)> setup;
    // Every run event, on the UI thread; the last one is RunEvent::Exit.
    std::function<void(const AppHandle& app, RunEvent event)> on_run_event;
    // The global shortcut facility's one handler.
    std::function<void(const AppHandle& app, std::uint32_t id, ShortcutState state)> on_shortcut;
};

// A built application shell: owns the UI thread, the windows of the
// configuration and the platform roles behind the App it hands the hooks.
class AppShell {
public:
    virtual ~AppShell() = default;
    // Runs the event loop on the calling thread (which becomes the UI
    // thread) and ends the process with the exit status; never returns.
    [[noreturn]] virtual void run() = 0;
};

using AppShellBuilder =
    std::function<Expected<std::unique_ptr<AppShell>, std::string>(const WebviewConfiguration&, ShellHooks)>;

// The desktop backend's builder, defined by the backend the program links.
Expected<std::unique_ptr<AppShell>, std::string> build_app_shell(const WebviewConfiguration& configuration,
                                                                 ShellHooks hooks);

} // namespace platform
} // namespace lumbo
