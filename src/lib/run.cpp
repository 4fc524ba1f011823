/*
 * Starts the program. It builds the web-view configuration on a thread with a large stack, then
 * hands that configuration and the hooks to the shell builder and enters the shell's run loop.
 * When the loop reports its exit event, a Shutdown message goes to the simulation through the
 * shared state's sender.
 */
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <utility>

#include "actions/actions.h"
#include "commands/dispatcher.h"
#include "lib/app.h"
#include "model/app_state.h"
#include "threads/fatal.h"
#include "threads/named_thread.h"

namespace lumbo {

namespace {
// The web-view configuration holds the embedded page table; building it
// wants more stack than a thread's default.
constexpr std::size_t config_thread_stack_bytes = 8 * 1024 * 1024;

// A builder that throws and one that returns null both end the process with exit code 101 and one
// line on stderr, so a caller only ever gets a non-null configuration.
std::shared_ptr<const WebviewConfiguration> build_on_config_thread(const WebviewConfigBuilder& build_config)
{
    std::shared_ptr<const WebviewConfiguration> config;
    run_on_thread_with_stack(
        config_thread_stack_bytes,
        [&] {
            try {
                // Assigned through the by-reference capture and read back after
                // run_on_thread_with_stack returns.
                config = build_config();
            } catch (const std::exception&) {
                config = nullptr;
            }
            if (!config) {
                std::fputs("[lumbo] a configuração gerada falhou durante a criação\n", stderr);
                std::_Exit(101);
            }
        },
        "[lumbo] não consegui iniciar a thread da configuração");
    return config;
}
} // namespace

platform::ShellHooks make_shell_hooks(SetupParts parts)
{
    platform::ShellHooks hooks;
    hooks.invoke_handler = invoke_handler;
    hooks.unknown_command_error = unknown_command_error;
    // The parts move into the set-up closure, which keeps them for the set-up call.
    hooks.setup = [parts = std::move(parts)](const AppHandle& app) { return setup_app(app, parts); };
    hooks.on_run_event = on_run_event;
    hooks.on_shortcut = on_shortcut;
    return hooks;
}

void run_app_with(const WebviewConfigBuilder& build_config, const platform::AppShellBuilder& build_shell,
                  SetupParts parts)
{
    // Dereferenced below without a check: build_on_config_thread returns no null.
    const auto config = build_on_config_thread(build_config);
    auto shell = build_shell(*config, make_shell_hooks(std::move(parts)));
    if (!shell) {
        // A failed shell build ends here with the shell's error text.
        fatal("erro ao iniciar o Lumbo", shell.error());
    }
    (*shell)->run();
    // The loop ends the process itself.
    std::abort();
}

void on_run_event(const AppHandle& app, platform::RunEvent event)
{
    // Every event other than Exit is ignored.
    if (event != platform::RunEvent::Exit) {
        return;
    }
    // The loop may end before the set-up hook ran (a failed set-up).
    if (const auto state = app->state()) {
        (void)state->sim_sender.send(sim::Shutdown{});
    }
}

} // namespace lumbo
