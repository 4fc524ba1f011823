#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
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
        set_waiting(+1);
        for (;;) {
            if (done()) {
                set_waiting(-1);
                return true;
            }
            if (now() >= deadline) {
                set_waiting(-1);
                return false;
            }
            ready.wait_for(lock, std::chrono::milliseconds(1));
        }
    }

    // Blocks until a thread waits on a deadline it has already taken from
    // this clock, so that moving the clock afterwards really ends that wait
    // (bounded: false after `timeout` of real time).
    bool wait_for_waiter(std::chrono::milliseconds timeout = std::chrono::seconds(20))
    {
        std::unique_lock lock(mutex_);
        return waiting_changed_.wait_for(lock, timeout, [&] { return waiting_ > 0; });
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
    void set_waiting(int change)
    {
        {
            std::lock_guard lock(mutex_);
            waiting_ += change;
        }
        waiting_changed_.notify_all();
    }

    mutable std::mutex mutex_;
    std::condition_variable waiting_changed_;
    int waiting_ = 0;
    // Far from the epoch, so that "never" and zero durations stand apart.
    TimePoint now_ = TimePoint(std::chrono::hours(1000));
    std::vector<std::chrono::nanoseconds> sleeps_;
};

} // namespace lumbo::fake
