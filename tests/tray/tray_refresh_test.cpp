/*
 * Tests how the tray is brought in line with the app's state. chase_menu_label builds the chase
 * text from the toggle_chase shortcut and its registration status. refresh_tray rewrites every
 * mark and the chase text on the UI thread, using the config and the published duck view.
 * apply_tray_state writes a given TrayState through stored handles. Most tests install bare check
 * items with install_tray_items rather than a full build, and drain the UI thread before reading
 * any marks.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tray/tray_refresh.h"
#include "tray/app_fixture.h"

namespace lumbo {
namespace {

using testing::AppFixture;

TEST(ChaseMenuLabel, ShowsTheGlyphLabelAndTheWarningWhileUnavailable)
{
    Config config = default_config();
    AppFixture fixture(config);
    EXPECT_EQ(chase_menu_label(fixture.app), "Perseguir o cursor  (⇧⌘D)");

    // A status in the first field, the one for toggleChase, switches the label to its warning
    // form.
    fixture.state->shortcut_status.store(ShortcutStatus{"Combinação inválida.", std::nullopt});
    EXPECT_EQ(chase_menu_label(fixture.app), "Perseguir o cursor  ⚠ (⇧⌘D indisponível)");

    // Only toggleChase's status counts.
    fixture.state->shortcut_status.store(ShortcutStatus{std::nullopt, "x"});
    // A different configured shortcut changes the glyphs shown, and the status in the other field
    // leaves the label without a warning.
    fixture.state->app_config.with_locked([](Config& c) { c.shortcuts.toggle_chase = "Control+Alt+ArrowLeft"; });
    EXPECT_EQ(chase_menu_label(fixture.app), "Perseguir o cursor  (⌃⌥←)");
}

TEST(RefreshTray, DoesNothingBeforeTheTrayExists)
{
    AppFixture fixture;
    // With no handles stored yet, the refresh creates no items.
    refresh_tray(fixture.app);
    fixture.ui_thread->run_until_idle();
    EXPECT_TRUE(fixture.tray->created().empty());
}

TEST(RefreshTray, RewritesEveryMarkFromTheViewAndTheConfigOnTheUiThread)
{
    Config config = default_config();
    config.mood = Mood::Sono;
    config.free_roam = true;
    AppFixture fixture(config);
    fixture.install_tray_items();
    // Sets stale marks on the UI thread, which the refresh must clear.
    fixture.ui_thread->run_and_wait([&] {
        fixture.tray->item("mood:feliz")->set_checked(true);
        fixture.tray->item("drag")->set_checked(true);
    });

    refresh_tray(fixture.app);
    fixture.ui_thread->run_until_idle();

    const auto& tray = *fixture.tray;
    EXPECT_TRUE(tray.item("mood:sono")->checked());
    EXPECT_TRUE(tray.item("roam")->checked());
    EXPECT_FALSE(tray.item("chase")->checked());
    EXPECT_FALSE(tray.item("drag")->checked());
    for (const char* id : {"mood:feliz", "mood:raiva", "mood:triste", "mood:sozinho"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(tray.item(id)->checked());
    }
    EXPECT_EQ(tray.item("chase")->text(), "Perseguir o cursor  (⇧⌘D)");
    // A count of 0 shows that refresh_tray, called from the test thread, made all its writes on
    // the UI thread.
    for (const char* id : {"chase", "roam", "drag", "mood:sono"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(tray.item(id)->changes_off_ui_thread(), 0);
    }

    // The chase and drag marks follow the published view.
    fixture.state->duck_view.with_locked([](DuckView& view) {
        view.chasing = true;
        view.drag_enabled = true;
    });
    fixture.state->app_config.with_locked([](Config& c) { c.mood = Mood::Raiva; });
    // Called on the UI thread itself, the refresh is checked right after run_and_wait, with no
    // draining step.
    fixture.ui_thread->run_and_wait([&] { refresh_tray(fixture.app); });
    EXPECT_TRUE(tray.item("chase")->checked());
    EXPECT_TRUE(tray.item("drag")->checked());
    EXPECT_TRUE(tray.item("mood:raiva")->checked());
    EXPECT_FALSE(tray.item("mood:sono")->checked());
}

TEST(RefreshTray, RefreshesFromManyThreadsEndWithTheLastState)
{
    AppFixture fixture;
    fixture.install_tray_items();
    std::vector<std::thread> threads;
    // Four threads each set 20 moods and refresh. Whatever order the queued refreshes run in, the
    // last refresh after the joins reads Sozinho, and exactly one mood must end up marked.
    for (int index = 0; index < 4; ++index) {
        threads.emplace_back([&, index] {
            for (int round = 0; round < 20; ++round) {
                fixture.state->app_config.with_locked(
                    [&](Config& c) { c.mood = static_cast<Mood>((index + round) % mood_count); });
                refresh_tray(fixture.app);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    fixture.state->app_config.with_locked([](Config& c) { c.mood = Mood::Sozinho; });
    refresh_tray(fixture.app);
    fixture.ui_thread->run_until_idle();

    int marked = 0;
    for (int index = 0; index < mood_count; ++index) {
        marked += fixture.tray->item("mood:" + std::string(mood_name(static_cast<Mood>(index))))->checked();
    }
    EXPECT_EQ(marked, 1);
    EXPECT_TRUE(fixture.tray->item("mood:sozinho")->checked());
    EXPECT_EQ(fixture.tray->item("mood:sozinho")->changes_off_ui_thread(), 0);
}

TEST(ApplyTrayState, ARefusedUpdateLeavesTheOthersToRun)
{
    AppFixture fixture;
    const TrayHandles handles = fixture.install_tray_items();
    auto& tray = *fixture.tray;
    // The chase item refuses changes, so its text stays empty, yet the roam, drag and mood writes
    // that follow still take effect.
    tray.item("chase")->refuse_changes(true);
    apply_tray_state(handles, TrayState{"texto", true, true, true, Mood::Triste});
    EXPECT_EQ(tray.item("chase")->text(), "");
    EXPECT_TRUE(tray.item("roam")->checked());
    EXPECT_TRUE(tray.item("drag")->checked());
    EXPECT_TRUE(tray.item("mood:triste")->checked());
}

} // namespace
} // namespace lumbo
