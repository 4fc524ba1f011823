#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/task_runner.h"

namespace lumbo::platform::linux_x11 {

// A small pool of worker threads for the IPC commands: tasks start in the
// order they were spawned, several run at once, none on the UI thread.
// Dropping the pool waits for the running tasks and drops the queued ones.
class WorkerPool final : public TaskRunner {
public:
    explicit WorkerPool(std::size_t workers);
    ~WorkerPool() override;
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void spawn(std::function<void()> task) override;

private:
    void work();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

} // namespace lumbo::platform::linux_x11
