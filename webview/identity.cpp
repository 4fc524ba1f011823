/*
 * Parses semantic version strings and builds the program's fixed identity. parse_semantic_version
 * splits off the build metadata after the first '+', then the pre-release after the first '-',
 * checks each with valid_identifiers, and reads the remaining three dot-separated numbers with
 * parse_number. app_identity parses its own constant version text and checks that it parses before
 * filling in the identity.
 */
#include "webview/identity.h"

#include <cctype>

#include "platform/check.h"

namespace lumbo {

namespace {

std::optional<std::uint64_t> parse_number(std::string_view text)
{
    // "0" alone is allowed, but "01" is refused; 19 digits at most always fit in 64 bits, since
    // the largest 64-bit value has 20 digits.
    if (text.empty() || (text.size() > 1 && text.front() == '0') || text.size() > 19) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

bool identifier_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-'; }

// Dot-separated, non-empty identifiers; numeric ones of the pre-release
// have no leading zeros.
bool valid_identifiers(std::string_view text, bool numeric_without_leading_zero)
{
    if (text.empty()) {
        return false;
    }
    for (;;) {
        const auto dot = text.find('.');
        const auto part = text.substr(0, dot);
        if (part.empty()) {
            return false;
        }
        bool digits_only = true;
        for (const char c : part) {
            if (!identifier_char(c)) {
                return false;
            }
            digits_only = digits_only && c >= '0' && c <= '9';
        }
        // Leading zeros are refused only in the pre-release; build metadata is checked with false,
        // so "+007" passes.
        if (numeric_without_leading_zero && digits_only && part.size() > 1 && part.front() == '0') {
            return false;
        }
        if (dot == std::string_view::npos) {
            return true;
        }
        text.remove_prefix(dot + 1);
    }
}

} // namespace

std::optional<SemanticVersion> parse_semantic_version(std::string_view text)
{
    SemanticVersion version;
    // Metadata is split off first because it may itself contain '-': "1.0.0+build-7" keeps
    // "build-7" as metadata and no pre-release.
    if (const auto plus = text.find('+'); plus != std::string_view::npos) {
        if (!valid_identifiers(text.substr(plus + 1), false)) {
            return std::nullopt;
        }
        version.build_metadata = std::string(text.substr(plus + 1));
        text = text.substr(0, plus);
    }
    // The first '-' left starts the pre-release, so "1.0.0-rc-1" has the pre-release "rc-1".
    if (const auto dash = text.find('-'); dash != std::string_view::npos) {
        if (!valid_identifiers(text.substr(dash + 1), true)) {
            return std::nullopt;
        }
        version.pre_release = std::string(text.substr(dash + 1));
        text = text.substr(0, dash);
    }
    const auto first_dot = text.find('.');
    // A third dot stays inside the patch text, where parse_number rejects it, so exactly three
    // numbers are accepted.
    const auto second_dot = first_dot == std::string_view::npos ? first_dot : text.find('.', first_dot + 1);
    if (second_dot == std::string_view::npos) {
        return std::nullopt;
    }
    const auto major = parse_number(text.substr(0, first_dot));
    const auto minor = parse_number(text.substr(first_dot + 1, second_dot - first_dot - 1));
    const auto patch = parse_number(text.substr(second_dot + 1));
    if (!major || !minor || !patch) {
        return std::nullopt;
    }
    version.major = *major;
    version.minor = *minor;
    version.patch = *patch;
    return version;
}

AppIdentity app_identity()
{
    constexpr std::string_view version_text = "0.1.0";
    const auto parsed = parse_semantic_version(version_text);
    // The version text is a constant, so this check fails only when that constant is malformed.
    LUMBO_CHECK(parsed.has_value(), "the program's version does not parse");
    return AppIdentity{
        .product_name = "Lumbo",
        .version = std::string(version_text),
        .parsed_version = *parsed,
        .description = "Lumbo, o pato de desktop",
        .package_name = "lumbo",
        .authors = "",
        .identifier = std::string(application_identifier),
    };
}

} // namespace lumbo
