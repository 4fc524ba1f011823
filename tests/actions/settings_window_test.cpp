/*
 * Tests the settings window's lifecycle through the fake shell. The dock policy switches to
 * Regular before the window is created and back to Accessory once the window is gone. Also
 * covered: an open window brought forward with an optional section, the line printed when a window
 * is refused, and paused shortcuts resumed on close. Window operations are posted to the UI
 * thread, so ops() runs it until idle before reading the log.
 */
#include <chrono>
#include <future>
#include <memory>
#include <set>
#include <thread>

#include "actions/actions_fixture.h"
#include "actions/settings_window.h"
#include "shortcuts/registration.h"

namespace lumbo {
namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

class SettingsWindowTest : public test::ActionsTest {
protected:
    Strings ops()
    {
        shell.ui_thread->run_until_idle();
        return shell.windows->ops();
    }
};

TEST_F(SettingsWindowTest, FirstOpeningRequestsTheDockIconThenTheWindow)
{
    open_settings(shell.app);

    EXPECT_EQ(ops(), (Strings{"policy Regular", "create settings"}));
    const auto windows = shell.windows->created();
    ASSERT_EQ(windows.size(), 1U);
    const auto& options = windows[0]->options();
    EXPECT_EQ(options.label, "settings");
    EXPECT_EQ(options.page, "settings.html");
    EXPECT_EQ(options.title, "Lumbo — Configurações");
    EXPECT_EQ(options.width, 460);
    EXPECT_EQ(options.height, 720);
    EXPECT_FALSE(options.resizable);
    EXPECT_TRUE(options.centered);
    EXPECT_TRUE(options.focused);
    // Opening without a section sends no page event.
    EXPECT_TRUE(shell.page_events->events().empty());
}

TEST_F(SettingsWindowTest, OpenWindowComesForwardAndGetsTheSection)
{
    open_settings(shell.app);
    open_settings(shell.app);
    EXPECT_TRUE(shell.page_events->events().empty()) << "no section, no event";

    open_settings(shell.app, std::string("accessibility"));

    // Each later opening shows, unminimizes and focuses the same window instead of creating
    // another; only the third, which has a section, adds settings:goto.
    EXPECT_EQ(ops(), (Strings{"policy Regular", "create settings", "show settings", "unminimize settings",
                              "focus settings", "show settings", "unminimize settings", "focus settings"}));
    EXPECT_EQ(shell.page_events->events(),
              (std::vector<fake::RecordedEvent>{{"settings:goto", "\"accessibility\""}}));
}

TEST_F(SettingsWindowTest, RefusedWindowPrintsOneLineAndDropsTheDockIcon)
{
    shell.windows->refuse_creation("sem janelas");

    ::testing::internal::CaptureStderr();
    open_settings(shell.app);
    const std::string printed = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(printed, "[lumbo] não consegui abrir as configurações: sem janelas\n");
    // After the refused creation, the policy goes back to Accessory, so no dock icon is left
    // without a window.
    EXPECT_EQ(ops(), (Strings{"policy Regular", "create settings", "policy Accessory"}));
}

TEST_F(SettingsWindowTest, ClosingResumesTheShortcutsThenDropsTheDockIcon)
{
    shell.state().shortcuts_paused.store(true);
    open_settings(shell.app);

    shell.windows->close("settings");

    EXPECT_FALSE(shell.state().shortcuts_paused.load());
    // Both shortcuts are registered again once closing resumes them, and the settings page is told
    // of the change.
    EXPECT_EQ(shell.shortcuts->registered().size(), 2U);
    EXPECT_EQ(shell.page_events->names(), Strings{"settings:changed"});
    EXPECT_EQ(ops().back(), "policy Accessory");
}

TEST_F(SettingsWindowTest, ClosingWhileAPauseIsUnderWayLeavesTheShortcutsInForce)
{
    register_shortcuts_from_config(shell.app);
    open_settings(shell.app);
    // The recorder's pause on a worker, stopped just before it unregisters.
    shell.shortcuts->hold_next("unregister all");
    std::thread worker([&] { set_shortcuts_paused(shell.app, true); });
    // The close must not start before the worker has reached the held step, or it would run before
    // the pause had begun.
    EXPECT_TRUE(shell.shortcuts->wait_until_held(10s));

    // The user closes the window meanwhile; the UI thread waits for no worker.
    auto closed = std::make_shared<std::promise<void>>();
    auto close_done = closed->get_future();
    // The close runs on the UI thread, as a user's would; the promise lets the test see whether it
    // finished while the worker was still held.
    shell.ui_thread->post([this, closed] {
        shell.windows->close("settings");
        closed->set_value();
    });
    EXPECT_EQ(close_done.wait_for(10s), std::future_status::ready) << "the close waited for the worker";
    // Only now may the worker unregister and finish.
    shell.shortcuts->release_held();
    worker.join();

    // Paused, then resumed: what is registered matches the flag.
    EXPECT_FALSE(shell.state().shortcuts_paused.load());
    const auto slots = shell.state().registered_shortcuts.copy();
    ASSERT_TRUE(slots.toggle_chase && slots.cycle_mood);
    // The fake's registered set must equal both slots' ids exactly: none missing after the held
    // unregister and none extra.
    EXPECT_EQ(shell.shortcuts->registered(), (std::set{slots.toggle_chase->id, slots.cycle_mood->id}));
}

TEST_F(SettingsWindowTest, EveryCycleEndsWithoutTheDockIcon)
{
    for (int cycle = 0; cycle < 3; ++cycle) {
        open_settings(shell.app);
        shell.windows->close("settings");
    }
    // Each of the three cycles must produce the same four operations, so no policy change is
    // skipped or repeated across reopenings.
    const Strings expected_cycle = {"policy Regular", "create settings", "destroyed settings", "policy Accessory"};
    Strings expected;
    for (int cycle = 0; cycle < 3; ++cycle) {
        expected.insert(expected.end(), expected_cycle.begin(), expected_cycle.end());
    }
    EXPECT_EQ(ops(), expected);
}

TEST_F(SettingsWindowTest, SimultaneousOpeningsLeaveTheDockIconWithTheWindow)
{
    ::testing::internal::CaptureStderr();
    std::thread first([&] { open_settings(shell.app); });
    // Two threads open at once, one with a section; exactly one window is created, the policy
    // never drops to Accessory, and nothing is printed.
    std::thread second([&] { open_settings(shell.app, std::string("accessibility")); });
    first.join();
    second.join();
    const std::string printed = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(printed, "");
    EXPECT_EQ(shell.windows->created().size(), 1U);
    const Strings all = ops();
    EXPECT_EQ(std::count(all.begin(), all.end(), "create settings"), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), "policy Accessory"), 0);
    EXPECT_EQ(all.front(), "policy Regular");
}

TEST(SettingsWindowDeathTest, OpeningOnTheUiThreadIsAProgrammerError)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style runs the death statement in a freshly started process, as googletest
    // advises when threads exist; opening from a job on the UI thread must end that process with
    // this message.
    EXPECT_DEATH(
        {
            fake::FakeShell shell;
            shell.install_state();
            shell.ui_thread->run_and_wait([&] { open_settings(shell.app); });
        },
        "the settings window is opened off the UI thread");
}

} // namespace
} // namespace lumbo
