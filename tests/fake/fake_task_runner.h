#pragma once

#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/task_runner.h"

namespace lumbo::fake {

// A worker per task, on real threads, so that commands really run beside
// each other; the test joins them all before it looks at the outcome.
class FakeTaskRunner final : public platform::TaskRunner {
public:
    ~FakeTaskRunner() override { join_all(); }

    void spawn(std::function<void()> task) override
    {
        std::lock_guard lock(mutex_);
        ++spawned_;
        workers_.emplace_back(std::move(task));
    }

    // Waits for every task spawned so far, and for those they spawn.
    void join_all()
    {
        for (;;) {
            std::vector<std::thread> workers;
            {
                std::lock_guard lock(mutex_);
                workers.swap(workers_);
            }
            if (workers.empty()) {
                return;
            }
            for (auto& worker : workers) {
                if (worker.get_id() == std::this_thread::get_id()) {
                    worker.detach();
                } else {
                    worker.join();
                }
            }
        }
    }

    int spawned() const
    {
        std::lock_guard lock(mutex_);
        return spawned_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::thread> workers_;
    int spawned_ = 0;
};

} // namespace lumbo::fake
