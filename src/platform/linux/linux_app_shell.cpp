// The desktop backend's builder: the web-view configuration translated into
// what the Linux shell takes.
#include <cmath>
#include <memory>
#include <utility>

#include "platform/app_shell.h"
#include "platform/linux/linux_app_shell.h"
#include "platform/linux/linux_shell.h"
#include "webview/page_address.h"
#include "webview/permissions.h"
#include "webview/webview_config.h"

namespace lumbo::platform::linux_x11 {

namespace {

// Sizes are rounded to the nearest whole pixel with lround, halves away from zero, so an inner
// width of 799.5 becomes 800 and 799.4 becomes 799.
WindowPlan plan_of(const lumbo::WindowOptions& options)
{
    WindowPlan plan;
    plan.label = options.label;
    plan.page = options.page;
    plan.title = options.title;
    plan.width = static_cast<int>(std::lround(options.inner_size.width));
    plan.height = static_cast<int>(std::lround(options.inner_size.height));
    plan.visible = options.visible;
    plan.decorations = options.decorations;
    plan.transparent = options.transparent;
    plan.always_on_top = options.always_on_top;
    plan.all_workspaces = options.visible_on_all_workspaces;
    plan.skip_taskbar = options.skip_taskbar;
    plan.resizable = options.resizable;
    plan.centered = options.center;
    plan.focus = options.focus;
    plan.focusable = options.focusable;
    return plan;
}

} // namespace

ShellSetup shell_setup_for(const WebviewConfiguration& configuration)
{
    // The shell serves from the record for as long as it runs.
    auto record = std::make_shared<const WebviewConfiguration>(configuration);
    ShellSetup setup;
    setup.application_id = record->identity.identifier;
    // Windows whose create flag is false are left out of the start-up list.
    for (const auto& options : record->configured_windows) {
        if (options.create) {
            setup.configured_windows.push_back(plan_of(options));
        }
    }
    // Each lambda holds its own copy of the shared pointer, so the record lives as long as the
    // longest-lived of these hooks.
    setup.pages.lookup = [record](std::string_view key) { return record->asset_table.lookup_asset(key); };
    setup.pages.document_policy = [record](std::string_view key) -> std::optional<std::string> {
        // Keys that are not page documents get no policy at all, so only documents carry one.
        if (!is_page_document(key)) {
            return std::nullopt;
        }
        return served_document_policy(*record, key);
    };
    setup.pages.content_type = [](std::string_view key) { return std::string(asset_content_type(key)); };
    // Shell routes become Bridge routes, which the bridge answers itself; Refused stays Refused;
    // Program and any value outside the switch fall through to Program.
    setup.route_call = [record](std::string_view label, std::string_view command) {
        switch (route_page_call(record->permissions, label, command)) {
        case PageCallRoute::Shell: return CallRoute::Bridge;
        case PageCallRoute::Refused: return CallRoute::Refused;
        case PageCallRoute::Program: break;
        }
        return CallRoute::Program;
    };
    setup.default_icon = record->default_icon;
    return setup;
}

} // namespace lumbo::platform::linux_x11

namespace lumbo::platform {

// An error from LinuxShell::create, such as an X display that cannot be opened, is passed on
// unchanged; on success the shell is handed back as its base type.
Expected<std::unique_ptr<AppShell>, std::string> build_app_shell(const WebviewConfiguration& configuration,
                                                                 ShellHooks hooks)
{
    auto shell = linux_x11::LinuxShell::create(linux_x11::shell_setup_for(configuration), std::move(hooks));
    if (!shell) {
        return unexpected(shell.error());
    }
    return std::unique_ptr<AppShell>(std::move(*shell));
}

} // namespace lumbo::platform
