#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace lumbo::platform {

// The monotonic clock, a role so that loops can be tested without sleeping:
// every wait of a loop goes through it, so a test's clock decides when a
// deadline has passed.
class Clock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~Clock() = default;
    virtual TimePoint now() = 0;
    // Waits on `ready` (`lock` holds its mutex) until `done` holds, true, or
    // until now() reaches `deadline`, false.
    virtual bool wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable& ready,
                            TimePoint deadline, const std::function<bool()>& done) = 0;
    // Blocks the calling thread for about `duration`.
    virtual void sleep_for(std::chrono::nanoseconds duration) = 0;
};

} // namespace lumbo::platform
