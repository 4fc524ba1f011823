#pragma once

#include <memory>

#include "sim/shell_notifier.h"

namespace lumbo {

// The shell's operations as the simulation calls them: the change
// notifications and the tray refresh.
std::shared_ptr<ShellNotifier> make_shell_notifier();

} // namespace lumbo
