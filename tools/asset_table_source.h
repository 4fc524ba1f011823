#pragma once

#include <string>

#include "front_end.h"

namespace lumbo::tools {

// The C++ source of the embedded table: each output file Brotli-compressed
// under its key, in table order, the script hashes, and a per-page list
// (empty: the documents hold no inline script) for each document. It
// defines lumbo::embedded_asset_table() of webview/embedded_assets.h.
std::string asset_table_source(const FrontEndOutput& output);

} // namespace lumbo::tools
