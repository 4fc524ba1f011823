#include "threads/serial_jobs.h"

#include <utility>

namespace lumbo {

void SerialJobs::run(Job job)
{
    std::unique_lock lock(mutex_);
    const auto entry = std::make_shared<Entry>(Entry{std::move(job), true});
    queue_.push_back(entry);
    ++queued_waited_for_;
    changed_.wait(lock, [&] { return entry->done || !running_; });
    if (entry->done) {
        return;
    }
    running_ = true;
    while (!queue_.empty()) {
        run_first(lock);
    }
    running_ = false;
}

void SerialJobs::post(Job job)
{
    std::unique_lock lock(mutex_);
    const bool idle = !running_ && queue_.empty();
    queue_.push_back(std::make_shared<Entry>(Entry{std::move(job), false}));
    // Not idle: a caller is running the queue, or one waiting in run() is
    // about to take it over; either runs this job in its turn.
    if (!idle) {
        return;
    }
    running_ = true;
    // Jobs that others wait for are left to them: a post()er (the UI thread)
    // runs no more than it must.
    do {
        run_first(lock);
    } while (!queue_.empty() && queued_waited_for_ == 0);
    running_ = false;
    if (!queue_.empty()) {
        changed_.notify_all();
    }
}

void SerialJobs::run_first(std::unique_lock<std::mutex>& lock)
{
    const auto entry = std::move(queue_.front());
    queue_.pop_front();
    if (entry->waited_for) {
        --queued_waited_for_;
    }
    lock.unlock();
    entry->job();
    entry->job = nullptr;
    lock.lock();
    entry->done = true;
    changed_.notify_all();
}

} // namespace lumbo
