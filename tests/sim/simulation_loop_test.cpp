/*
 * Drives a SimulationLoop step by step on the test thread over SimPlatform's fakes. Each test
 * checks what a step does to the duck window, the page events, the shared AppState, the pointer
 * and the diagnostic log. Tests set the duck's SimState directly through sim_state_for_test and
 * advance the fake clock to cross the loop's intervals: the monitor cache, trust reads and the
 * grab failsafe. They read tick_length for the loop's next wait. pass applies a batch from a
 * receiver and then steps, while apply_batch and step can also be called on their own. Nothing
 * acts until frontend_ready is set.
 */
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sim/sim_fixture.h"

namespace lumbo {
namespace {

using namespace std::chrono_literals;
using Names = std::vector<std::string>;

// Error text that the fake pointer factory is told to fail with; the log line is expected to carry
// it word for word.
constexpr const char* no_permission = "the application does not have the permission to simulate input";

// One loop over the fake platform, driven pass by pass on the test's thread.
class SimLoop : public ::testing::Test {
protected:
    // Members are built in declaration order, so p and log exist before the loop takes the app,
    // notifier and sink.
    SimLoop() : loop(p.app, p.notifier, Mood::Feliz, 0x5eed, log.sink()) {}

    void ready() { frontend_ready.store(true); }

    // The first full step: the duck is placed at its default home.
    void first_step()
    {
        ready();
        loop.step();
        // Clearing the recorded ops and events lets each test see only what its own later steps
        // cause.
        p.windows->clear_ops();
        p.events->clear();
    }

    // A grab in progress at `at`, dragging the pointer towards the far left
    // (so that the duck keeps facing left), with no limit of its own near.
    void grab_at(Point at)
    {
        SimState& duck = loop.sim_state_for_test();
        duck.mode = DuckMode::Grab;
        duck.chasing = true;
        duck.drag_enabled = true;
        duck.grab_start = 1e9;
        duck.grab_target = {-5000.0F, at.y};
        duck.x = at.x;
        duck.y = at.y;
        duck.facing_right = false;
        // Clearing last_pointer holds off the fight check (see the failsafe test), so only the
        // loop decides how the grab ends.
        duck.last_pointer.reset();
    }

