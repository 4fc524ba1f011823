#pragma once

#include <chrono>
#include <functional>

namespace lumbo::platform {

// One-shot timers, as a role, so that tests can fire the start-up timers
// when they choose, on a thread they know. A Platform may leave it empty:
// the shell then uses a plain thread that sleeps.
class Timers {
public:
    virtual ~Timers() = default;
    // Starts an unnamed, detached thread that waits `delay`, then runs
    // `task`. A thread that cannot be started is fatal.
    virtual void start_timer(std::chrono::milliseconds delay, std::function<void()> task) = 0;
};

} // namespace lumbo::platform
