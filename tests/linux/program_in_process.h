#pragma once

#include <functional>
#include <memory>
#include <string>

#include "model/app_state.h"
#include "platform/linux/linux_shell.h"
#include "shell_harness.h"

namespace lumbo::linux_test {

// The program as run_app makes it (the real configuration, start-up,
// dispatcher, tray and duck core), built in this process so that a test can
// look at its state, with its settings file written first. "report" calls of
// the probe pages are recorded; every other call goes to the program.
struct ProgramInProcess {
    std::shared_ptr<Reports> reports = std::make_shared<Reports>();
    std::unique_ptr<platform::linux_x11::LinuxShell> shell;

    explicit ProgramInProcess(const std::string& config,
                              const std::function<void(platform::linux_x11::ShellSetup&)>& adjust = {});
    ~ProgramInProcess();
    ProgramInProcess(const ProgramInProcess&) = delete;
    ProgramInProcess& operator=(const ProgramInProcess&) = delete;

    const AppHandle& app() const { return shell->app(); }
    std::shared_ptr<AppState> state() const { return shell->app()->state(); }
    // The tray's GtkMenu, once set-up has made it.
    void* menu() const;
};

std::filesystem::path settings_file();

// Serves the probe pages beside the program's own and shows `duck_page` in
// the duck window.
std::function<void(platform::linux_x11::ShellSetup&)> with_probe_duck_page(const std::string& duck_page);

} // namespace lumbo::linux_test
