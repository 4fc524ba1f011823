/*
 * Runs HoldWatcher on a fake UI thread, window host, input sampler and clock, and reads what it
 * sends from the receiving end of a sim channel. The fixture builds an App from those roles,
 * installs an AppState holding the sending end, and adds a window labelled duck. Tests then set
 * the sampler and call poll directly, or run watch_hold_until on its own thread. They check that
 * window switches come before messages, that polling is inert until the duck is placed, that a
 * missing window counts as switched, and the wait between polls.
 */
#include <chrono>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "fake/fake_clock.h"
#include "fake/fake_input_sampler.h"
#include "fake/fake_ui_thread.h"
#include "fake/fake_windows.h"
#include "hold/hold_watcher.h"
#include "model/app_state.h"
#include "model/config.h"

namespace lumbo {
namespace {

using namespace std::chrono_literals;
using Names = std::vector<std::string>;

// The watcher's roles as fakes, with an AppState whose channel the test
// reads. The duck's feet at (500, 600) once placed.
class HoldFixture : public ::testing::Test {
protected:
    HoldFixture()
    {
        platform::Platform roles;
        roles.ui_thread = ui_thread;
        roles.windows = windows;
        roles.input_sampler = sampler;
        roles.clock = clock;
        app = std::make_shared<App>(std::move(roles));
        // The sender goes into the AppState for the watcher to use; the receiver stays with the
        // test.
        auto [sender, receiver_end] = make_sim_channel();
        receiver.emplace(std::move(receiver_end));
        app->set_state(std::make_shared<AppState>(sender, default_config()));
        windows->add_window("duck");
    }

    // placed is true with the feet at (500, 600) and scale 1, the same box as in the decision
    // tests.
    void place_duck() { app->state()->duck_position.store({500.0F, 600.0F, 1.0F, true}); }

    // What reached the simulation since the last call.
    Names received()
    {
        Names names;
        // Drains without waiting and reduces each queued message to its kind.
        while (auto message = receiver->try_receive()) {
            names.push_back(std::holds_alternative<sim::StartHold>(*message) ? "StartHold" :
                            std::holds_alternative<sim::EndHold>(*message)   ? "EndHold" :
                                                                               "other");
        }
        return names;
    }

    std::shared_ptr<fake::FakeUiThread> ui_thread = std::make_shared<fake::FakeUiThread>();
    std::shared_ptr<fake::FakeWindowHost> windows = std::make_shared<fake::FakeWindowHost>(ui_thread);
    std::shared_ptr<fake::FakeInputSampler> sampler = std::make_shared<fake::FakeInputSampler>();
    std::shared_ptr<fake::FakeClock> clock = std::make_shared<fake::FakeClock>();
    AppHandle app;
    std::optional<SimReceiver> receiver;
};

TEST_F(HoldFixture, APollSwitchesTheWindowBeforeItSendsTheMessage)
{
    place_duck();
    // What had reached the simulation when each switch was asked for.
    Names before_switch;
    // Every window op drains the channel first; anything found there would mean a message went out
    // before the switch that should precede it.
    windows->observe_ops([&](const std::string&) {
        for (const auto& name : received()) {
            before_switch.push_back(name);
        }
    });
    HoldWatcher watcher(app);
    sampler->set(true, false, 500.0F, 560.0F);
    watcher.poll();
    // Hovering with Control makes the window take mouse events (ignore false) and sends nothing.
    EXPECT_EQ(windows->ops(), (Names{"ignore_mouse duck false"}));
    EXPECT_TRUE(received().empty());

    sampler->set(true, true, 505.0F, 565.0F);
    watcher.poll();
    // Read straight from the receiver to check that the hold starts at the sampled cursor point.
    const auto start = receiver->try_receive();
    ASSERT_TRUE(start && std::holds_alternative<sim::StartHold>(*start));
    EXPECT_EQ(std::get<sim::StartHold>(*start).at, (Point{505.0F, 565.0F}));
    // Carrying, the window keeps taking mouse events: nothing asked again.
    EXPECT_EQ(windows->ops().size(), 1U);

    // Released far away without Control: the window is made click-through,
    // then EndHold goes out.
    sampler->set(false, false, 1500.0F, 100.0F);
    // This release both leaves the box and ends the carry, so one poll gives the switch and then
    // EndHold.
    watcher.poll();
    EXPECT_EQ(windows->ops(), (Names{"ignore_mouse duck false", "ignore_mouse duck true"}));
    EXPECT_EQ(received(), (Names{"EndHold"}));
    EXPECT_TRUE(before_switch.empty());
}

TEST_F(HoldFixture, NothingIsReadOrSwitchedBeforeTheDuckIsPlaced)
{
    HoldWatcher watcher(app);
    sampler->set(true, true, 500.0F, 560.0F);
    watcher.poll();
    // The sampler is not even read while the duck is unplaced, so its sample count stays at zero.
    EXPECT_EQ(sampler->samples(), 0);
    EXPECT_TRUE(windows->ops().empty());
    EXPECT_TRUE(received().empty());
}

TEST_F(HoldFixture, AMissingWindowCountsAsSwitched)
{
    // Removes the window and clears the destroyed entry from the log before the watcher starts.
    windows->close("duck");
    windows->clear_ops();
    place_duck();
    HoldWatcher watcher(app);
    sampler->set(true, false, 500.0F, 560.0F);
    watcher.poll();
    // The switch is marked applied although no window received it, so the re-added window is not
    // switched while the hover state stays the same.
    EXPECT_TRUE(watcher.state().last_applied);
    windows->add_window("duck");
    watcher.poll();
    EXPECT_TRUE(windows->ops().empty());
}

TEST_F(HoldFixture, TheWatcherThreadCarriesTheDuckAndStopsWhenAsked)
{
    place_duck();
    // The jthread passes its stop token, and watch_hold_until polls until a stop is requested.
    std::jthread thread([this](std::stop_token stop) { watch_hold_until(app, stop); });
    // One deadline bounds every wait, so a stuck watcher fails the test instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + 20s;

    sampler->set(true, false, 500.0F, 560.0F);
    // Spins until the first poll has switched the window, so the press lands on a later poll.
    while (windows->ops().empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    sampler->set(true, true, 500.0F, 560.0F);
    const auto start = receiver->receive_until(deadline);
    ASSERT_TRUE(start && std::holds_alternative<sim::StartHold>(*start));
    sampler->set(false, false, 0.0F, 0.0F);
    const auto end = receiver->receive_until(deadline);
    ASSERT_TRUE(end && std::holds_alternative<sim::EndHold>(*end));

    // join returns only once the loop has seen the stop request and returned.
    thread.request_stop();
    thread.join();
    EXPECT_EQ(windows->ops(), (Names{"ignore_mouse duck false", "ignore_mouse duck true"}));
    // Every wait between polls asks for 25 ms.
    for (const auto sleep : clock->sleeps()) {
        ASSERT_EQ(sleep, 25ms);
    }
}

} // namespace
} // namespace lumbo
