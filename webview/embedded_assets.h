#pragma once

#include <memory>

#include "webview/asset_table.h"
#include "webview/webview_config.h"

namespace lumbo {

// The page files the build embedded from web/, with their script hashes.
// Defined by the generated source of the lumbo_webview_assets target.
const AssetTable& embedded_asset_table();

// build_webview_config over the embedded table: the program's
// WebviewConfigBuilder, run on the configuration thread.
std::shared_ptr<const WebviewConfiguration> build_embedded_webview_config();

} // namespace lumbo
