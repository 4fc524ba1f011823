#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/ui_thread.h"

namespace lumbo::fake {

// A UI thread that really is a separate thread draining one FIFO queue, so
// tests catch ordering and deadlock faults. run_until_idle waits (bounded by
// the test's own timeout) until everything posted so far has run.
class FakeUiThread final : public platform::UiThread {
public:
    FakeUiThread() : thread_([this] { loop(); }) {}
    ~FakeUiThread() override
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

    bool post(std::function<void()> task) override
    {
        if (is_ui_thread()) {
            task();
            return true;
        }
        {
            std::lock_guard lock(mutex_);
            if (stopping_ || exited_) {
                return false;
            }
            queue_.push_back(std::move(task));
        }
        changed_.notify_all();
        return true;
    }

    bool is_ui_thread() const override { return std::this_thread::get_id() == thread_.get_id(); }

    void exit(int status) override
    {
        std::lock_guard lock(mutex_);
        exited_ = true;
        exit_status_ = status;
        changed_.notify_all();
    }

    // Runs a closure on the UI thread and waits for it.
    void run_and_wait(const std::function<void()>& task)
    {
        std::mutex done_mutex;
        std::condition_variable done_changed;
        bool done = false;
        post([&] {
            task();
            std::lock_guard lock(done_mutex);
            done = true;
            done_changed.notify_all();
        });
        std::unique_lock lock(done_mutex);
        done_changed.wait(lock, [&] { return done; });
    }

    // Waits until the queue is empty and no closure is running.
    void run_until_idle()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return queue_.empty() && !running_; });
    }

    bool exited() const
    {
        std::lock_guard lock(mutex_);
        return exited_;
    }

    int exit_status() const
    {
        std::lock_guard lock(mutex_);
        return exit_status_;
    }

private:
    void loop()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) {
                return;
            }
            auto task = std::move(queue_.front());
            queue_.pop_front();
            running_ = true;
            lock.unlock();
            task();
            lock.lock();
            running_ = false;
            changed_.notify_all();
        }
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> queue_;
    bool running_ = false;
    bool stopping_ = false;
    bool exited_ = false;
    int exit_status_ = -1;
    std::thread thread_;
};

} // namespace lumbo::fake
