#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace lumbo {

// Jobs that take effect one at a time, in the order they are handed in,
// with no thread of their own: a caller that finds none running runs them.
// No lock is held while a job runs, so a job may wait for the UI thread; the
// UI thread only ever post()s, which never waits for another caller's job.
// Usable from any thread; a job must not hand in another job.
class SerialJobs {
public:
    using Job = std::function<void()>;

    SerialJobs() = default;
    SerialJobs(const SerialJobs&) = delete;
    SerialJobs& operator=(const SerialJobs&) = delete;

    // Returns once `job` has run after every job handed in before it. The
    // caller may run other callers' jobs meanwhile, on its own thread.
    void run(Job job);

    // Hands `job` in and returns without waiting for another job: when none
    // is running it runs at once on the caller, otherwise it runs later on
    // the thread that is running them.
    void post(Job job);

private:
    struct Entry {
        Job job;
        // Its caller waits in run() and can take the queue over.
        bool waited_for = false;
        bool done = false;
    };

    // Runs the first queued job with the lock released.
    void run_first(std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::shared_ptr<Entry>> queue_;
    bool running_ = false;
    int queued_waited_for_ = 0;
};

} // namespace lumbo
