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

WindowSpec spec_of(const lumbo::WindowOptions& options)
{
    WindowSpec spec;
    spec.label = options.label;
    spec.page = options.page;
    spec.title = options.title;
    spec.width = static_cast<int>(std::lround(options.inner_size.width));
    spec.height = static_cast<int>(std::lround(options.inner_size.height));
    spec.visible = options.visible;
    spec.decorations = options.decorations;
    spec.transparent = options.transparent;
    spec.always_on_top = options.always_on_top;
    spec.all_workspaces = options.visible_on_all_workspaces;
    spec.skip_taskbar = options.skip_taskbar;
    spec.resizable = options.resizable;
    spec.centered = options.center;
    spec.focus = options.focus;
    spec.focusable = options.focusable;
    return spec;
}

} // namespace

ShellSetup shell_setup_for(const WebviewConfiguration& configuration)
{
    // The shell serves from the record for as long as it runs.
    auto record = std::make_shared<const WebviewConfiguration>(configuration);
    ShellSetup setup;
    setup.application_id = record->identity.identifier;
    for (const auto& options : record->configured_windows) {
        if (options.create) {
            setup.configured_windows.push_back(spec_of(options));
        }
    }
    setup.pages.lookup = [record](std::string_view key) { return record->asset_table.lookup_asset(key); };
    setup.pages.document_policy = [record](std::string_view key) -> std::optional<std::string> {
        if (!is_page_document(key)) {
            return std::nullopt;
        }
        return served_document_policy(*record, key);
    };
    setup.pages.content_type = [](std::string_view key) { return std::string(asset_content_type(key)); };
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
