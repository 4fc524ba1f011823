/*
 * Feeds a fixed set of threads from one mutex-guarded queue. spawn appends a task and wakes one
 * worker, and each worker pops from the front and runs the task outside the lock. The destructor
 * raises the stop flag and empties the queue under the lock, then wakes and joins every worker, so
 * running tasks finish and queued ones never start.
 */
#include "platform/linux/worker_pool.h"

#include <pthread.h>

#include <utility>

namespace lumbo::platform::linux_x11 {

WorkerPool::WorkerPool(std::size_t workers)
{
    workers_.reserve(workers);
    for (std::size_t index = 0; index < workers; ++index) {
        workers_.emplace_back([this] { work(); });
        pthread_setname_np(workers_.back().native_handle(), "lumbo-worker");
    }
}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    changed_.notify_all();
    for (auto& worker : workers_) {
        worker.join();
    }
}

void WorkerPool::spawn(std::function<void()> task)
{
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            return;
        }
        queue_.push_back(std::move(task));
    }
    changed_.notify_one();
}

void WorkerPool::work()
{
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) {
                return;
            }
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        // Run unlocked, so spawn and the other workers go on meanwhile.
        task();
    }
}

} // namespace lumbo::platform::linux_x11
