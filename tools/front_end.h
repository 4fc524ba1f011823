#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace lumbo::tools {

enum class AssetKind { Document, Script, StyleSheet };

struct FrontEndSource {
    // The path under web/.
    std::string_view path;
    AssetKind kind;
};

// The page files, in the order of the embedded table. Scripts come in the
// order the policy lists their hashes: duck, settings, shared.
inline constexpr std::array<FrontEndSource, 7> front_end_sources = {{
    {"index.html", AssetKind::Document},
    {"settings.html", AssetKind::Document},
    {"assets/duck.js", AssetKind::Script},
    {"assets/duck.css", AssetKind::StyleSheet},
    {"assets/settings.js", AssetKind::Script},
    {"assets/settings.css", AssetKind::StyleSheet},
    {"assets/sprites.js", AssetKind::Script},
}};

struct SourceFile {
    std::string path;
    std::string bytes;
};

struct OutputFile {
    // The path in the output folder with a leading "/": "/index.html",
    // "/assets/duck-0123abcd.js".
    std::string key;
    AssetKind kind;
    std::string bytes;
};

struct FrontEndOutput {
    // In the order of front_end_sources, missing sources left out.
    std::vector<OutputFile> files;
    // "'sha256-…'" of each script's output bytes, duck, settings, shared.
    std::vector<std::string> script_hashes;
    // References that name no file of the output, for the build log.
    std::vector<std::string> warnings;
};

// The content hash in a file's name: the first eight hexadecimal digits
// (lower case) of the SHA-256 of the file's output bytes. Hex keeps names
// distinct on case-insensitive file systems.
std::string content_hash(std::string_view bytes);

// "assets/duck.js" with its output bytes → "/assets/duck-0123abcd.js".
std::string hashed_key(std::string_view path, std::string_view bytes);

// "'sha256-" + Base64(SHA-256(bytes)) + "'", 53 characters.
std::string csp_script_hash(std::string_view bytes);

// Builds the output from the sources at hand (any of front_end_sources;
// other paths are ignored). Documents keep their names; every other file
// gets a content-hashed one, and the references to it are rewritten.
FrontEndOutput build_front_end(const std::vector<SourceFile>& sources);

} // namespace lumbo::tools
