/*
 * Runs the set-up hook through the fake shell with a CoreStandIn in place of the duck core, then
 * reads back what each fake recorded: window operations, shortcuts, tray marks, the core's thread
 * names and the commands queued on its channel, pending timers and the settings file. Nothing
 * fires by itself: each test calls run_setup first, then fires timers or sends run events by hand.
 * Setup leaves a 3000 ms timer that marks the frontend ready and wakes the simulation, plus a 1500
 * ms timer that opens the settings window only while the saved config lacks first_run_done.
 */
#include <algorithm>
#include <chrono>

#include "lib/setup_fixture.h"
#include "tray/tray_menu.h"

namespace lumbo {
namespace {

using Strings = std::vector<std::string>;
using std::chrono::milliseconds;

class SetupTest : public ::testing::Test {
protected:
    // frontend_ready is process-wide, so each test starts it false; otherwise a ready timer fired
    // in an earlier test would leave it true.
    void SetUp() override { frontend_ready.store(false); }

    // A missing settings file fails the test but still returns the defaults, so the remaining
    // checks run; text that does not parse also yields the defaults.
    Config saved_config()
    {
        const auto text = shell.settings_text();
        if (!text) {
            ADD_FAILURE() << "no settings file";
            return default_config();
        }
        return config_from_json_text(*text).value_or(default_config());
    }

    // Written before run_setup, so the set-up hook loads this config instead of the defaults.
    void save_settings(const Config& config) { shell.config_dir.write_settings(config_to_pretty_json(config)); }

