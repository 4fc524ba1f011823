#pragma once

#include <functional>

namespace lumbo {

// Starts an unnamed thread nobody waits for (a tray choice, a shortcut
// press, a timer). One that cannot be started ends the process with a line
// on the standard error stream: nothing is left half-done to recover from.
void start_detached_thread(std::function<void()> body);

} // namespace lumbo
