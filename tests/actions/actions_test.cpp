/*
 * Tests the actions reached from the tray menu and from shortcut presses through the fake shell:
 * the saved Config, the commands sent to the simulation, the page events and the tray marks. The
 * expectations read shell.sent() as the commands since its previous call. checked() runs the fake
 * UI thread until idle so that posted refreshes have landed. The shortcut tests run the action on
 * another thread and wait for its command.
 */
#include <chrono>

#include "actions/actions.h"
#include "actions/actions_fixture.h"
#include "actions/notifications.h"

namespace lumbo {
namespace {

using Strings = std::vector<std::string>;

class SharedActionsTest : public test::ActionsTest {};

TEST_F(SharedActionsTest, MoodIsSavedSentAnnouncedAndMarked)
{
    set_mood_action(shell.app, Mood::Raiva);

    // The file, the SetMood command and settings:changed are all in place when set_mood_action
    // returns; only the mark waits for the UI thread.
    EXPECT_EQ(saved_config().mood, Mood::Raiva);
    EXPECT_EQ(shell.sent(), Strings{"SetMood raiva"});
    EXPECT_EQ(shell.page_events->names(), Strings{"settings:changed"});
    EXPECT_TRUE(checked("mood:raiva"));
    EXPECT_FALSE(checked("mood:feliz"));
}

TEST_F(SharedActionsTest, SameMoodStillDoesEverything)
{
    // Feliz is the default mood, so this picks the current one again; the file is still written
    // and the command still sent.
    set_mood_action(shell.app, Mood::Feliz);

    EXPECT_TRUE(shell.settings_text().has_value());
    EXPECT_EQ(shell.sent(), Strings{"SetMood feliz"});
    EXPECT_EQ(shell.page_events->names(), Strings{"settings:changed"});
    EXPECT_TRUE(checked("mood:feliz"));
}

TEST_F(SharedActionsTest, CycleStepsAndWraps)
{
    // The last case shows the wrap: Sono, the final mood, steps back to Feliz.
    const std::vector<std::pair<Mood, Mood>> cases = {
        {Mood::Feliz, Mood::Raiva}, {Mood::Raiva, Mood::Triste}, {Mood::Sozinho, Mood::Sono}, {Mood::Sono, Mood::Feliz}};
    for (const auto& [from, to] : cases) {
        SCOPED_TRACE(std::string(mood_name(from)));
        shell.state().app_config.with_locked([from = from](Config& config) { config.mood = from; });
        cycle_mood(shell.app);
        EXPECT_EQ(saved_config().mood, to);
        EXPECT_EQ(shell.sent(), Strings{"SetMood " + std::string(mood_name(to))});
    }
}

TEST_F(SharedActionsTest, ChaseAsksForTheOppositeOfThePublishedView)
{
    // The published view still says not chasing after each call, so both calls ask for true;
    // toggle_chase does not change the view itself.
    toggle_chase(shell.app);
    toggle_chase(shell.app);
    EXPECT_EQ(shell.sent(), (Strings{"SetChasing true", "SetChasing true"}));

    shell.state().duck_view.with_locked([](DuckView& view) { view.chasing = true; });
    toggle_chase_thread(shell.app);
    EXPECT_EQ(shell.sent(), Strings{"SetChasing false"});

    // The simulation's publication announces it; nothing here does.
    EXPECT_TRUE(shell.page_events->events().empty());
    // Chasing is not written to the settings file.
    EXPECT_FALSE(shell.settings_text().has_value());
}

TEST_F(SharedActionsTest, FreeRoamIsSavedSentAnnouncedAndMarked)
{
    set_free_roam_action(shell.app, true);

    EXPECT_TRUE(saved_config().free_roam);
    EXPECT_EQ(shell.sent(), Strings{"SetFreeRoam true"});
    EXPECT_EQ(shell.page_events->names(), Strings{"settings:changed"});
    EXPECT_TRUE(checked("roam"));
}

TEST_F(SharedActionsTest, AllowedDragRequestsOnlySend)
{
    auto off = set_drag_enabled_action(shell.app, false);
    ASSERT_TRUE(off.has_value());
    EXPECT_FALSE(*off);
    EXPECT_EQ(shell.accessibility->checks(), 0) << "turning dragging off never asks for trust";

    // Turning dragging on goes through only once the fake reports the accessibility trust.
    shell.accessibility->set_trusted(true);
    auto on = set_drag_enabled_action(shell.app, true);
    ASSERT_TRUE(on.has_value());
    EXPECT_TRUE(*on);

    EXPECT_EQ(shell.sent(), (Strings{"SetDragEnabled false", "SetDragEnabled true"}));
    EXPECT_TRUE(shell.page_events->events().empty());
    EXPECT_FALSE(shell.settings_text().has_value());
    EXPECT_TRUE(shell.windows->created().empty());
}

TEST_F(SharedActionsTest, RefusedDragWithoutAWindowOpensOneAtTheSection)
{
    // The fake starts untrusted, so turning dragging on is refused.
    auto refused = set_drag_enabled_action(shell.app, true);

    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(drag_error_to_json(refused.error()),
              "{\"kind\":\"accessibilityRequired\",\"message\":\"Para mexer no mouse de verdade, o Lumbo precisa da "
              "permissão de Acessibilidade.\"}");
    // The first refusal records that the permission was explained and opens the window at the
    // accessibility section.
    EXPECT_TRUE(saved_config().accessibility_explained);
    const auto windows = shell.windows->created();
    ASSERT_EQ(windows.size(), 1U);
    EXPECT_EQ(windows[0]->options().page, "settings.html?section=accessibility");
    EXPECT_EQ(shell.page_events->events(),
              (std::vector<fake::RecordedEvent>{{"accessibility:changed", "{\"required\":true,\"trusted\":false}"}}));
    EXPECT_TRUE(shell.sent().empty());
    // A refused request leaves the drag mark off.
    EXPECT_FALSE(checked("drag"));
}

TEST_F(SharedActionsTest, RefusedDragWithAnOpenWindowSendsItToTheSection)
{
    shell.state().app_config.with_locked([](Config& config) { config.accessibility_explained = true; });
    platform::WindowOptions open_window;
    open_window.label = "settings";
    ASSERT_TRUE(shell.windows->create(open_window).has_value());

    auto refused = set_drag_enabled_action(shell.app, true);

    ASSERT_FALSE(refused.has_value());
    EXPECT_FALSE(shell.settings_text().has_value()) << "already explained: nothing to save";
    EXPECT_EQ(shell.windows->created().size(), 1U);
    // With a window already open, no second one is created; the page is sent to the section first,
    // then told that trust is required.
    EXPECT_EQ(shell.page_events->events(),
              (std::vector<fake::RecordedEvent>{{"settings:goto", "\"accessibility\""},
                                                {"accessibility:changed", "{\"required\":true,\"trusted\":false}"}}));
    EXPECT_TRUE(shell.sent().empty());
}

// Waits for the next message to the simulation from a press's thread.
std::string next_sent(fake::FakeShell& shell)
{
    // A bounded wait: on timeout the test fails on the text "nothing" instead of hanging.
    auto command = shell.sim_receiver->receive_until(std::chrono::steady_clock::now() + std::chrono::seconds(20));
    return command ? fake::sim_command_text(*command) : "nothing";
}

TEST_F(SharedActionsTest, PressesStartTheirAction)
{
    const auto chase = ParsedShortcut::of(1, 10);
    const auto mood = ParsedShortcut::of(1, 11);
    shell.state().registered_shortcuts.store({chase, mood});

    // A release starts nothing, so the first command to arrive comes from the press.
    on_shortcut(shell.app, chase.id, platform::ShortcutState::Released);
    on_shortcut(shell.app, chase.id, platform::ShortcutState::Pressed);
    EXPECT_EQ(next_sent(shell), "SetChasing true");

    on_shortcut(shell.app, mood.id, platform::ShortcutState::Pressed);
    // The mood press cycles from the default Feliz to Raiva; its settings:changed event comes from
    // the worker thread, hence the wait.
    EXPECT_EQ(next_sent(shell), "SetMood raiva");
    EXPECT_TRUE(shell.page_events->wait_until([](const auto& entries) { return !entries.empty(); }));
}

TEST_F(SharedActionsTest, TogglePressWinsWhenBothSlotsHoldTheCombination)
{
    const auto same = ParsedShortcut::of(1, 10);
    shell.state().registered_shortcuts.store({same, same});
    const auto other = ParsedShortcut::of(2, 10);

    // other matches neither slot, and the first command to arrive is the chase one even though
    // both slots hold same.
    on_shortcut(shell.app, other.id, platform::ShortcutState::Pressed);
    on_shortcut(shell.app, same.id, platform::ShortcutState::Pressed);

    EXPECT_EQ(next_sent(shell), "SetChasing true");
}

TEST_F(SharedActionsTest, QuitStopsTheSimulationThenTheLoop)
{
    quit_app(shell.app);

    EXPECT_EQ(shell.sent(), Strings{"Shutdown"});
    // One 100 ms sleep comes between sending Shutdown and ending the loop, which exits with status
    // 0.
    EXPECT_EQ(shell.clock->sleeps(), std::vector<std::chrono::nanoseconds>{std::chrono::milliseconds(100)});
    EXPECT_TRUE(shell.ui_thread->exited());
    EXPECT_EQ(shell.ui_thread->exit_status(), 0);
}

} // namespace
} // namespace lumbo
