/*
 * Implements AssetTable over the borrowed entry and hash spans. The constructor builds two indexes
 * from key to position, one over the entries and one over the per-page hashes, and every lookup
 * then goes through them. lookup_asset decompresses the matching entry with brotli_decompress on
 * each call, while list_assets hands out the compressed bytes untouched.
 */
#include "webview/asset_table.h"

#include "platform/check.h"
#include "webview/brotli_decode.h"

namespace lumbo {

AssetTable::AssetTable(std::span<const AssetEntry> entries, CspScriptHashes hashes)
    : entries_(entries), hashes_(hashes)
{
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const bool fresh = entry_index_.emplace(entries_[i].key, i).second;
        // A repeated key fails the check, since the index could map it to only one entry.
        LUMBO_CHECK(fresh, "two page files under one key");
    }
    for (std::size_t i = 0; i < hashes_.per_page.size(); ++i) {
        // Page keys are not checked for repeats: emplace keeps the first and ignores later ones.
        page_index_.emplace(hashes_.per_page[i].page_key, i);
    }
}

std::optional<std::vector<std::uint8_t>> AssetTable::lookup_asset(std::string_view key) const
{
    const auto found = entry_index_.find(key);
    if (found == entry_index_.end()) {
        return std::nullopt;
    }
    // A decode failure passes through as none, so a caller never gets partial content.
    return brotli_decompress(entries_[found->second].compressed);
}

std::vector<std::pair<std::string_view, std::span<const std::uint8_t>>> AssetTable::list_assets() const
{
    std::vector<std::pair<std::string_view, std::span<const std::uint8_t>>> listed;
    listed.reserve(entries_.size());
    for (const auto& entry : entries_) {
        listed.emplace_back(entry.key, entry.compressed);
    }
    return listed;
}

std::vector<CspHash> AssetTable::script_hashes_for(std::string_view page_key) const
{
    // Global hashes come first, copied on each call: 3 global hashes and 1 of the page's own give
    // 4 sources.
    std::vector<CspHash> hashes(hashes_.global.begin(), hashes_.global.end());
    if (const auto found = page_index_.find(page_key); found != page_index_.end()) {
        const auto own = hashes_.per_page[found->second].hashes;
        hashes.insert(hashes.end(), own.begin(), own.end());
    }
    return hashes;
}

std::string_view asset_content_type(std::string_view key)
{
    // Matched by case-sensitive suffix only: "/INDEX.HTML" is served as application/octet-stream.
    if (key.ends_with(".html")) {
        return "text/html; charset=utf-8";
    }
    if (key.ends_with(".js")) {
        return "text/javascript; charset=utf-8";
    }
    if (key.ends_with(".css")) {
        return "text/css; charset=utf-8";
    }
    return "application/octet-stream";
}

bool is_page_document(std::string_view key) { return key.ends_with(".html"); }

} // namespace lumbo
