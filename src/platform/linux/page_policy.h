#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumbo::platform::linux_x11 {

// The private scheme the pages are served under: "lumbo://localhost/...".
inline constexpr std::string_view page_scheme = "lumbo";
inline constexpr std::string_view page_origin = "lumbo://localhost";

// The address of a page of the table ("settings.html?section=x").
std::string page_uri(std::string_view page);

// The table key of a served address's path: a leading "/" added, the query
// and fragment already left out by the caller. None for an empty path.
std::optional<std::string> page_key_for_path(std::string_view path);

// Whether a key is a page document, which carries the policy.
bool is_document(std::string_view key);

// The Content-Type of a key, by its extension.
std::string content_type_for(std::string_view key);

// The policy sent with a document: the configured directives, then
// script-src with 'self' and the document's script hashes.
std::string document_policy(std::string_view security_policy, const std::vector<std::string>& script_hashes);

// Whether a navigation to `uri` stays inside the private scheme.
bool is_page_uri(std::string_view uri);

} // namespace lumbo::platform::linux_x11