    fake::FakeShell shell;
    test::CoreStandIn core;
};

TEST_F(SetupTest, BringsEveryPartUpInOrder)
{
    Config config = default_config();
    config.mood = Mood::Sono;
    config.free_roam = true;
    config.first_run_done = true;
    save_settings(config);

    ASSERT_TRUE(test::run_setup(shell, core.parts()).has_value());

    // The activation policy is the first window operation, set before any window exists.
    EXPECT_EQ(shell.windows->ops().front(), "policy Accessory");
    ASSERT_NE(shell.app->state(), nullptr);
    EXPECT_EQ(shell.state().app_config.copy().mood, Mood::Sono);
    EXPECT_EQ(shell.shortcuts->registered().size(), 2U);
    ASSERT_TRUE(shell.tray->icon().has_value());
    EXPECT_TRUE(shell.tray->item("mood:sono")->checked());
    EXPECT_TRUE(shell.tray->item("roam")->checked());
    EXPECT_FALSE(shell.tray->item("chase")->checked());

    Strings thread_names = core.wait_for_threads();
    std::sort(thread_names.begin(), thread_names.end());
    EXPECT_EQ(thread_names, (Strings{"lumbo-hold", "lumbo-sim"}));
    EXPECT_EQ(core.mood(), Mood::Sono);
    // free_roam is on and no home is saved, so the roam flag is the only command; compare
    // SavedHomeFollowsFreeRoam, where a home adds a second one.
    EXPECT_EQ(core.sent(), Strings{"SetFreeRoam true"});
    // first_run_done is true, so only the 3000 ms ready timer is pending and no 1500 ms settings
    // timer.
    EXPECT_EQ(shell.timers->pending(), std::vector<milliseconds>{milliseconds(3000)});
}

TEST_F(SetupTest, SavedHomeFollowsFreeRoam)
{
    Config config = default_config();
    config.home = Point{300, 400};
    save_settings(config);

    ASSERT_TRUE(test::run_setup(shell, core.parts()).has_value());

    // The home follows the roam flag and is written with six decimals: Point{300, 400} becomes
    // "300.000000,400.000000".
    EXPECT_EQ(core.sent(), (Strings{"SetFreeRoam false", "SetHome 300.000000,400.000000"}));
}

TEST_F(SetupTest, FirstLaunchOpensTheSettingsOnceAndRemembers)
{
    ASSERT_TRUE(test::run_setup(shell, core.parts()).has_value());
    EXPECT_EQ(shell.timers->pending(), (std::vector<milliseconds>{milliseconds(1500), milliseconds(3000)}));

    // fire returns how many timers it ran; exactly one was due at 1500 ms.
    EXPECT_EQ(shell.timers->fire(milliseconds(1500)), 1);

    ASSERT_EQ(shell.windows->created().size(), 1U);
    EXPECT_EQ(shell.windows->created()[0]->options().page, "settings.html");
    EXPECT_TRUE(saved_config().first_run_done);

    // A fresh shell seeded with the first launch's saved settings stands for the next launch; only
    // the ready timer is left for it.
    fake::FakeShell next_launch;
    next_launch.config_dir.write_settings(*shell.settings_text());
    test::CoreStandIn next_core;
    ASSERT_TRUE(test::run_setup(next_launch, next_core.parts()).has_value());
    EXPECT_EQ(next_launch.timers->pending(), std::vector<milliseconds>{milliseconds(3000)});
}

TEST_F(SetupTest, FirstRunIsRememberedEvenWhenTheWindowIsRefused)
{
    shell.windows->refuse_creation("sem janelas");
    ASSERT_TRUE(test::run_setup(shell, core.parts()).has_value());

    ::testing::internal::CaptureStderr();
    // Stderr is captured and dropped around the fire, keeping any report of the refused window out
    // of the test output.
    shell.timers->fire(milliseconds(1500));
    (void)::testing::internal::GetCapturedStderr();

    EXPECT_TRUE(saved_config().first_run_done);
}

TEST_F(SetupTest, QuittingBeforeTheFirstRunTimerLeavesItForNextTime)
{
    ASSERT_TRUE(test::run_setup(shell, core.parts()).has_value());

    handle_tray_menu(shell.app, "quit");
    on_run_event(shell.app, platform::RunEvent::Exit);

    const auto text = shell.settings_text();
    // Quitting first may leave no settings file at all; if one was written, it must still say the
    // first run is not done.
    EXPECT_TRUE(!text || !saved_config().first_run_done);
}

TEST_F(SetupTest, ReadyTimerLetsTheSimulationStart)
{
    ASSERT_TRUE(test::run_setup(shell, core.parts()).has_value());
    // Draining here also waits for both core threads, so the later check sees only what the ready
    // timer sends.
    EXPECT_FALSE(frontend_ready.load());
    (void)core.sent();

    EXPECT_EQ(shell.timers->fire(milliseconds(3000)), 1);

    EXPECT_TRUE(frontend_ready.load());
    EXPECT_EQ(core.sent(), Strings{"Wake"});
}

TEST_F(SetupTest, UndecodableTrayIconFailsBeforeTheCoreStarts)
{
    // Four bytes without the PNG signature, which the tray cannot decode.
    const std::array<std::uint8_t, 4> garbage = {1, 2, 3, 4};

    const auto result = test::run_setup(shell, core.parts(garbage));

    EXPECT_FALSE(result.has_value());
    EXPECT_FALSE(core.started());
    // No timers pending shows that setup stopped before scheduling anything.
    EXPECT_TRUE(shell.timers->pending().empty());
}

TEST_F(SetupTest, TrayQuitAndTheExitHookSendShutdownTwiceInAll)
{
    ASSERT_TRUE(test::run_setup(shell, core.parts()).has_value());
    (void)core.sent();

    handle_tray_menu(shell.app, "quit");
    EXPECT_TRUE(shell.ui_thread->exited());
    EXPECT_EQ(shell.ui_thread->exit_status(), 0);
    // None of these events sends anything: the two Shutdowns come from the tray's quit and the
    // Exit event.
    for (auto event : {platform::RunEvent::Ready, platform::RunEvent::ExitRequested, platform::RunEvent::Other}) {
        on_run_event(shell.app, event);
    }
    on_run_event(shell.app, platform::RunEvent::Exit);

    EXPECT_EQ(core.sent(), (Strings{"Shutdown", "Shutdown"}));
    // Exactly one 100 ms sleep is recorded on the fake clock across the whole shutdown.
    EXPECT_EQ(shell.clock->sleeps(), std::vector<std::chrono::nanoseconds>{milliseconds(100)});
}

TEST_F(SetupTest, ExitBeforeSetupSendsNothingAndDoesNotFail)
{
    on_run_event(shell.app, platform::RunEvent::Exit);
    // With no state created by setup, the exit hook has nothing to shut down and leaves the state
    // null.
    EXPECT_EQ(shell.app->state(), nullptr);
}

} // namespace
} // namespace lumbo
