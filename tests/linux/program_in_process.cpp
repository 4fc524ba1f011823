/*
 * Builds the whole program inside the test process. The constructor writes the given configuration
 * to the settings file under XDG_CONFIG_HOME, makes a ShellSetup from the embedded web view
 * configuration and lets the caller adjust it. It then wraps the program's invoke handler so that
 * probe report calls are captured first. The destructor tears down the shell before deleting the
 * settings file. with_probe_duck_page is one such adjustment: it lays the probe pages over the
 * program's page table.
 */
#include "program_in_process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "lib/app.h"
#include "platform/linux/appindicator_tray.h"
#include "platform/linux/linux_app_shell.h"
#include "webview/embedded_assets.h"

namespace lumbo::linux_test {

std::filesystem::path settings_file()
{
    const char* base = std::getenv("XDG_CONFIG_HOME");
    // With XDG_CONFIG_HOME unset, the base is empty and the path becomes
    // br.lumbo.desktop/config.json, relative to the working directory.
    return std::filesystem::path(base ? base : "") / "br.lumbo.desktop" / "config.json";
}

ProgramInProcess::ProgramInProcess(const std::string& config,
                                   const std::function<void(platform::linux_x11::ShellSetup&)>& adjust)
{
    std::filesystem::create_directories(settings_file().parent_path());
    // Written before the shell is created, so that start-up finds this configuration.
    std::ofstream(settings_file()) << config;
    auto setup = platform::linux_x11::shell_setup_for(*build_embedded_webview_config());
    if (adjust) {
        adjust(setup);
    }
    auto hooks = make_shell_hooks(program_setup_parts());
    hooks.invoke_handler = [reports = reports, program = hooks.invoke_handler](const AppHandle& app,
                                                                               platform::IpcCall call) {
        // When take_report claims the call, the || stops there and the program's handler never
        // sees it.
        return take_report(*reports, call) || program(app, std::move(call));
    };
    auto made = platform::linux_x11::LinuxShell::create(std::move(setup), std::move(hooks));
    // Failure is recorded without throwing and shell stays null, so tests must check shell first.
    EXPECT_TRUE(made) << (made ? "" : made.error());
    if (made) {
        shell = std::move(*made);
    }
}

ProgramInProcess::~ProgramInProcess()
{
    // The shell goes first so that the program is stopped before its settings file is removed; the
    // error_code keeps a missing file from throwing.
    shell.reset();
    std::error_code ignored;
    std::filesystem::remove(settings_file(), ignored);
}

// Needs a live shell, because it dereferences shell.
void* ProgramInProcess::menu() const { return shell->roles().tray->menu_widget(); }

std::function<void(platform::linux_x11::ShellSetup&)> with_probe_duck_page(const std::string& duck_page)
{
    return [duck_page](platform::linux_x11::ShellSetup& setup) {
        const auto probe = probe_setup();
        auto program_lookup = setup.pages.lookup;
        auto program_policy = setup.pages.document_policy;
        // substr(0, 6) is safe on shorter keys; a key like /probe.html is served from the probe
        // table.
        const auto is_probe = [](std::string_view key) { return key.substr(0, 6) == "/probe"; };
        // The program's old lookup and policy are captured by copy, so each new function can fall
        // back to them without calling itself.
        setup.pages.lookup = [=](std::string_view key) {
            return is_probe(key) ? probe.pages.lookup(key) : program_lookup(key);
        };
        setup.pages.document_policy = [=](std::string_view key) {
            return is_probe(key) ? probe.pages.document_policy(key) : program_policy(key);
        };
        // Only the window labelled duck has its page swapped; the other configured windows keep
        // the program's pages.
        for (auto& window : setup.configured_windows) {
            if (window.label == "duck") {
                window.page = duck_page;
            }
        }
    };
}

} // namespace lumbo::linux_test
