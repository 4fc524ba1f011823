/*
 * Adapts the free notification and tray functions to the ShellNotifier interface, so the
 * simulation can call them through a shared pointer. The accessibility emit's result is discarded.
 */
#include "actions/shell_notifier.h"

#include "actions/notifications.h"
#include "tray/tray_refresh.h"

namespace lumbo {

namespace {
class ShellOperations final : public ShellNotifier {
public:
    void emit_settings_changed(const AppHandle& app) override { lumbo::emit_settings_changed(app); }
    void emit_accessibility_changed(const AppHandle& app, bool trusted) override
    {
        (void)lumbo::emit_accessibility_changed(app, trusted);
    }
    void refresh_tray(const AppHandle& app) override { lumbo::refresh_tray(app); }
};
} // namespace

std::shared_ptr<ShellNotifier> make_shell_notifier() { return std::make_shared<ShellOperations>(); }

} // namespace lumbo
