#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace lumbo {

// One embedded page file: its path in the front-end output ("/index.html",
// "/assets/duck-0123abcd.js") and its Brotli-compressed content.
struct AssetEntry {
    std::string_view key;
    std::span<const std::uint8_t> compressed;
};

enum class CspHashKind { Script };

// A source of the policy's script-src: "'sha256-" + Base64 + "'".
struct CspHash {
    CspHashKind kind = CspHashKind::Script;
    std::string_view source;
};

struct PageScriptHashes {
    std::string_view page_key;
    std::span<const CspHash> hashes;
};

// The hashes of the script files (duck, settings, shared module), and for
// each document the hashes of scripts of its own.
struct CspScriptHashes {
    std::span<const CspHash> global;
    std::span<const PageScriptHashes> per_page;
};

// The embedded page files and their script hashes. It views storage that
// outlives it (the build's constants) and is immutable: any thread may look
// up at once without locks, each decoding into a buffer of its own.
class AssetTable {
public:
    AssetTable() = default;
    AssetTable(std::span<const AssetEntry> entries, CspScriptHashes hashes);

    // The file under exactly this key (case and leading "/" count),
    // decompressed afresh; none for an unknown key or a value that does not
    // decode in full: never a partial file.
    std::optional<std::vector<std::uint8_t>> lookup_asset(std::string_view key) const;

    // (key, compressed bytes) in table order.
    std::vector<std::pair<std::string_view, std::span<const std::uint8_t>>> list_assets() const;

    // The global hashes in their order, then the page's own (none for a
    // page the index lacks).
    std::vector<CspHash> script_hashes_for(std::string_view page_key) const;

private:
    std::span<const AssetEntry> entries_;
    CspScriptHashes hashes_;
    std::unordered_map<std::string_view, std::size_t> entry_index_;
    std::unordered_map<std::string_view, std::size_t> page_index_;
};

// The Content-Type the shell serves a key with, from its extension.
std::string_view asset_content_type(std::string_view key);

// A key ending in ".html": served with the policy and its script-src.
bool is_page_document(std::string_view key);

} // namespace lumbo
