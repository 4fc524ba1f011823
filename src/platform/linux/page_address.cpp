#include "platform/linux/page_address.h"

namespace lumbo::platform::linux_x11 {

std::string page_uri(std::string_view page)
{
    std::string uri(page_origin);
    if (page.empty() || page.front() != '/') {
        uri += '/';
    }
    uri += page;
    return uri;
}

bool is_page_uri(std::string_view uri)
{
    const std::string prefix = std::string(page_origin) + "/";
    return uri.substr(0, prefix.size()) == prefix;
}

} // namespace lumbo::platform::linux_x11
