#pragma once

#include "platform/linux/shell_setup.h"

namespace lumbo {
struct WebviewConfiguration;
}

namespace lumbo::platform::linux_x11 {

// What the shell takes from the web-view configuration: its windows, its
// pages with their policy, the permission routes and the icon. The setup
// keeps a copy of the record, which it serves from.
ShellSetup shell_setup_for(const WebviewConfiguration& configuration);

} // namespace lumbo::platform::linux_x11
