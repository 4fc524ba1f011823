#pragma once

#include <memory>
#include <thread>

#include "platform/clock.h"

namespace lumbo {

// The system's monotonic clock, for a Platform that leaves its clock empty.
class SteadyClock final : public platform::Clock {
public:
    TimePoint now() override { return std::chrono::steady_clock::now(); }
    bool wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable& ready, TimePoint deadline,
                    const std::function<bool()>& done) override
    {
        return ready.wait_until(lock, deadline, done);
    }
    void sleep_for(std::chrono::nanoseconds duration) override { std::this_thread::sleep_for(duration); }
};

// The platform's clock, or the system's when the platform has none.
inline platform::Clock& clock_or_steady(const std::shared_ptr<platform::Clock>& clock)
{
    static SteadyClock steady;
    return clock ? *clock : steady;
}

} // namespace lumbo
