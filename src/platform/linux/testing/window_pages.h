#pragma once

#include <string>

namespace lumbo::platform::linux_x11::testing {

// The address of the page shown in the program's window titled `title`, UI
// thread only; empty when no such window shows a page.
std::string window_page_address(const std::string& title);

} // namespace lumbo::platform::linux_x11::testing
