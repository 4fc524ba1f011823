#pragma once

#include <chrono>
#include <functional>

namespace lumbo::platform {

// Waiting, as a role, so that the start-up timers and the quit pause can be
// driven by tests without sleeping. A Platform may leave it empty: the
// shell then uses plain threads and the system's sleep.
class Timers {
public:
    virtual ~Timers() = default;
    // Blocks the calling thread for about `duration`.
    virtual void sleep_for(std::chrono::milliseconds duration) = 0;
    // Starts an unnamed, detached thread that waits `delay`, then runs
    // `task`. A thread that cannot be started is fatal.
    virtual void start_timer(std::chrono::milliseconds delay, std::function<void()> task) = 0;
};

} // namespace lumbo::platform
