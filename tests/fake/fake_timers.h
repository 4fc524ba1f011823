#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/timers.h"

namespace lumbo::fake {

// Timers wait until the test fires them, on the test's own thread, so what
// they do is over when fire returns.
class FakeTimers final : public platform::Timers {
public:
    void start_timer(std::chrono::milliseconds delay, std::function<void()> task) override
    {
        std::lock_guard lock(mutex_);
        pending_.push_back({delay, std::move(task)});
    }

    // The delays of the timers not fired yet, in start order.
    std::vector<std::chrono::milliseconds> pending() const
    {
        std::lock_guard lock(mutex_);
        std::vector<std::chrono::milliseconds> delays;
        for (const auto& timer : pending_) {
            delays.push_back(timer.delay);
        }
        return delays;
    }

    // Runs every pending timer of this delay; how many there were.
    int fire(std::chrono::milliseconds delay)
    {
        std::vector<std::function<void()>> due;
        {
            std::lock_guard lock(mutex_);
            for (auto timer = pending_.begin(); timer != pending_.end();) {
                if (timer->delay == delay) {
                    due.push_back(std::move(timer->task));
                    timer = pending_.erase(timer);
                } else {
                    ++timer;
                }
            }
        }
        for (auto& task : due) {
            task();
        }
        return static_cast<int>(due.size());
    }

    // Forgets the timers never fired (they hold the App).
    void drop_pending()
    {
        std::vector<Timer> dropped;
        {
            std::lock_guard lock(mutex_);
            dropped.swap(pending_);
        }
    }

private:
    struct Timer {
        std::chrono::milliseconds delay;
        std::function<void()> task;
    };

    mutable std::mutex mutex_;
    std::vector<Timer> pending_;
};

} // namespace lumbo::fake
