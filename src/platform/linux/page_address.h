#pragma once

#include <string>
#include <string_view>

namespace lumbo::platform::linux_x11 {

// The private scheme the pages are served under: "lumbo://localhost/...".
inline constexpr std::string_view page_scheme = "lumbo";
inline constexpr std::string_view page_origin = "lumbo://localhost";

// The address of a page of the table ("settings.html?section=x").
std::string page_uri(std::string_view page);

// Whether a navigation to `uri` stays inside the private scheme.
bool is_page_uri(std::string_view uri);

} // namespace lumbo::platform::linux_x11
