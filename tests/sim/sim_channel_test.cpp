/*
 * Checks the channel from make_sim_channel, where many SimSender copies feed one SimReceiver.
 * try_receive drains without blocking, and receive_until blocks until a message arrives, the
 * channel closes or a deadline passes. A send returns false once no receiver exists. The receiver
 * counts as closed only after every sender is gone and its queue is empty. Waits run either on a
 * FakeClock that the test advances by hand or on steady_clock.
 */
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "fake/fake_clock.h"
#include "sim/sim_channel.h"

namespace lumbo {
namespace {

using namespace std::chrono_literals;

bool is_mood(const std::optional<SimCommand>& command, Mood mood)
{
    // True only for a SetMood holding the given mood; an empty optional or any other command gives
    // false.
    return command && std::holds_alternative<sim::SetMood>(*command) && std::get<sim::SetMood>(*command).mood == mood;
}

TEST(SimChannel, DeliversInOrderFromManySenders)
{
    auto [sender, receiver] = make_sim_channel();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Each thread takes its own copy of the sender, so four threads feed the same queue at
        // once.
        threads.emplace_back([copy = sender] {
            for (int i = 0; i < 100; ++i) {
                EXPECT_TRUE(copy.send(sim::SetChasing{i % 2 == 0}));
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    int received = 0;
    while (receiver.try_receive()) {
        ++received;
    }
    // 4 threads × 100 sends: nothing may be lost or duplicated, though the order across threads is
    // not checked.
    EXPECT_EQ(received, 400);

    // From a single sender, order is first in, first out.
    sender.send(sim::SetMood{Mood::Raiva});
    sender.send(sim::SetMood{Mood::Sono});
    EXPECT_TRUE(is_mood(receiver.try_receive(), Mood::Raiva));
    EXPECT_TRUE(is_mood(receiver.try_receive(), Mood::Sono));
    EXPECT_FALSE(receiver.try_receive().has_value());
}

TEST(SimChannel, SendsFailOnceTheReceiverIsGone)
{
    // A default SimSender is tied to no channel, so its send fails.
    SimSender sender;
    EXPECT_FALSE(sender.send(sim::Wake{}));
    {
        auto [live, receiver] = make_sim_channel();
        sender = live;
        EXPECT_TRUE(sender.send(sim::Wake{}));
    }
    // The receiver left with the scope, so the sender it had been paired with can no longer
    // deliver.
    EXPECT_FALSE(sender.send(sim::Wake{}));
}

TEST(SimChannel, ClosesWhenTheLastSenderGoesAfterTheQueueIsRead)
{
    auto [sender, receiver] = make_sim_channel();
    auto copy = std::make_optional(sender);
    sender.send(sim::Wake{});
    // Replacing the sender drops one of the two senders; the optional copy still holds the channel
    // open.
    sender = SimSender();
    EXPECT_FALSE(receiver.is_closed());
    copy.reset();
    // No sender is left but one message is queued, so the channel is not yet closed.
    EXPECT_FALSE(receiver.is_closed());
    EXPECT_TRUE(receiver.try_receive().has_value());
    // Reading that last message is what makes it closed.
    EXPECT_TRUE(receiver.is_closed());
}

TEST(SimChannel, AWaitEndsOnlyWhenTheClockPassesTheDeadline)
{
    fake::FakeClock clock;
    auto [sender, receiver] = make_sim_channel();
    const auto deadline = clock.now() + 500ms;
    std::optional<SimCommand> got = sim::Wake{};
    std::atomic<bool> returned{false};
    // Named in the capture: clang 14 cannot capture a structured binding.
    std::thread waiter([&, &receiver = receiver] {
        // Blocks on the fake clock, whose time moves only through advance.
        got = receiver.receive_until(clock, deadline);
        returned = true;
    });
    clock.advance(499ms);
    // The waiter still waits; moving past the deadline lets it go.
    EXPECT_FALSE(returned.load());
    // The clock now stands exactly at the deadline, which ends the wait with no message; a timeout
    // leaves the channel open.
    clock.advance(1ms);
    waiter.join();
    EXPECT_FALSE(got.has_value());
    EXPECT_FALSE(receiver.is_closed());
}

TEST(SimChannel, AWaitEndsAtOnceForAMessageOrAClosing)
{
    fake::FakeClock clock;
    {
        auto [sender, receiver] = make_sim_channel();
        std::thread waiter([&, &receiver = receiver] {
            // The fake clock never reaches the one-hour deadline, so only the send can end this
            // wait.
            EXPECT_TRUE(is_mood(receiver.receive_until(clock, clock.now() + 1h), Mood::Sono));
        });
        sender.send(sim::SetMood{Mood::Sono});
        waiter.join();
    }
    {
        auto [sender, receiver] = make_sim_channel();
        std::thread waiter([&, &receiver = receiver] {
            EXPECT_FALSE(receiver.receive_until(clock, clock.now() + 1h).has_value());
            EXPECT_TRUE(receiver.is_closed());
        });
        // Dropping the only sender closes the empty channel, which ends the wait with no message.
        sender = SimSender();
        waiter.join();
    }
    // The system clock's form keeps working.
    auto [sender, receiver] = make_sim_channel();
    sender.send(sim::Wake{});
    // The overload without a clock waits on steady_clock: a queued message returns at once, and an
    // empty queue returns nothing once 1 ms passes.
    EXPECT_TRUE(receiver.receive_until(std::chrono::steady_clock::now() + 1s).has_value());
    EXPECT_FALSE(receiver.receive_until(std::chrono::steady_clock::now() + 1ms).has_value());
}

} // namespace
} // namespace lumbo
