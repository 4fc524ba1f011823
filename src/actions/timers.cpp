#include "actions/timers.h"

#include <thread>
#include <utility>

#include "threads/detached_thread.h"

namespace lumbo {

namespace {
// A plain detached thread that sleeps, then runs the task.
class SystemTimers final : public platform::Timers {
public:
    void start_timer(std::chrono::milliseconds delay, std::function<void()> task) override
    {
        start_detached_thread([delay, task = std::move(task)] {
            std::this_thread::sleep_for(delay);
            task();
        });
    }
};
} // namespace

platform::Timers& timers_of(const AppHandle& app)
{
    static SystemTimers system_timers;
    const auto& timers = app->platform().timers;
    return timers ? *timers : system_timers;
}

} // namespace lumbo
