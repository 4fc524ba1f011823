#pragma once

#include <memory>
#include <string>

#include "platform/app.h"
#include "platform/app_shell.h"
#include "platform/expected.h"
#include "platform/linux/shell_setup.h"

namespace lumbo::platform::linux_x11 {

class GtkUiThread;
class PageBridge;
class WebViews;
class GtkWindowHost;
class X11GlobalShortcuts;
class AppIndicatorTray;

// The concrete roles behind the App, for the backend's own tests.
struct LinuxRoles {
    std::shared_ptr<GtkUiThread> ui;
    std::shared_ptr<PageBridge> bridge;
    std::shared_ptr<GtkWindowHost> windows;
    std::shared_ptr<X11GlobalShortcuts> shortcuts;
    std::shared_ptr<AppIndicatorTray> tray;
};

// The application shell on GTK 3, WebKitGTK and X11. Built on the thread
// that becomes the UI thread; when the loop is ready it makes the configured
// windows, then runs the set-up hook.
class LinuxShell final : public AppShell {
public:
    static Expected<std::unique_ptr<LinuxShell>, std::string> create(ShellSetup setup, ShellHooks hooks);
    ~LinuxShell() override;
    LinuxShell(const LinuxShell&) = delete;
    LinuxShell& operator=(const LinuxShell&) = delete;

    // Runs the loop, then ends the process with its status.
    [[noreturn]] void run() override;

    // Runs the loop on the calling thread until the exit is asked, raises the
    // exit event and returns the status; the shell may then be dropped.
    int run_loop();

    const AppHandle& app() const { return app_; }
    const LinuxRoles& roles() const { return roles_; }

private:
    LinuxShell(ShellSetup setup, ShellHooks hooks);
    void start();

    ShellSetup setup_;
    ShellHooks hooks_;
    LinuxRoles roles_;
    std::shared_ptr<WebViews> views_;
    AppHandle app_;
};

} // namespace lumbo::platform::linux_x11
