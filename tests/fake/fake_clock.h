#pragma once

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/clock.h"

namespace lumbo::fake {

// A monotonic clock that moves only when the test says so. Waits re-read it
// every millisecond of real time, so a thread waiting on a deadline goes on
// soon after the test moves the clock past it, and never before. A sleep is
// recorded and pauses a real millisecond, so a polling thread neither spins
// nor waits on the test.
class FakeClock final : public platform::Clock {
public:
    TimePoint now() override
    {
        std::lock_guard lock(mutex_);
        return now_;
    }

    bool wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable& ready, TimePoint deadline,
                    const std::function<bool()>& done) override
    {
        for (;;) {
            if (done()) {
                return true;
            }
            if (now() >= deadline) {
                return false;
            }
            ready.wait_for(lock, std::chrono::milliseconds(1));
        }
    }

    void sleep_for(std::chrono::nanoseconds duration) override
    {
        {
            std::lock_guard lock(mutex_);
            sleeps_.push_back(duration);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    template <typename Rep, typename Period>
    void advance(std::chrono::duration<Rep, Period> by)
    {
        std::lock_guard lock(mutex_);
        now_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(by);
    }

    void advance_seconds(double seconds) { advance(std::chrono::duration<double>(seconds)); }

    std::vector<std::chrono::nanoseconds> sleeps() const
    {
        std::lock_guard lock(mutex_);
        return sleeps_;
    }

private:
    mutable std::mutex mutex_;
    // Far from the epoch, so that "never" and zero durations stand apart.
    TimePoint now_ = TimePoint(std::chrono::hours(1000));
    std::vector<std::chrono::nanoseconds> sleeps_;
};

} // namespace lumbo::fake
