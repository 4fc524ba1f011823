#pragma once

#include <string>
#include <string_view>

namespace lumbo {

// The table key of a page address or a request path: the path alone (query
// and fragment dropped), with a leading "/" added when it has none.
// "settings.html?section=accessibility" gives "/settings.html"; the query is
// left to the page. No decoding or normalisation: keys match exactly.
std::string page_key_for_address(std::string_view address);

} // namespace lumbo
