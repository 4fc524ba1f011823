/*
 * Builds the front-end output. Each script has its module imports rewritten to the hashed names of
 * files already built, then gets a content-hashed key; documents keep their names, but their
 * references are rewritten through the same rename map. That map is the shared state, so the build
 * order matters: style sheets first, then scripts in reverse table order, then documents. Results
 * are collected per table slot and flattened in table order, and each script's CSP hash is taken
 * from its final bytes.
 */
#include "front_end.h"

#include <algorithm>
#include <optional>

#include "base64.h"
#include "reference_rewriter.h"
#include "sha256.h"

namespace lumbo::tools {

namespace {

// Views the text's bytes as unsigned bytes without copying, for the SHA-256 helper.
std::span<const std::uint8_t> as_bytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Searches by path in order, so with duplicate paths the first match wins; nullptr means the
// source is absent.
const SourceFile* find_source(const std::vector<SourceFile>& sources, std::string_view path)
{
    const auto found =
        std::find_if(sources.begin(), sources.end(), [path](const SourceFile& source) { return source.path == path; });
    return found == sources.end() ? nullptr : &*found;
}

void note_unresolved(FrontEndOutput& output, std::string_view path, const std::vector<std::string>& unresolved)
{
    for (const auto& reference : unresolved) {
        output.warnings.push_back(std::string(path) + ": \"" + reference + "\" names no file of the output");
    }
}

} // namespace

std::string content_hash(std::string_view bytes)
{
    constexpr std::string_view hex_digits = "0123456789abcdef";
    const auto digest = sha256(as_bytes(bytes));
    std::string hash;
    // Only the first four digest bytes are used, giving eight hex digits; each byte splits into
    // its high nibble, then its low nibble.
    for (std::size_t i = 0; i < 4; ++i) {
        hash += hex_digits[digest[i] >> 4U];
        hash += hex_digits[digest[i] & 15U];
    }
    return hash;
}

std::string hashed_key(std::string_view path, std::string_view bytes)
{
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    // A dot before the last slash belongs to a folder name, so "a.b/file" has no extension and
    // becomes "/a.b/file-" followed by the hash.
    const bool has_extension = dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
    const auto stem = has_extension ? path.substr(0, dot) : path;
    const auto extension = has_extension ? path.substr(dot) : std::string_view{};
    return "/" + std::string(stem) + "-" + content_hash(bytes) + std::string(extension);
}

std::string csp_script_hash(std::string_view bytes)
{
    const auto digest = sha256(as_bytes(bytes));
    return "'sha256-" + base64_encode(digest) + "'";
}

FrontEndOutput build_front_end(const std::vector<SourceFile>& sources)
{
    FrontEndOutput output;
    RenamedFiles renamed;
    // One optional slot per table entry, so the output keeps table order whatever order the files
    // are built in, and absent sources leave their slot empty.
    std::vector<std::optional<OutputFile>> built(front_end_sources.size());

    // Leaves first: style sheets as they are, then the shared module, then
    // the modules that import it, so every import names a final file.
    auto build_asset = [&](std::size_t index) {
        const auto& entry = front_end_sources[index];
        const SourceFile* source = find_source(sources, entry.path);
        if (source == nullptr) {
            // A missing source adds nothing to renamed, so later references to its path find no
            // new name.
            return;
        }
        std::string bytes = source->bytes;
        if (entry.kind == AssetKind::Script) {
            auto rewritten = rewrite_module_imports(bytes, entry.path, renamed);
            note_unresolved(output, entry.path, rewritten.unresolved);
            bytes = std::move(rewritten.text);
        }
        // The key hashes the rewritten bytes, so a new hash on an imported file also changes its
        // importer's key.
        auto key = hashed_key(entry.path, bytes);
        renamed.emplace(std::string(entry.path), key);
        built[index] = OutputFile{std::move(key), entry.kind, std::move(bytes)};
    };
    std::vector<std::size_t> asset_order;
    for (std::size_t i = 0; i < front_end_sources.size(); ++i) {
        if (front_end_sources[i].kind == AssetKind::StyleSheet) {
            asset_order.push_back(i);
        }
    }
    // Counting down with i-- > 0 stops after index 0 without the unsigned index wrapping.
    for (std::size_t i = front_end_sources.size(); i-- > 0;) {
        // Reverse table order puts the shared module before its importers.
        if (front_end_sources[i].kind == AssetKind::Script) {
            asset_order.push_back(i);
        }
    }
    for (const auto index : asset_order) {
        build_asset(index);
    }

    for (std::size_t i = 0; i < front_end_sources.size(); ++i) {
        const auto& entry = front_end_sources[i];
        if (entry.kind != AssetKind::Document) {
            continue;
        }
        if (const SourceFile* source = find_source(sources, entry.path)) {
            auto rewritten = rewrite_document_references(source->bytes, renamed);
            note_unresolved(output, entry.path, rewritten.unresolved);
            // A document's key is only its path with a leading "/", with no hash.
            built[i] = OutputFile{"/" + std::string(entry.path), entry.kind, std::move(rewritten.text)};
        }
    }

    for (auto& file : built) {
        if (!file) {
            continue;
        }
        if (file->kind == AssetKind::Script) {
            // Hashes come from the rewritten bytes, appended in table order: duck, settings,
            // sprites.
            output.script_hashes.push_back(csp_script_hash(file->bytes));
        }
        output.files.push_back(std::move(*file));
    }
    return output;
}

} // namespace lumbo::tools
