#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "sim/sim_command.h"

namespace lumbo {

namespace detail {
struct SimQueue {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<SimCommand> messages;
    bool receiver_alive = true;
};
} // namespace detail

// The sending end of the simulation channel: copyable, usable from any thread
// at once. A send never blocks.
class SimSender {
public:
    SimSender() = default;
    explicit SimSender(std::shared_ptr<detail::SimQueue> queue) : queue_(std::move(queue)) {}

    // False once the receiver is gone (or for a sender of no channel).
    bool send(SimCommand command) const
    {
        if (!queue_) {
            return false;
        }
        {
            std::lock_guard lock(queue_->mutex);
            if (!queue_->receiver_alive) {
                return false;
            }
            queue_->messages.push_back(std::move(command));
        }
        queue_->ready.notify_one();
        return true;
    }

private:
    std::shared_ptr<detail::SimQueue> queue_;
};

// The receiving end, owned by the simulation thread. Dropping it makes every
// later send fail.
class SimReceiver {
public:
    explicit SimReceiver(std::shared_ptr<detail::SimQueue> queue) : queue_(std::move(queue)) {}
    SimReceiver(SimReceiver&&) noexcept = default;
    SimReceiver& operator=(SimReceiver&&) noexcept = default;
    SimReceiver(const SimReceiver&) = delete;
    SimReceiver& operator=(const SimReceiver&) = delete;
    ~SimReceiver()
    {
        if (queue_) {
            std::lock_guard lock(queue_->mutex);
            queue_->receiver_alive = false;
            queue_->messages.clear();
        }
    }

    // Waits until a message arrives or the deadline passes.
    template <typename Clock, typename Duration>
    std::optional<SimCommand> receive_until(std::chrono::time_point<Clock, Duration> deadline)
    {
        std::unique_lock lock(queue_->mutex);
        if (!queue_->ready.wait_until(lock, deadline, [&] { return !queue_->messages.empty(); })) {
            return std::nullopt;
        }
        return pop_locked();
    }

    std::optional<SimCommand> try_receive()
    {
        std::lock_guard lock(queue_->mutex);
        if (queue_->messages.empty()) {
            return std::nullopt;
        }
        return pop_locked();
    }

private:
    SimCommand pop_locked()
    {
        SimCommand front = std::move(queue_->messages.front());
        queue_->messages.pop_front();
        return front;
    }

    std::shared_ptr<detail::SimQueue> queue_;
};

inline std::pair<SimSender, SimReceiver> make_sim_channel()
{
    auto queue = std::make_shared<detail::SimQueue>();
    return {SimSender(queue), SimReceiver(queue)};
}

} // namespace lumbo
