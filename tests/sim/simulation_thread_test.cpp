/*
 * Runs run_simulation on a thread of its own over SimPlatform's fakes. It feeds the thread through
 * the platform's sender and reads the outcome from the recording fakes. The test thread waits for
 * page events with wait_until instead of sleeping. Because the fake clock moves only through
 * advance, a step happens only when a message arrives or the test advances the clock past the
 * loop's wait. stop sends Shutdown and joins, and tests call it before reading results so that the
 * thread no longer writes.
 */
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "sim/sim_fixture.h"

namespace lumbo {
namespace {

using namespace std::chrono_literals;
using Names = std::vector<std::string>;

// True when any recorded event has the given name.
bool has(const std::vector<fake::RecordedEvent>& events, const std::string& name)
{
    return std::any_of(events.begin(), events.end(), [&](const auto& event) { return event.name == name; });
}

// The thread body on a real thread over the fake platform. With the fake
// clock standing still, only messages make the loop step.
class SimThread : public ::testing::Test {
protected:
    void start(Mood mood = Mood::Feliz)
    {
        // The receiver is moved into the thread, so p.receiver is not used afterwards.
        thread = std::thread(run_simulation, p.app, std::move(*p.receiver), mood, p.notifier);
    }
    void stop()
    {
        p.sender.send(sim::Shutdown{});
        thread.join();
    }
    // Returns what wait_until returns, once at least count events of that name are recorded.
    bool wait_for_event(const std::string& name, int count = 1)
    {
        return p.events->wait_until([&](const auto& events) {
            return std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.name == name; }) >= count;
        });
    }

    test::SimPlatform p;
    std::thread thread;
};

TEST_F(SimThread, TheFirstStepAfterReadyPlacesShowsSetsUpAndPublishes)
{
    start(Mood::Sozinho);
    // Messages sent before ready are queued. The Wake after ready makes a step in which they all
    // take effect, so the first view already shows the last mood sent.
    p.sender.send(sim::SetChasing{true});
    p.sender.send(sim::SetMood{Mood::Triste});
    frontend_ready.store(true, std::memory_order_release);
    p.sender.send(sim::Wake{});
    ASSERT_TRUE(wait_for_event("shell:refresh_tray"));
    stop();

    EXPECT_EQ(p.windows->ops(), (Names{"position duck 1296 704", "show duck", "ignore_mouse duck true", "on_top duck true"}));
    EXPECT_EQ(p.events->payloads("duck:view"),
              (Names{R"({"mode":"chase","mood":"triste","facing":"left","pace":"still","chasing":true,"dragEnabled":false})"}));
    EXPECT_EQ(p.events->names(), (Names{"duck:view", "shell:settings_changed", "shell:refresh_tray"}));
}

TEST_F(SimThread, TimeoutsStepTheDuckWhenTheClockMoves)
{
    start();
    p.sender.send(sim::SetChasing{true});
    frontend_ready.store(true);
    p.sender.send(sim::Wake{});
    ASSERT_TRUE(wait_for_event("duck:view"));
    const auto placed = p.windows->ops().size();
    // Chasing: the next wait is short, and each timeout moves the duck. The
    // clock moves only once the loop waits on its next deadline.
    ASSERT_TRUE(p.clock->wait_for_waiter());
    // One second past the short chase wait, the timeout steps the duck and a second view, now at a
    // slow pace, goes out.
    p.clock->advance(1s);
    ASSERT_TRUE(wait_for_event("duck:view", 2));
    stop();
    EXPECT_GT(p.windows->ops().size(), placed);
    EXPECT_EQ(p.events->payloads("duck:view").back(),
              R"({"mode":"chase","mood":"feliz","facing":"left","pace":"slow","chasing":true,"dragEnabled":false})");
}

TEST_F(SimThread, AShutdownDuringAGrabEndsTheThreadWithoutAReleaseLine)
{
    p.accessibility->set_trusted(true);
    // The duck starts at its default home (1360, 824); facing left, this
    // cursor puts its goal right there, so it grabs at once.
    p.screen->set_cursor(platform::PhysicalPoint{1346, 806});
    start();
    p.sender.send(sim::SetChasing{true});
    p.sender.send(sim::SetDragEnabled{true});
    frontend_ready.store(true);
    ::testing::internal::CaptureStderr();
    // The first Wake places the duck and the second steps it into the grab; the test then waits
    // until the fake pointer has moved.
    p.sender.send(sim::Wake{});
    ASSERT_TRUE(wait_for_event("duck:view"));
    p.sender.send(sim::Wake{});
    ASSERT_TRUE(p.events->wait_until([&](const auto&) { return !p.pointer->moves().empty(); }));
    stop();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    // Shutting down mid-grab puts nothing on stderr and leaves no live pointer controller.
    EXPECT_EQ(errors, "");
    EXPECT_EQ(p.pointer->live_controllers(), 0);
    EXPECT_NE(p.events->payloads("duck:view").back().find(R"("mode":"grab")"), std::string::npos);
}

TEST_F(SimThread, TheThreadEndsWhenEverySenderIsGone)
{
    auto [sender, receiver] = make_sim_channel();
    // A separate channel, so the platform's own receiver is left unused.
    thread = std::thread(run_simulation, p.app, std::move(receiver), Mood::Feliz, p.notifier);
    sender.send(sim::Wake{});
    // Dropping the only sender closes the channel. The queued Wake is handled before ready, so no
    // window op is made and the thread ends on its own.
    sender = SimSender();
    thread.join();
    EXPECT_TRUE(p.windows->ops().empty());
}

TEST(SimThreadSystemClock, RunsOnTheSystemClockWhenThePlatformHasNone)
{
    test::SimPlatform p(test::SimPlatform::ClockKind::System);
    // The platform has no clock role here, yet the thread still steps on Wake and places the duck
    // at its default home.
    std::thread thread(run_simulation, p.app, std::move(*p.receiver), Mood::Feliz, p.notifier);
    frontend_ready.store(true);
    p.sender.send(sim::Wake{});
    ASSERT_TRUE(p.events->wait_until([](const auto& events) { return has(events, "shell:refresh_tray"); }));
    p.sender.send(sim::Shutdown{});
    thread.join();
    EXPECT_EQ(p.windows->ops().at(0), "position duck 1296 704");
}

} // namespace
} // namespace lumbo
