#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "model/mood.h"
#include "platform/app.h"
#include "platform/app_shell.h"
#include "platform/expected.h"
#include "sim/sim_channel.h"

namespace lumbo {

struct WebviewConfiguration;

// Builds the web-view configuration; runs on the configuration thread.
using WebviewConfigBuilder = std::function<std::shared_ptr<const WebviewConfiguration>()>;

// What the set-up hook brings up besides the platform: the bodies of
// "lumbo-sim" and "lumbo-hold" and the tray's embedded icon. Apart so that
// tests can stand in for the duck core.
struct SetupParts {
    std::function<void(AppHandle app, SimReceiver receiver, Mood mood)> simulation;
    std::function<void(AppHandle app)> hold_watcher;
    std::span<const std::uint8_t> tray_icon_png;
};

// The program's own parts: run_simulation, watch_hold, the embedded icon.
SetupParts program_setup_parts();

// The program: builds the configuration and the shell of the linked desktop
// backend, then runs the event loop. Never returns.
[[noreturn]] void run_app();

// run_app over a given configuration, shell builder and parts. A shell that
// cannot be built ends the program with "erro ao iniciar o Lumbo".
[[noreturn]] void run_app_with(const WebviewConfigBuilder& build_config, const platform::AppShellBuilder& build_shell,
                               SetupParts parts);

// The hooks the program hands the shell: dispatcher, set-up, run events,
// the shortcut handler.
platform::ShellHooks make_shell_hooks(SetupParts parts);

// The set-up hook (UI thread, once): brings every part up in order. An
// error (the tray could not be built) ends the program.
Expected<void, std::string> setup_app(const AppHandle& app, const SetupParts& parts);

// The run-loop hook: the exit event sends Shutdown; all else is ignored.
void on_run_event(const AppHandle& app, platform::RunEvent event);

} // namespace lumbo
