#pragma once

#include <string>
#include <vector>

#include "platform/tray_host.h"
#include "webview/asset_table.h"
#include "webview/identity.h"
#include "webview/permissions.h"
#include "webview/security_policy.h"
#include "webview/window_options.h"

namespace lumbo {

// Values for building and packaging; the program does not use them when
// it runs.
struct BuildValues {
    // Development builds load the pages from it instead of the table.
    DevServer dev_server;
    // Relative to the native project's folder.
    std::string front_end_dist = "../dist";
    std::vector<std::string> packaging_icons;
};

// The fixed record the shell takes once, before it is built; read-only
// afterwards, from any thread.
struct WebviewConfiguration {
    AppIdentity identity;
    // Created by the shell when its event loop is ready, before set-up.
    std::vector<WindowOptions> configured_windows;
    SecurityPolicy security_policy;
    std::vector<PermissionGrant> permissions;
    platform::RgbaImage default_icon;
    AssetTable asset_table;
    BuildValues build_values;
};

// Fills the record from constants and keeps the table it is handed. Cannot
// fail.
WebviewConfiguration build_webview_config(AssetTable asset_table);

// The policy served with the document under `page_key`: the configured
// directives plus script-src with 'self' and the table's hashes for it.
std::string served_document_policy(const WebviewConfiguration& configuration, std::string_view page_key);

} // namespace lumbo
