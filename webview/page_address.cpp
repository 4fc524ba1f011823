/*
 * Cuts the address at the first '?' or '#' and adds a leading slash when it lacks one.
 */
#include "webview/page_address.h"

namespace lumbo {

std::string page_key_for_address(std::string_view address)
{
    const auto path = address.substr(0, address.find_first_of("?#"));
    return path.starts_with('/') ? std::string(path) : "/" + std::string(path);
}

} // namespace lumbo
