#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/clock.h"
#include "sim/sim_command.h"

namespace lumbo {

namespace detail {
struct SimQueue {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<SimCommand> messages;
    bool receiver_alive = true;
    bool senders_alive = true;
};

// Shared by every copy of one channel's sender; the last copy to go closes
// the channel, which wakes a waiting receiver.
struct SenderLife {
    explicit SenderLife(std::shared_ptr<SimQueue> q) : queue(std::move(q)) {}
    SenderLife(const SenderLife&) = delete;
    SenderLife& operator=(const SenderLife&) = delete;
    ~SenderLife()
    {
        {
            std::lock_guard lock(queue->mutex);
            queue->senders_alive = false;
        }
        queue->ready.notify_all();
    }
    const std::shared_ptr<SimQueue> queue;
};
} // namespace detail

// The sending end of the simulation channel: copyable, usable from any thread
// at once. A send never blocks.
class SimSender {
public:
    SimSender() = default;
    explicit SimSender(std::shared_ptr<detail::SimQueue> queue)
        : life_(std::make_shared<detail::SenderLife>(std::move(queue)))
    {
    }

    // False once the receiver is gone (or for a sender of no channel).
    bool send(SimCommand command) const
    {
        if (!life_) {
            return false;
        }
        const auto& queue = life_->queue;
        {
            std::lock_guard lock(queue->mutex);
            if (!queue->receiver_alive) {
                return false;
            }
            queue->messages.push_back(std::move(command));
        }
        queue->ready.notify_one();
        return true;
    }

private:
    std::shared_ptr<detail::SenderLife> life_;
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
        if (!queue_->ready.wait_until(lock, deadline, [&] { return ready_locked(); })) {
            return std::nullopt;
        }
        return pop_locked();
    }

    // The same, with `clock` telling when the deadline has passed. Also
    // returns (empty) once the channel is closed.
    std::optional<SimCommand> receive_until(platform::Clock& clock, platform::Clock::TimePoint deadline)
    {
        std::unique_lock lock(queue_->mutex);
        if (!clock.wait_until(lock, queue_->ready, deadline, [&] { return ready_locked(); })) {
            return std::nullopt;
        }
        return pop_locked();
    }

    std::optional<SimCommand> try_receive()
    {
        std::lock_guard lock(queue_->mutex);
        return pop_locked();
    }

    // Every sender is gone and nothing is left to receive.
    bool is_closed() const
    {
        std::lock_guard lock(queue_->mutex);
        return !queue_->senders_alive && queue_->messages.empty();
    }

private:
    bool ready_locked() const { return !queue_->messages.empty() || !queue_->senders_alive; }

    std::optional<SimCommand> pop_locked()
    {
        if (queue_->messages.empty()) {
            return std::nullopt;
        }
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
