/*
 * Builds the shell's fixed configuration record from constants plus the asset table it is handed,
 * and derives each served page's policy from the configured directives and that page's script
 * hashes.
 */
#include "webview/webview_config.h"

#include "webview/icons.h"

namespace lumbo {

WebviewConfiguration build_webview_config(AssetTable asset_table)
{
    const auto icon = default_window_icon();
    BuildValues build_values;
    build_values.packaging_icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                                    "icons/icon.icns", "icons/icon.ico"};
    // Must run before build_values is moved into the record below, since the policy is derived
    // from its dev server.
    auto policy = configured_security_policy(build_values.dev_server);
    return WebviewConfiguration{
        .identity = app_identity(),
        .configured_windows = {duck_window_options()},
        .security_policy = std::move(policy),
        .permissions = {default_permission_grant()},
        .default_icon = platform::RgbaImage{icon.width, icon.height, {icon.rgba.begin(), icon.rgba.end()}},
        .asset_table = std::move(asset_table),
        .build_values = std::move(build_values),
    };
}

std::string served_document_policy(const WebviewConfiguration& configuration, std::string_view page_key)
{
    const auto hashes = configuration.asset_table.script_hashes_for(page_key);
    // No shell script sources are passed, so script-src carries only 'self' and this page's
    // hashes.
    return document_policy_text(configuration.security_policy, hashes);
}

} // namespace lumbo
