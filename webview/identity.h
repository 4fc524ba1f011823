#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumbo {

struct SemanticVersion {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    // Empty when absent.
    std::string pre_release;
    std::string build_metadata;

    bool operator==(const SemanticVersion&) const = default;
};

// "MAJOR.MINOR.PATCH[-PRE][+BUILD]" in the semantic-versioning grammar
// (numbers without leading zeros, dot-separated identifiers of
// [0-9A-Za-z-]); none for anything else.
std::optional<SemanticVersion> parse_semantic_version(std::string_view text);

struct AppIdentity {
    std::string product_name;
    std::string version;
    SemanticVersion parsed_version;
    std::string description;
    std::string package_name;
    std::string authors;
    // Names the per-user configuration directory that holds the settings
    // file, so it must never change between versions.
    std::string identifier;
};

// The per-user configuration directory's name, fixed for good: changing it
// would lose every user's settings.
inline constexpr std::string_view application_identifier = "br.lumbo.desktop";

AppIdentity app_identity();

} // namespace lumbo
