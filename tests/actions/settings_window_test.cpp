#include <thread>

#include "actions/actions_fixture.h"
#include "actions/settings_window.h"

namespace lumbo {
namespace {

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
    EXPECT_TRUE(shell.page_events->events().empty());
}

TEST_F(SettingsWindowTest, OpenWindowComesForwardAndGetsTheSection)
{
    open_settings(shell.app);
    open_settings(shell.app);
    EXPECT_TRUE(shell.page_events->events().empty()) << "no section, no event";

    open_settings(shell.app, std::string("accessibility"));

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
    EXPECT_EQ(ops(), (Strings{"policy Regular", "create settings", "policy Accessory"}));
}

TEST_F(SettingsWindowTest, ClosingResumesTheShortcutsThenDropsTheDockIcon)
{
    shell.state().shortcuts_paused.store(true);
    open_settings(shell.app);

    shell.windows->close("settings");

    EXPECT_FALSE(shell.state().shortcuts_paused.load());
    EXPECT_EQ(shell.shortcuts->registered().size(), 2U);
    EXPECT_EQ(shell.page_events->names(), Strings{"settings:changed"});
    EXPECT_EQ(ops().back(), "policy Accessory");
}

TEST_F(SettingsWindowTest, EveryCycleEndsWithoutTheDockIcon)
{
    for (int cycle = 0; cycle < 3; ++cycle) {
        open_settings(shell.app);
        shell.windows->close("settings");
    }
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
