/*
 * Tests what the notification helpers send to the page: the settings view, the look event, the
 * accessibility event and how delivery failures are handled. The settings view combines the
 * Config, the published duck view, the shortcut status and pause, and the accessibility trust.
 * Each test installs an AppState in a fresh fake shell and reads back the events the fake
 * recorded.
 */
#include <gtest/gtest.h>

#include "actions/notifications.h"
#include "fake/fake_platform.h"

namespace lumbo {
namespace {

using fake::RecordedEvent;

class NotificationsTest : public ::testing::Test {
protected:
    fake::FakeShell shell;
};

TEST_F(NotificationsTest, SettingsViewGathersEverySource)
{
    Config config = default_config();
    config.mood = Mood::Sono;
    config.shortcuts = {"Alt+K", "Alt+L"};
    config.color = "azul";
    config.accessories = {"coroa"};
    AppState& state = shell.install_state(config);
    state.duck_view.with_locked([](DuckView& view) { view.drag_enabled = true; });
    // The first slot has no status and the second has one, so the payload shows toggleChase null
    // and cycleMood "ocupado".
    state.shortcut_status.store({std::nullopt, "ocupado"});
    state.shortcuts_paused.store(true);
    shell.accessibility->set_trusted(true);

    emit_settings_changed(shell.app);

    const auto events = shell.page_events->events();
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(events[0].name, "settings:changed");
    // dragEnabled comes from the duck view, not the Config; defaults holds the default shortcuts,
    // while config.shortcuts holds the ones set above.
    EXPECT_EQ(events[0].payload,
              "{\"config\":{\"version\":1,\"mood\":\"sono\",\"shortcuts\":{\"toggleChase\":\"Alt+K\",\"cycleMood\":"
              "\"Alt+L\"},\"accessibilityExplained\":false,\"firstRunDone\":false,\"color\":\"azul\",\"accessories\":"
              "[\"coroa\"],\"freeRoam\":false,\"home\":null},\"dragEnabled\":true,\"shortcutStatus\":{\"toggleChase\":"
              "null,\"cycleMood\":\"ocupado\"},\"shortcutsPaused\":true,\"platform\":\"macos\",\"accessibility\":{"
              "\"required\":true,\"trusted\":true},\"defaults\":{\"toggleChase\":\"CommandOrControl+Shift+D\","
              "\"cycleMood\":\"CommandOrControl+Shift+M\"}}");
}

TEST_F(NotificationsTest, SettingsViewAsksForTrustEachTime)
{
    shell.install_state();
    // Trust is read again on each build: the view follows set_trusted without a new state being
    // installed.
    EXPECT_FALSE(build_settings_view(shell.app).accessibility.trusted);
    shell.accessibility->set_trusted(true);
    const SettingsView view = build_settings_view(shell.app);
    EXPECT_TRUE(view.accessibility.trusted);
    EXPECT_TRUE(view.accessibility.required);
}

TEST_F(NotificationsTest, ViewsBeforeTheFirstPublication)
{
    Config config = default_config();
    config.mood = Mood::Triste;
    config.color = "rosa";
    config.accessories = {"laco", "flor"};
    shell.install_state(config);

    // With no publication yet, the view is the initial one for the Config's mood, and the look is
    // the Config's colour and accessories.
    EXPECT_EQ(current_view(shell.app), initial_duck_view(Mood::Triste));
    EXPECT_EQ(current_look(shell.app), (Look{"rosa", {"laco", "flor"}}));
}

TEST_F(NotificationsTest, LookChangeAnnouncesTheLookThenTheSettings)
{
    Config config = default_config();
    config.color = "verde";
    shell.install_state(config);

    emit_look_changed(shell.app);

    const auto entries = shell.page_events->events();
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[0], (RecordedEvent{"duck:look", "{\"color\":\"verde\",\"accessories\":[]}"}));
    EXPECT_EQ(entries[1].name, "settings:changed");
}

TEST_F(NotificationsTest, SettingsFollowEvenWhenTheLookIsNotDelivered)
{
    shell.install_state();
    shell.page_events->fail_event("duck:look");

    emit_look_changed(shell.app);

    // A failed duck:look is not recorded, yet settings:changed is still sent after it.
    EXPECT_EQ(shell.page_events->names(), std::vector<std::string>{"settings:changed"});
}

TEST_F(NotificationsTest, AccessibilityChangeCarriesTheGivenTrust)
{
    shell.install_state();
    shell.accessibility->set_trusted(true);

    // The payload carries the trust passed in (false), not the trust the fake reports (true); the
    // return value says whether delivery succeeded.
    EXPECT_TRUE(emit_accessibility_changed(shell.app, false));
    shell.page_events->fail_event("accessibility:changed");
    EXPECT_FALSE(emit_accessibility_changed(shell.app, true));

    const auto entries = shell.page_events->events();
    // The failed second event is not recorded, which leaves only the first.
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0], (RecordedEvent{"accessibility:changed",
                                       "{\"required\":true,\"trusted\":false}"}));
}

} // namespace
} // namespace lumbo
