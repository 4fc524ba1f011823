/*
 * Wraps the configuration built from the embedded table in a shared, immutable object.
 */
#include "webview/embedded_assets.h"

namespace lumbo {

std::shared_ptr<const WebviewConfiguration> build_embedded_webview_config()
{
    return std::make_shared<const WebviewConfiguration>(build_webview_config(embedded_asset_table()));
}

} // namespace lumbo