    test::SimPlatform p;
    test::LineLog log;
    SimulationLoop loop;
};

TEST_F(SimLoop, NothingTouchesTheWindowBeforeTheFrontEndIsReady)
{
    // A message sent early takes effect at the first step.
    EXPECT_FALSE(loop.apply_batch({sim::SetChasing{true}}));
    for (int i = 0; i < 3; ++i) {
        loop.step();
    }
    // No window lookup, no monitor query, no op and no event: before ready the step consults
    // nothing, and the wait stays at the idle 500 ms.
    EXPECT_EQ(p.windows->finds(), 0);
    EXPECT_EQ(p.screen->monitor_queries(), 0);
    EXPECT_TRUE(p.windows->ops().empty());
    EXPECT_TRUE(p.events->events().empty());
    EXPECT_FALSE(p.state().duck_position.copy().known);
    EXPECT_EQ(loop.tick_length(), 500ms);

    ready();
    loop.step();
    // Default home: 80 left of the work area's right edge, 6 above its bottom.
    EXPECT_EQ(p.windows->ops(), (Names{"position duck 1296 704", "show duck", "ignore_mouse duck true", "on_top duck true"}));
    // One view event, then the settings announcement, then the tray refresh, in that order.
    EXPECT_EQ(p.events->names(), (Names{"duck:view", "shell:settings_changed", "shell:refresh_tray"}));
    const std::string view =
        R"({"mode":"chase","mood":"feliz","facing":"left","pace":"still","chasing":true,"dragEnabled":false})";
    EXPECT_EQ(p.events->payloads("duck:view"), (Names{view}));
    EXPECT_EQ(serialize_duck_view(p.state().duck_view.copy()), view);
    // AppState holds the duck's own point, and the window sits 64 left of it and 120 above it. For
    // example, 1360 − 64 = 1296 and 824 − 120 = 704. The work area's bottom is 900 − 70 = 830, and
    // 6 less gives 824.
    EXPECT_EQ(p.state().duck_position.copy(), (DuckPosition{1360.0F, 824.0F, 1.0F, true}));
    // Chasing but standing still.
    EXPECT_EQ(loop.tick_length(), 50ms);
}

TEST_F(SimLoop, WithoutTheDuckWindowTheStepStopsEarly)
{
    // The window is closed and its ops cleared, so any op seen later would come from the step.
    p.windows->close("duck");
    p.windows->clear_ops();
    ready();
    loop.step();
    EXPECT_TRUE(p.windows->ops().empty());
    // With no window found, the step does not even query the monitors, and it keeps the idle wait.
    EXPECT_EQ(p.screen->monitor_queries(), 0);
    EXPECT_TRUE(p.events->events().empty());
    EXPECT_EQ(loop.tick_length(), 500ms);
}

TEST_F(SimLoop, AnUnchangedDuckIsNeitherPlacedNorPublishedAgain)
{
    first_step();
    // A second step with nothing changed makes no window op and sends no event.
    loop.step();
    EXPECT_TRUE(p.windows->ops().empty());
    EXPECT_TRUE(p.events->events().empty());

    // 0.375 points from the last placement: not re-placed.
    loop.sim_state_for_test().x += 0.375F;
    loop.step();
    EXPECT_TRUE(p.windows->ops().empty());
    EXPECT_EQ(p.state().duck_position.copy().x, 1360.0F);

    // Together with the earlier 0.375 this makes 0.5 points, so the window moves and the stored
    // position follows. The view itself is unchanged, so no event goes out.
    loop.sim_state_for_test().x += 0.125F;
    loop.step();
    EXPECT_EQ(p.windows->ops(), (Names{"position duck 1296.5 704"}));
    EXPECT_EQ(p.state().duck_position.copy().x, 1360.5F);
    EXPECT_TRUE(p.events->events().empty());
}

TEST_F(SimLoop, AFailedWindowOperationCountsAsDone)
{
    // The fake refuses every window op, yet the op is still attempted and the new position is
    // stored as if placed: 1370 − 64 = 1306.
    p.windows->refuse_operations(true);
    first_step();
    loop.sim_state_for_test().x += 10.0F;
    loop.step();
    EXPECT_EQ(p.windows->ops(), (Names{"position duck 1306 704"}));
    EXPECT_EQ(p.state().duck_position.copy().x, 1370.0F);
}

TEST_F(SimLoop, AFailedViewEventStillAnnouncesTheSettingsAndRefreshesTheTray)
{
    p.events->fail_event("duck:view");
    ready();
    loop.step();
    EXPECT_EQ(p.events->names(), (Names{"shell:settings_changed", "shell:refresh_tray"}));
    EXPECT_EQ(p.events->failed(), 1);
    EXPECT_EQ(p.state().duck_view.copy().mode, DuckMode::Idle);
    // Only duck:view fails: the other two events still go out and the stored view keeps its Idle
    // default. After another step the failure count is still 1.
    loop.step();
    EXPECT_EQ(p.events->failed(), 1);
}

TEST(SimLoopMonitors, TheMonitorsGiveTheHomeTheRoamAreaAndTheCursorScale)
{
    using fake::FakeScreen;
    struct Case {
        const char* name;
        std::vector<platform::PhysicalMonitor> monitors;
        platform::PhysicalPoint cursor;
        Point home;
        // Where a duck carried far to the bottom right is held back.
        Point far_corner;
    };
    // In the side by side case, the home comes from the monitor at the origin with no insets: 1440
    // − 80 = 1360 and 900 − 6 = 894. The far corner uses the layout's right edge and bottom: 3360
    // − 20 = 3340, and 1080.
    const std::vector<Case> cases = {
        {"side by side",
         {FakeScreen::monitor(0, 0, 1440, 900), FakeScreen::monitor(1440, 0, 1920, 1080)},
         {700, 500},
         {1360.0F, 894.0F},
         {3340.0F, 1080.0F}},
        {"scale 2",
         {FakeScreen::monitor(0, 0, 2880, 1800, 2.0, 50, 90)},
         {1400, 1000},
         {1360.0F, 849.0F},
         {1420.0F, 900.0F}},
        {"none at the origin: the first",
         {FakeScreen::monitor(1440, 0, 1920, 1080), FakeScreen::monitor(-1440, 0, 1440, 900)},
         {700, 500},
         {3280.0F, 1074.0F},
         {3340.0F, 1080.0F}},
        {"the one at the origin, not the first",
         {FakeScreen::monitor(-1920, -200, 1920, 1080), FakeScreen::monitor(0, 0, 1440, 900, 1.0, 25, 70)},
         {700, 500},
         {1360.0F, 824.0F},
         {1420.0F, 900.0F}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::SimPlatform p;
        p.screen->set_monitors(c.monitors);
        p.screen->set_cursor(c.cursor);
        SimulationLoop loop(p.app, p.notifier, Mood::Feliz, 1, test::LineLog().sink());
        frontend_ready.store(true);
        loop.step();
        EXPECT_EQ(loop.sim_state().x, c.home.x);
        EXPECT_EQ(loop.sim_state().y, c.home.y);

        // Carried from the logical cursor (700, 500) to far away.
        loop.apply_batch({sim::StartHold{{700.0F, 500.0F}}});
        // A cursor far outside every monitor shows where the roam area holds the carried duck
        // back.
        p.screen->set_cursor(platform::PhysicalPoint{1e6, 1e6});
        loop.step();
        EXPECT_EQ(loop.sim_state().x, c.far_corner.x);
        EXPECT_EQ(loop.sim_state().y, c.far_corner.y);
    }
}

TEST(SimLoopMonitors, ALayoutTooSmallOrBrokenForTheRoamAreaKeepsTheDuckAtItsCorner)
{
    using fake::FakeScreen;
    struct Case {
        const char* name;
        platform::PhysicalMonitor monitor;
        std::string placed;
    };
    const std::vector<Case> cases = {
        // Roam area (20, 120) with a negative width and height.
        {"30 × 100 points", FakeScreen::monitor(0, 0, 30, 100), "position duck -44 0"},
        // Every figure divided by 0: the corner itself is not finite.
        {"scale 0", FakeScreen::monitor(0, 0, 1440, 900, 0.0), "position duck -64 -120"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::SimPlatform p;
        p.screen->set_monitors(std::vector{c.monitor});
        SimulationLoop loop(p.app, p.notifier, Mood::Raiva, 1, test::LineLog().sink());
        frontend_ready.store(true);
        loop.apply_batch({sim::SetChasing{true}, sim::SetFreeRoam{true}});
        for (int i = 0; i < 5; ++i) {
            p.clock->advance(50ms);
            loop.step();
        }
        const auto ops = p.windows->ops();
        ASSERT_FALSE(ops.empty());
        // The first op places the corner itself: (20, 120) minus the window offset (64, 120) gives
        // −44, 0. Four ops are exactly the first step's position, show, ignore_mouse and on_top,
        // so later steps do not move the duck again.
        EXPECT_EQ(ops.front(), c.placed);
        EXPECT_EQ(ops.size(), 4U);
        // Even with scale 0 the duck's stored point stays finite.
        EXPECT_TRUE(std::isfinite(loop.sim_state().x) && std::isfinite(loop.sim_state().y));
    }
}

TEST_F(SimLoop, MonitorsAreCachedForTwoSecondsAndAFailedQueryIsRetriedAtOnce)
{
    ready();
    loop.step();
    EXPECT_EQ(p.screen->monitor_queries(), 1);
    // Exactly 2 s later the cached monitors are still used; 1 ms more and they are queried again.
    p.clock->advance(2s);
    loop.step();
    EXPECT_EQ(p.screen->monitor_queries(), 1);
    p.clock->advance(1ms);
    loop.step();
    EXPECT_EQ(p.screen->monitor_queries(), 2);

    p.windows->clear_ops();
    loop.sim_state_for_test().x += 50.0F;
    // A failed query (nullopt) and an empty list both count as failure. Each step then queries
    // again with nothing cached, places nothing even though x moved by 50, and waits the idle 500
    // ms.
    for (const auto& failing : {std::optional<std::vector<platform::PhysicalMonitor>>{},
                                std::optional<std::vector<platform::PhysicalMonitor>>{std::vector<platform::PhysicalMonitor>{}}}) {
        p.screen->set_monitors(failing);
        p.clock->advance(3s);
        const int before = p.screen->monitor_queries();
        loop.step();
        loop.step();
        EXPECT_EQ(p.screen->monitor_queries(), before + 2);
        EXPECT_TRUE(p.windows->ops().empty());
        EXPECT_EQ(loop.tick_length(), 500ms);
    }
    // Once monitors return, the pending 50-point move is placed in a single op.
    p.screen->set_monitors(std::vector{fake::FakeScreen::monitor(0, 0, 1440, 900)});
    loop.step();
    EXPECT_EQ(p.windows->ops().size(), 1U);
}

TEST_F(SimLoop, AFailedCursorQueryStopsTheStep)
{
    loop.apply_batch({sim::SetChasing{true}});
    first_step();
    // With no cursor position the step ends before placing the moved duck and falls back to the
    // 500 ms wait.
    p.screen->set_cursor(std::nullopt);
    loop.sim_state_for_test().x += 50.0F;
    loop.step();
    EXPECT_TRUE(p.windows->ops().empty());
    EXPECT_EQ(loop.tick_length(), 500ms);
}

TEST_F(SimLoop, TrustIsReadOnceASecondAndEachChangeAnnouncedOnce)
{
    first_step();
    EXPECT_EQ(p.accessibility->checks(), 1);

    // Trust changes, but exactly 1 s after the last read it is not read yet.
    p.accessibility->set_trusted(true);
    p.clock->advance(1s);
    loop.step();
    EXPECT_EQ(p.accessibility->checks(), 1);
    EXPECT_TRUE(p.events->events().empty());

    // 1 ms past the second, it is read again.
    p.clock->advance(1ms);
    loop.step();
    // Read twice: once to see the change, once for the announcement.
    EXPECT_EQ(p.accessibility->checks(), 3);
    EXPECT_EQ(p.events->events(), (std::vector<fake::RecordedEvent>{{"shell:accessibility_changed", "true"},
                                                                    {"shell:settings_changed", ""}}));
    p.events->clear();
    // An unchanged read 1.1 s later announces nothing.
    p.clock->advance(1100ms);
    loop.step();
    EXPECT_EQ(p.accessibility->checks(), 4);
    EXPECT_TRUE(p.events->events().empty());

    p.accessibility->set_trusted(false);
    p.clock->advance(1100ms);
    loop.step();
    // The second read finds no further change, so the change to false is announced once.
    p.clock->advance(1100ms);
    loop.step();
    EXPECT_EQ(p.events->events(), (std::vector<fake::RecordedEvent>{{"shell:accessibility_changed", "false"},
                                                                    {"shell:settings_changed", ""}}));
}

TEST_F(SimLoop, TheFirstStepAnnouncesATrustThatIsGiven)
{
    p.accessibility->set_trusted(true);
    ready();
    loop.step();
    // A trust already given is announced first, with its own settings_changed, before the usual
    // first-step events.
    EXPECT_EQ(p.events->names(), (Names{"shell:accessibility_changed", "shell:settings_changed", "duck:view",
                                        "shell:settings_changed", "shell:refresh_tray"}));
}

TEST_F(SimLoop, PointerTargetsAreRoundedHalvesAwayFromZero)
{
    p.accessibility->set_trusted(true);
    first_step();
    // The pointer goes 14 left of and 18 above the duck's feet.
    for (const Point target : {Point{10.5F, -0.5F}, Point{-10.5F, 0.49F}, Point{2.5F, -2.5F}}) {
        // The duck is put 14 right of and 18 below each target so that the pointer lands on the
        // target. Halves round away from zero: 10.5 → 11, −0.5 → −1, −10.5 → −11, 2.5 → 3, −2.5 →
        // −3, while 0.49 → 0.
        grab_at({target.x + 14.0F, target.y + 18.0F});
        loop.step();
    }
    using Move = std::pair<std::int32_t, std::int32_t>;
    EXPECT_EQ(p.pointer->moves(), (std::vector<Move>{{11, -1}, {-11, 0}, {3, -3}}));
    // One controller is created and reused for all three moves, and a grab keeps the 16 ms wait.
    EXPECT_EQ(p.pointer->creations(), 1);
    EXPECT_EQ(loop.tick_length(), 16ms);
    EXPECT_TRUE(log.lines().empty());
}

TEST(PixelRounding, SaturatesAndTreatsNonFiniteAsZero)
{
    EXPECT_EQ(round_to_pixel(-0.5F), -1);
    EXPECT_EQ(round_to_pixel(0.49F), 0);
    // Values past the int32 range saturate to its limits instead of wrapping, and NaN gives 0.
    EXPECT_EQ(round_to_pixel(1e20F), 2147483647);
    EXPECT_EQ(round_to_pixel(-1e20F), -2147483647 - 1);
    EXPECT_EQ(round_to_pixel(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST_F(SimLoop, AControllerThatCannotBeCreatedIsNeverTriedAgainAndTheGrabEndsWithPointerLost)
{
    p.accessibility->set_trusted(true);
    // Creating the pointer controller fails with this message, which the first grab step writes to
    // the log.
    p.pointer->fail_creation(no_permission);
    first_step();
    grab_at({600.0F, 600.0F});
    loop.step();
    EXPECT_EQ(log.lines(), (Names{std::string("[lumbo] não consegui controlar o mouse: ") + no_permission + "\n"}));
    EXPECT_TRUE(loop.controller_failed());
    const int checks = p.accessibility->checks();

    // The next step ends the grab with PointerLost, and the duck goes back to chasing.
    loop.step();
    EXPECT_EQ(log.lines().back(), "[lumbo] mouse solto: Some(PointerLost)\n");
    EXPECT_EQ(loop.sim_state().mode, DuckMode::Chase);

    // However long it goes on: no second attempt, no trust read, no grab.
    p.clock->advance(5s);
    // The cooldown is cleared so a new grab would be allowed, yet creation is not retried and
    // trust is not read again.
    loop.sim_state_for_test().grab_cooldown_until = 0.0;
    for (int i = 0; i < 3; ++i) {
        loop.step();
        p.clock->advance(2s);
    }
    EXPECT_EQ(p.pointer->creations(), 1);
    EXPECT_EQ(p.accessibility->checks(), checks);
    EXPECT_EQ(log.lines().size(), 2U);
    EXPECT_TRUE(p.pointer->moves().empty());
}

TEST_F(SimLoop, AFailedMoveWritesItsLineAndEndsTheGrab)
{
    const std::string failure = "simulating input failed: (failed creating event to move the mouse)";
    p.accessibility->set_trusted(true);
    // The controller is created but every move fails. The error line comes at the grab step and
    // the PointerLost release at the next step.
    p.pointer->fail_moves(failure);
    first_step();
    grab_at({600.0F, 600.0F});
    loop.step();
    loop.step();
    EXPECT_EQ(log.lines(), (Names{"[lumbo] erro ao mover o mouse: " + failure + "\n",
                                  "[lumbo] mouse solto: Some(PointerLost)\n"}));
    // The controller stays until the loop ends.
    EXPECT_EQ(p.pointer->live_controllers(), 1);
}

TEST_F(SimLoop, APointerDrivenForMoreThanTenAndAHalfSecondsIsReleased)
{
    p.accessibility->set_trusted(true);
    first_step();
    grab_at({600.0F, 600.0F});
    std::vector<int> moves_after;
    // The grab's own limit and the fight check are held off: only the
    // loop's failsafe can end it.
    for (const auto step : {0ms, 1000ms, 9500ms, 0ms, 500ms}) {
        // Time since the first move at each step: 0, 1 s, 10.5 s, 10.5 s and 11 s.
        p.clock->advance(step);
        loop.sim_state_for_test().last_pointer.reset();
        loop.step();
        moves_after.push_back(static_cast<int>(p.pointer->moves().size()));
    }
    // 10.5 s after the first move still moves; beyond it, no move.
    EXPECT_EQ(moves_after, (std::vector<int>{1, 2, 3, 4, 4}));
    // The failsafe puts the duck back to chasing and writes no line in the step that releases it.
    EXPECT_EQ(loop.sim_state().mode, DuckMode::Chase);
    EXPECT_TRUE(log.lines().empty());
    // Released as by ReleaseMouse: the long cooldown.
    EXPECT_EQ(loop.sim_state().grab_cooldown_until - loop.sim_state().last_activity, 10.0);

    // The release is reported one step later, as Some(Command), and no further move is made.
    loop.step();
    EXPECT_EQ(log.lines(), (Names{"[lumbo] mouse solto: Some(Command)\n"}));
    EXPECT_EQ(p.pointer->moves().size(), 4U);
}

TEST_F(SimLoop, AGrabEndedByAMessageIsReportedAtTheNextStep)
{
    p.accessibility->set_trusted(true);
    first_step();
    struct Case {
        const char* name;
        SimCommand command;
    };
    const std::vector<Case> cases = {
        {"ReleaseMouse", sim::ReleaseMouse{}},
        {"SetChasing false", sim::SetChasing{false}},
        {"SetDragEnabled false", sim::SetDragEnabled{false}},
        {"StartHold", sim::StartHold{{600.0F, 600.0F}}},
    };
    // Each case starts a grab, ends it by message and checks the single release line of the
    // following step. It then ends any hold so that the next case starts from a free duck.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grab_at({600.0F, 600.0F});
        loop.step();
        const auto before = log.lines().size();
        loop.apply_batch({c.command});
        loop.step();
        ASSERT_EQ(log.lines().size(), before + 1);
        EXPECT_EQ(log.lines().back(), "[lumbo] mouse solto: Some(Command)\n");
        loop.apply_batch({sim::EndHold{}});
        loop.step();
    }
}

TEST_F(SimLoop, ADropSavesTheHomeOnceAndAnnouncesIt)
{
    first_step();
    // The hold starts at the logical cursor (700, 500), and the cursor moves to (400, 400),
    // carrying the duck 300 left and 100 up. Nothing is saved while the duck is held.
    loop.apply_batch({sim::StartHold{{700.0F, 500.0F}}});
    p.screen->set_cursor(platform::PhysicalPoint{400, 400});
    loop.step();
    EXPECT_FALSE(p.settings_text().has_value());
    p.events->clear();

    loop.apply_batch({sim::EndHold{}});
    loop.step();
    // 1360 − 300 = 1060 and 824 − 100 = 724.
    const Point drop{1060.0F, 724.0F};
    EXPECT_EQ(p.state().app_config.copy().home, drop);
    const auto saved = p.settings_text();
    ASSERT_TRUE(saved.has_value());
    const auto read = config_from_json_text(*saved);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->home, drop);
    // Saved and announced before the new view goes out.
    EXPECT_EQ(p.events->names(),
              (Names{"shell:settings_changed", "duck:view", "shell:settings_changed", "shell:refresh_tray"}));

    // With the saved file removed, a later step does not write it again: the drop is saved once.
    std::filesystem::remove(p.dir / "config.json");
    p.events->clear();
    loop.step();
    EXPECT_FALSE(p.settings_text().has_value());
    EXPECT_TRUE(p.events->events().empty());
}

TEST_F(SimLoop, TheWaitLengthFollowsTheMode)
{
    first_step();
    // After the first step the idle duck waits 500 ms.
    EXPECT_EQ(loop.tick_length(), 500ms);
    struct Case {
        const char* name;
        DuckMode mode;
        float vx;
        std::chrono::milliseconds tick;
    };
    const std::vector<Case> cases = {
        {"walking", DuckMode::Walk, 50.0F, 16ms},
        {"asleep", DuckMode::Sleep, 0.0F, 500ms},
        {"chasing", DuckMode::Chase, 300.0F, 16ms},
        {"carried", DuckMode::Held, 0.0F, 16ms},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case forces a mode, a walk target 300 to the left and a speed. Moving modes and
        // Held expect 16 ms; Sleep expects 500 ms.
        SimState& duck = loop.sim_state_for_test();
        duck.mode = c.mode;
        duck.chasing = c.mode == DuckMode::Chase;
        duck.walk_target = {duck.x - 300.0F, duck.y};
        duck.vx = c.vx;
        duck.hold_offset = {0.0F, 0.0F};
        duck.last_activity = 1e9;
        loop.step();
        EXPECT_EQ(loop.tick_length(), c.tick);
    }
}

TEST_F(SimLoop, APassAppliesTheWholeBatchThenSteps)
{
    ready();
    p.sender.send(sim::SetMood{Mood::Raiva});
    p.sender.send(sim::SetChasing{true});
    // pass applies both queued messages before its step, so the only view published already
    // carries the new mood and chasing. It returns true to keep the loop going.
    EXPECT_TRUE(loop.pass(*p.receiver));
    EXPECT_EQ(p.events->payloads("duck:view"),
              (Names{R"({"mode":"chase","mood":"raiva","facing":"left","pace":"still","chasing":true,"dragEnabled":false})"}));
}

TEST_F(SimLoop, AShutdownBatchIsAppliedWholeAndEndsWithoutAStep)
{
    p.accessibility->set_trusted(true);
    first_step();
    grab_at({600.0F, 600.0F});
    loop.step();
    p.windows->clear_ops();
    p.events->clear();

    p.sender.send(sim::SetMood{Mood::Sono});
    p.sender.send(sim::Shutdown{});
    p.sender.send(sim::SetDragEnabled{false});
    // A batch holding Shutdown makes pass return false. Every message in it is applied, even the
    // one after Shutdown, but no step runs. So there is no window op, no event and no release
    // line, even though the grab ended.
    EXPECT_FALSE(loop.pass(*p.receiver));
    EXPECT_EQ(loop.sim_state().mood, Mood::Sono);
    EXPECT_FALSE(loop.sim_state().drag_enabled);
    EXPECT_EQ(loop.sim_state().mode, DuckMode::Chase);
    // The batch took the whole queue.
    EXPECT_FALSE(p.receiver->try_receive().has_value());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(p.windows->ops().empty());
    EXPECT_TRUE(p.events->events().empty());
}

TEST_F(SimLoop, AClosedChannelEndsTheLoop)
{
    auto [sender, receiver] = make_sim_channel();
    // A channel of its own: one queued Wake, then its only sender is dropped.
    sender.send(sim::Wake{});
    sender = SimSender();
    ready();
    // The queued message still counts, with its step.
    EXPECT_TRUE(loop.pass(receiver));
    // That step is the first after ready: position, show, ignore_mouse and on_top.
    EXPECT_EQ(p.windows->ops().size(), 4U);
    // Closed and empty, the channel makes the next pass return false without stepping.
    EXPECT_FALSE(loop.pass(receiver));
    EXPECT_EQ(p.windows->ops().size(), 4U);
}

} // namespace
} // namespace lumbo
