/*
 * Tests the duck simulation through two entry points: step_duck, which advances a SimState by one
 * StepInput and returns a StepOutput, and apply_command, which applies one sim command at a given
 * time. The helper builders stack on each other. placed_duck gives an initialised idle duck,
 * chasing_duck adds chasing and dragging to it, and grabbing_duck puts that duck into a grab. Each
 * test changes a fresh state, then checks the mode, the timers and the output fields such as
 * released, pointer_target, home_changed and new_view. State carries over between calls within one
 * test, so several checks depend on call order. Examples are a release reported only once, and the
 * first grab step recording last_pointer.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "sim/duck_behaviour.h"
#include "sim/mood_profile.h"
#include "sim/random.h"

namespace lumbo {
namespace {

// Fixed seed passed to make_sim_state, so choices drawn from the generator, such as walk targets
// and decision times, repeat between runs.
constexpr std::uint64_t seed = 0x5eed;
// Given as left, top, width and height, so the duck may range over x 20 to 3340 and y 120 to 1080,
// as the Clamp test at the end shows.
const Rect roam{20.0F, 120.0F, 3320.0F, 960.0F};

// A placed duck at (500, 500), idle, with its next walk far away.
SimState placed_duck(Mood mood = Mood::Feliz)
{
    // make_sim_state leaves the state uninitialised, and the first step would place the duck at
    // home; setting initialised here skips that placement.
    SimState state = make_sim_state(mood, seed);
    state.initialised = true;
    state.x = 500.0F;
    state.y = 500.0F;
    // Matches the default cursor of input_at, so a step with the default cursor sees no cursor
    // movement and neither wakes the duck nor counts as activity.
    state.last_cursor = {700.0F, 500.0F};
    // A decision time this far off keeps an idle duck from choosing a walk on its own during a
    // test.
    state.next_decision = 1e9;
    // Active in the future: it falls asleep only where a test says so.
    state.last_activity = 1e9;
    return state;
}

// Builds one step's input. The default cursor equals placed_duck's last_cursor, and trusted is on,
// so grabs may start unless a test turns it off.
StepInput input_at(double now, Point cursor = {700.0F, 500.0F}, float dt = 0.016F)
{
    StepInput input;
    input.now = now;
    input.cursor = cursor;
    input.roam_rect = roam;
    // Where the first step puts a duck that has no saved home.
    input.default_home = {1360.0F, 824.0F};
    input.dt = dt;
    input.scale = 1.0F;
    // A grab can start only while this is true, and losing it during a grab releases with
    // PointerLost.
    input.trusted = true;
    return input;
}

// A chasing duck that may grab: feliz, dragging allowed.
SimState chasing_duck(Mood mood = Mood::Feliz)
{
    SimState state = placed_duck(mood);
    state.mode = DuckMode::Chase;
    // The mode and the chasing flag are set together; later wake-up tests show that the flag alone
    // decides whether a waking duck chases.
    state.chasing = true;
    state.drag_enabled = true;
    return state;
}

// A duck in a grab that began at `start`, dragging towards a target far to
// its left, so that it keeps facing left.
SimState grabbing_duck(double start = 100.0)
{
    SimState state = chasing_duck();
    state.mode = DuckMode::Grab;
    state.grab_start = start;
    // The target is far left of x 500, so the grab velocity points left and the duck keeps facing
    // left, putting the dragged pointer at x 486.
    state.grab_target = {100.0F, 500.0F};
    return state;
}

TEST(FirstStep, PlacesTheDuckAtHomeAndSchedulesItsFirstWalk)
{
    // Each case gives an optional saved home, the roaming flag, the expected first position, and
    // the window after now in which the first decision must fall.
    struct Case {
        const char* name;
        std::optional<Point> home;
        bool free_roam;
        Point expected;
        double earliest;
        double latest;
    };
    const std::vector<Case> cases = {
        {"default home", std::nullopt, false, {1360.0F, 824.0F}, 8.0, 20.0},
        {"saved home", Point{400.0F, 600.0F}, false, {400.0F, 600.0F}, 8.0, 20.0},
        {"free roaming", std::nullopt, true, {1360.0F, 824.0F}, 2.0, 7.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimState state = make_sim_state(Mood::Triste, seed);
        state.home = c.home;
        state.free_roam = c.free_roam;
        // At now 3 the first decision must fall in [11, 23) near home and in [5, 10) when roaming
        // freely.
        const auto output = step_duck(state, input_at(3.0));
        EXPECT_TRUE(state.initialised);
        EXPECT_EQ(output.position, c.expected);
        EXPECT_EQ(state.last_activity, 3.0);
        EXPECT_GE(state.next_decision, 3.0 + c.earliest);
        EXPECT_LT(state.next_decision, 3.0 + c.latest);
        // The first view is idle, still and facing left, in the given mood.
        EXPECT_EQ(output.new_view, (DuckView{DuckMode::Idle, Mood::Triste, Facing::Left, Pace::Still, false, false}));
        EXPECT_FALSE(output.fast_tick);
    }
}

TEST(Walk, EndsOnlyBelowFourPoints)
{
    struct Case {
        float offset;
        DuckMode mode;
    };
    // A walk ends only when under 4 points remain: 3.99 stops, while exactly 4.0 keeps walking.
    for (const auto& c : std::vector<Case>{{3.99F, DuckMode::Idle}, {4.0F, DuckMode::Walk}, {40.0F, DuckMode::Walk}}) {
        SCOPED_TRACE(c.offset);
        SimState state = placed_duck();
        state.mode = DuckMode::Walk;
        state.walk_target = {500.0F + c.offset, 500.0F};
        // A nonzero velocity shows that arriving sets vx back to 0.
        state.vx = 30.0F;
        const auto output = step_duck(state, input_at(10.0));
        EXPECT_EQ(state.mode, c.mode);
        if (c.mode == DuckMode::Idle) {
            EXPECT_EQ(output.position, (Point{500.0F, 500.0F}));
            EXPECT_EQ(state.vx, 0.0F);
            // Arriving at now 10 schedules the next decision at least 8 seconds later.
            EXPECT_GE(state.next_decision, 18.0);
            EXPECT_FALSE(output.fast_tick);
        } else {
            EXPECT_GT(output.position.x, 500.0F);
            // A walking duck asks for fast ticks, while an idle one does not.
            EXPECT_TRUE(output.fast_tick);
        }
    }
}

TEST(Walk, FreeRoamingWalksFaster)
{
    // Speeds used only when free roaming; otherwise the walk speed comes from the mood profile,
    // which is 30 for Sono.
    const std::vector<std::pair<Mood, float>> speeds = {
        {Mood::Feliz, 105.0F}, {Mood::Raiva, 165.0F}, {Mood::Triste, 90.0F}, {Mood::Sozinho, 90.0F}, {Mood::Sono, 90.0F}};
    for (const auto& [mood, speed] : speeds) {
        SCOPED_TRACE(mood_name(mood));
        for (const bool free_roam : {false, true}) {
            SimState state = placed_duck(mood);
            state.mode = DuckMode::Walk;
            state.free_roam = free_roam;
            state.walk_target = {900.0F, 500.0F};
            // Long enough a step for the acceleration limit to reach the speed.
            step_duck(state, input_at(10.0, {700.0F, 500.0F}, 0.5F));
            EXPECT_FLOAT_EQ(state.vx, free_roam ? speed : profile_for(mood).walk_speed);
        }
    }
}

TEST(Idle, PicksAWalkTargetNearHomeOrFarAwayInFreeRoaming)
{
    for (const bool free_roam : {false, true}) {
        SCOPED_TRACE(free_roam);
        // Fifty generator states cover a spread of drawn targets in both roaming modes.
        for (std::uint64_t s = 1; s <= 50; ++s) {
            SimState state = placed_duck();
            state.rng_state = s;
            state.home = Point{1000.0F, 600.0F};
            state.free_roam = free_roam;
            // A decision time equal to now triggers the choice on this step.
            state.next_decision = 10.0;
            step_duck(state, input_at(10.0));
            ASSERT_EQ(state.mode, DuckMode::Walk);
            const Point target = state.walk_target;
            // Clamping the target changes nothing, so it already lies inside the roam rectangle.
            EXPECT_EQ(clamp_to_rect(roam, target), target);
            if (free_roam) {
                // The roam rectangle is big enough for a candidate 300 away.
                EXPECT_GE(distance(target, {500.0F, 500.0F}), 300.0F);
            } else {
                // Near home means within 150 points in x and 60 in y of the saved home at (1000,
                // 600), not of the duck's own position.
                EXPECT_LE(std::fabs(target.x - 1000.0F), 150.0F);
                EXPECT_LE(std::fabs(target.y - 600.0F), 60.0F);
            }
            // Starting a walk leaves the decision time alone; it is set again when the walk
            // arrives.
            EXPECT_EQ(state.next_decision, 10.0);
        }
    }
}

TEST(Chase, OnlyFelizAndRaivaGrabBelowTwelvePoints)
{
    struct Case {
        Mood mood;
        float goal_distance;
        bool grabs;
    };
    // The limit is strict, so 11.5 grabs and 12.0 does not. Triste, Sozinho and Sono never grab,
    // even with the goal on the duck.
    const std::vector<Case> cases = {
        {Mood::Feliz, 11.5F, true},    {Mood::Raiva, 11.5F, true},    {Mood::Feliz, 12.0F, false},
        {Mood::Triste, 0.0F, false},   {Mood::Sozinho, 0.0F, false},  {Mood::Sono, 0.0F, false},
        {Mood::Raiva, 12.0F, false},
    };
    for (const auto& c : cases) {
        // Worked case: a goal distance of 11.5 gives a cursor at (497.5, 482) and a goal at
        // (511.5, 500), which is 11.5 from the duck.
        SCOPED_TRACE(std::string(mood_name(c.mood)) + " at " + std::to_string(c.goal_distance));
        SimState state = chasing_duck(c.mood);
        // Facing left, the goal is the cursor + (14, 18).
        const Point cursor{500.0F + c.goal_distance - 14.0F, 500.0F - 18.0F};
        state.last_cursor = cursor;
        const auto output = step_duck(state, input_at(50.0, cursor));
        EXPECT_EQ(state.mode, c.grabs ? DuckMode::Grab : DuckMode::Chase);
        if (c.grabs) {
            EXPECT_EQ(state.grab_start, 50.0);
            // The step that starts a grab neither moves the duck nor sends a pointer target yet.
            EXPECT_EQ(output.position, (Point{500.0F, 500.0F}));
            EXPECT_EQ(output.new_view.mode, DuckMode::Grab);
            EXPECT_FALSE(output.pointer_target.has_value());
        }
    }
}

TEST(Chase, GrabNeedsTrustDraggingAndAnExpiredCooldown)
{
    struct Case {
        const char* name;
        bool trusted;
        bool drag_enabled;
        double cooldown_until;
        bool grabs;
    };
    // The cooldown ends at its own time: 50.0 allows a grab at now 50, while 50.5 still blocks it.
    const std::vector<Case> cases = {
        {"all given", true, true, 50.0, true},
        {"not trusted", false, true, 0.0, false},
        {"dragging off", true, false, 0.0, false},
        {"cooling down", true, true, 50.5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimState state = chasing_duck();
        state.drag_enabled = c.drag_enabled;
        state.grab_cooldown_until = c.cooldown_until;
        // This cursor puts the goal, cursor plus (14, 18), exactly on the duck at (500, 500).
        const Point cursor{486.0F, 482.0F};
        state.last_cursor = cursor;
        StepInput input = input_at(50.0, cursor);
        input.trusted = c.trusted;
        step_duck(state, input);
        EXPECT_EQ(state.mode == DuckMode::Grab, c.grabs);
    }
}

TEST(Grab, EndsAfterTenSecondsWithTimeout)
{
    // A grab begun at 100 still holds at 109.99 and ends at exactly 110.
    for (const double elapsed : {9.99, 10.0}) {
        SCOPED_TRACE(elapsed);
        SimState state = grabbing_duck(100.0);
        const auto output = step_duck(state, input_at(100.0 + elapsed));
        if (elapsed < 10.0) {
            EXPECT_EQ(state.mode, DuckMode::Grab);
            EXPECT_TRUE(output.pointer_target.has_value());
        } else {
            EXPECT_EQ(state.mode, DuckMode::Chase);
            EXPECT_EQ(output.released, ReleaseReason::Timeout);
            EXPECT_FALSE(output.pointer_target.has_value());
            // The timeout at now 110 sets the cooldown to 110 + 4.
            EXPECT_EQ(state.grab_cooldown_until, 114.0);
        }
    }
}

TEST(Grab, LostTrustReleasesWithPointerLostAndLeavesTheDuckWhereItIs)
{
    SimState state = grabbing_duck();
    // A nonzero vx shows that a release on lost trust leaves the velocity as it was, along with
    // the position.
    state.vx = 123.0F;
    StepInput input = input_at(101.0);
    input.trusted = false;
    const auto output = step_duck(state, input);
    EXPECT_EQ(output.released, ReleaseReason::PointerLost);
    EXPECT_EQ(output.position, (Point{500.0F, 500.0F}));
    EXPECT_EQ(state.vx, 123.0F);
    // Released at 101, with a 4 second cooldown.
    EXPECT_EQ(state.grab_cooldown_until, 105.0);
    // The release goes out once.
    EXPECT_FALSE(step_duck(state, input).released.has_value());
}

TEST(Grab, DragsThePointerBesideTheHeadOnItsFacingSide)
{
    for (const bool facing_right : {false, true}) {
        SCOPED_TRACE(facing_right);
        SimState state = grabbing_duck();
        state.facing_right = facing_right;
        // With dt 0 the duck stays at (500, 500), so the pointer sits 14 points to its facing side
        // and 18 points above it.
        const auto output = step_duck(state, input_at(101.0, {0.0F, 0.0F}, 0.0F));
        ASSERT_TRUE(output.pointer_target.has_value());
        EXPECT_EQ(*output.pointer_target, (Point{facing_right ? 514.0F : 486.0F, 482.0F}));
        EXPECT_EQ(state.last_pointer, output.pointer_target);
        // Pulled at the mood's grab speed, without an acceleration limit.
        EXPECT_FLOAT_EQ(length(velocity_of(state)), 260.0F);
        // A speed of 260 still counts as Slow; only speeds above 260 are Fast.
        EXPECT_EQ(output.new_view.pace, Pace::Slow);
    }
}

TEST(Grab, PicksANewTargetWhenCloseButStillMovesTowardsTheOldOne)
{
    SimState state = grabbing_duck();
    // A target 5 points away counts as close enough to pick a new one.
    state.grab_target = {505.0F, 500.0F};
    step_duck(state, input_at(101.0, {0.0F, 0.0F}, 0.01F));
    EXPECT_NE(state.grab_target, (Point{505.0F, 500.0F}));
    // At least 160 points per second, towards the old target.
    EXPECT_FLOAT_EQ(state.vx, 260.0F);
    // One step of 0.01 s at 260 points per second moves x from 500 to 502.6, towards the old
    // target.
    EXPECT_FLOAT_EQ(state.x, 502.6F);
}

TEST(Grab, FightEndsItAfterThreeFarStepsInARow)
{
    // With dt 0 the duck stands still, so the pointer stays at (486, 482).
    const Point placed{486.0F, 482.0F};
    struct Case {
        const char* name;
        std::vector<float> cursor_distances;
        bool fights;
    };
    // A step counts as far only beyond 40 points from the last pointer. Three far steps in a row
    // release the grab, and a near step starts the count again from zero.
    const std::vector<Case> cases = {
        {"three beyond 40", {100.0F, 40.5F, 41.0F}, true},
        {"exactly 40 counts as within", {100.0F, 40.0F, 100.0F}, false},
        {"a near step resets the count", {100.0F, 100.0F, 10.0F, 100.0F, 100.0F}, false},
        {"again after the reset", {100.0F, 100.0F, 10.0F, 100.0F, 100.0F, 100.0F}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimState state = grabbing_duck();
        // The first grab step has nothing to compare with.
        step_duck(state, input_at(101.0, {3000.0F, 3000.0F}, 0.0F));
        ASSERT_EQ(state.last_pointer, placed);
        std::optional<ReleaseReason> released;
        for (const float d : c.cursor_distances) {
            // Each step puts the cursor d points to the right of the pointer's position.
            released = step_duck(state, input_at(101.0, {placed.x + d, placed.y}, 0.0F)).released;
            if (released) {
                break;
            }
        }
        EXPECT_EQ(released.has_value(), c.fights);
        if (c.fights) {
            EXPECT_EQ(released, ReleaseReason::Fight);
            // The fight release clears the count and the remembered pointer, so a later grab
            // starts fresh.
            EXPECT_EQ(state.fight_count, 0U);
            EXPECT_FALSE(state.last_pointer.has_value());
        }
    }
}

TEST(Grab, CursorMovementDuringAGrabIsNotActivity)
{
    SimState state = grabbing_duck();
    state.last_activity = 90.0;
    step_duck(state, input_at(101.0, {1500.0F, 900.0F}));
    // During a grab, the cursor's moves are left out of both last_cursor and last_activity.
    EXPECT_EQ(state.last_cursor, (Point{700.0F, 500.0F}));
    EXPECT_EQ(state.last_activity, 90.0);
}

TEST(Release, EachReleaseSetsItsCooldown)
{
    struct Case {
        const char* name;
        SimCommand command;
        double cooldown;
        DuckMode after;
    };
    // Releasing a grab by command always gives the reason Command. ReleaseMouse, Shutdown and
    // StartHold set a cooldown of 10 s, while turning chasing or dragging off sets 4 s.
    const std::vector<Case> cases = {
        {"ReleaseMouse", sim::ReleaseMouse{}, 10.0, DuckMode::Chase},
        {"Shutdown", sim::Shutdown{}, 10.0, DuckMode::Chase},
        {"StartHold", sim::StartHold{{510.0F, 450.0F}}, 10.0, DuckMode::Held},
        {"SetChasing false", sim::SetChasing{false}, 4.0, DuckMode::Idle},
        {"SetDragEnabled false", sim::SetDragEnabled{false}, 4.0, DuckMode::Chase},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimState state = grabbing_duck();
        // Nonzero fight data shows that a release clears it.
        state.fight_count = 2;
        state.last_pointer = Point{1.0F, 2.0F};
        apply_command(state, c.command, 200.0);
        EXPECT_EQ(state.mode, c.after);
        EXPECT_EQ(state.grab_cooldown_until, 200.0 + c.cooldown);
        EXPECT_EQ(state.release_reason, ReleaseReason::Command);
        EXPECT_EQ(state.fight_count, 0U);
        EXPECT_FALSE(state.last_pointer.has_value());
        EXPECT_EQ(state.last_activity, 200.0);
        // A release schedules the next decision in [now + 8, now + 20).
        EXPECT_GE(state.next_decision, 208.0);
        EXPECT_LT(state.next_decision, 220.0);
    }
}

TEST(Release, ReleaseMouseOutsideAGrabChangesNothing)
{
    for (const DuckMode mode : {DuckMode::Idle, DuckMode::Chase, DuckMode::Sleep, DuckMode::Held}) {
        SCOPED_TRACE(duck_mode_name(mode));
        SimState state = chasing_duck();
        state.mode = mode;
        state.grab_cooldown_until = 3.0;
        // Saving the generator state shows that the ignored commands draw no random numbers.
        const std::uint64_t rng = state.rng_state;
        apply_command(state, sim::ReleaseMouse{}, 200.0);
        apply_command(state, sim::Shutdown{}, 200.0);
        EXPECT_EQ(state.mode, mode);
        EXPECT_EQ(state.grab_cooldown_until, 3.0);
        EXPECT_FALSE(state.release_reason.has_value());
        EXPECT_EQ(state.rng_state, rng);
    }
}

TEST(Release, NoGrabStartsWithinTheCooldownOfAReleaseMouse)
{
    SimState state = grabbing_duck();
    // The cooldown from this release at 200 runs until 210.
    apply_command(state, sim::ReleaseMouse{}, 200.0);
    const Point cursor{486.0F, 482.0F};
    state.last_cursor = cursor;
    // At 209.9 the cooldown still blocks the grab; at exactly 210 the same cursor grabs.
    step_duck(state, input_at(209.9, cursor, 0.0F));
    EXPECT_EQ(state.mode, DuckMode::Chase);
    step_duck(state, input_at(210.0, cursor, 0.0F));
    EXPECT_EQ(state.mode, DuckMode::Grab);
}

TEST(Sleep, ANonChasingDuckSleepsAfterItsMoodsWaitAndWakesWhenTheCursorMoves)
{
    for (const Mood mood : {Mood::Feliz, Mood::Raiva, Mood::Triste, Mood::Sozinho, Mood::Sono}) {
        SCOPED_TRACE(mood_name(mood));
        // Each mood has its own wait before sleep; Sono's is 8 s.
        const double after = profile_for(mood).sleep_after;
        SimState state = placed_duck(mood);
        state.last_activity = 100.0;
        // A small vx shows that falling asleep stops the duck.
        state.vx = 3.0F;
        // 0.01 s before the wait ends the duck stays idle; at exactly the wait it sleeps.
        step_duck(state, input_at(100.0 + after - 0.01));
        EXPECT_EQ(state.mode, DuckMode::Idle);
        const auto asleep = step_duck(state, input_at(100.0 + after));
        EXPECT_EQ(state.mode, DuckMode::Sleep);
        EXPECT_EQ(asleep.new_view.pace, Pace::Still);
        EXPECT_EQ(state.vx, 0.0F);
        // Five points is no movement; six is.
        step_duck(state, input_at(200.0, {705.0F, 500.0F}));
        EXPECT_EQ(state.mode, DuckMode::Sleep);
        step_duck(state, input_at(201.0, {706.0F, 500.0F}));
        EXPECT_EQ(state.mode, DuckMode::Idle);
        // Waking counts as activity at the time of the waking step.
        EXPECT_EQ(state.last_activity, 201.0);
    }
}

TEST(Sleep, AChasingDuckSleepsOnlyInSonoAndWakesIntoChaseWhenTheCursorMoves)
{
    for (const Mood mood : {Mood::Feliz, Mood::Triste, Mood::Sono}) {
        SCOPED_TRACE(mood_name(mood));
        SimState state = chasing_duck(mood);
        state.last_activity = 100.0;
        // 108 is 100 plus Sono's 8 s wait; only Sono falls asleep while chasing.
        step_duck(state, input_at(108.0));
        if (mood != Mood::Sono) {
            step_duck(state, input_at(1000.0));
            EXPECT_EQ(state.mode, DuckMode::Chase);
            continue;
        }
        EXPECT_EQ(state.mode, DuckMode::Sleep);
        // An unchanged cursor keeps it asleep.
        step_duck(state, input_at(109.0));
        EXPECT_EQ(state.mode, DuckMode::Sleep);
        // A 20 point cursor move wakes it straight into the chase.
        step_duck(state, input_at(110.0, {720.0F, 500.0F}));
        EXPECT_EQ(state.mode, DuckMode::Chase);
    }
}

// Outside Sono, a sleeping duck with chasing on returns to Chase within one step, even with the
// cursor unchanged.
TEST(Sleep, ASleepingDuckWakesIntoChaseAtOnceOutsideSono)
{
    SimState state = placed_duck(Mood::Feliz);
    state.mode = DuckMode::Sleep;
    state.chasing = true;
    step_duck(state, input_at(10.0));
    EXPECT_EQ(state.mode, DuckMode::Chase);
}

TEST(Commands, WakeAndSetChasingWakeASleepingDuck)
{
    struct Case {
        const char* name;
        SimCommand command;
        bool chasing;
        DuckMode after;
    };
    // Wake returns a sleeping duck to Chase or Idle according to its chasing flag. SetChasing true
    // wakes it into Chase, while SetChasing false leaves it asleep; every case still records
    // activity.
    const std::vector<Case> cases = {
        {"Wake, not chasing", sim::Wake{}, false, DuckMode::Idle},
        {"Wake, chasing", sim::Wake{}, true, DuckMode::Chase},
        {"SetChasing true", sim::SetChasing{true}, false, DuckMode::Chase},
        {"SetChasing false", sim::SetChasing{false}, true, DuckMode::Sleep},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimState state = placed_duck(Mood::Sono);
        state.mode = DuckMode::Sleep;
        state.chasing = c.chasing;
        apply_command(state, c.command, 300.0);
        EXPECT_EQ(state.mode, c.after);
        EXPECT_EQ(state.last_activity, 300.0);
    }
}

TEST(Commands, SetHomeAndSetFreeRoamStopAWalkAndReplanAtOnce)
{
    struct Case {
        const char* name;
        SimCommand command;
    };
    const std::vector<Case> cases = {
        {"SetHome", sim::SetHome{Point{2000.0F, 700.0F}}},
        {"SetFreeRoam", sim::SetFreeRoam{true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimState state = placed_duck();
        state.mode = DuckMode::Walk;
        state.walk_target = {520.0F, 500.0F};
        apply_command(state, c.command, 40.0);
        EXPECT_EQ(state.mode, DuckMode::Idle);
        // A decision time equal to now makes the next step replan.
        EXPECT_EQ(state.next_decision, 40.0);
        // Any step at or after 40 picks a new walk target at once.
        step_duck(state, input_at(40.5));
        EXPECT_EQ(state.mode, DuckMode::Walk);
        EXPECT_NE(state.walk_target, (Point{520.0F, 500.0F}));
    }
    // A chasing duck keeps chasing; only the record changes.
    SimState chasing = chasing_duck();
    apply_command(chasing, sim::SetHome{std::nullopt}, 40.0);
    apply_command(chasing, sim::SetFreeRoam{true}, 40.0);
    EXPECT_EQ(chasing.mode, DuckMode::Chase);
    // For a chasing duck the decision time stays where placed_duck put it.
    EXPECT_EQ(chasing.next_decision, 1e9);
    EXPECT_TRUE(chasing.free_roam);
}

TEST(Commands, SetMoodChangesTheMoodOnly)
{
    SimState state = grabbing_duck();
    // Changing the mood during a grab leaves the grab running.
    apply_command(state, sim::SetMood{Mood::Triste}, 101.0);
    EXPECT_EQ(state.mood, Mood::Triste);
    EXPECT_EQ(state.mode, DuckMode::Grab);
}

TEST(Hold, StartHoldCarriesTheDuckFromAnyModeAndEndHoldMakesTheDropHome)
{
    for (const DuckMode mode : {DuckMode::Idle, DuckMode::Walk, DuckMode::Chase, DuckMode::Sleep}) {
        SCOPED_TRACE(duck_mode_name(mode));
        SimState state = placed_duck(Mood::Sono);
        state.mode = mode;
        state.vx = 40.0F;
        // The hold offset is the grab point minus the duck's position: (510 − 500, 450 − 500) =
        // (10, −50).
        apply_command(state, sim::StartHold{{510.0F, 450.0F}}, 60.0);
        EXPECT_EQ(state.mode, DuckMode::Held);
        EXPECT_EQ(state.hold_offset, (Point{10.0F, -50.0F}));
        EXPECT_EQ(state.vx, 0.0F);
        EXPECT_FALSE(state.release_reason.has_value());

        // Carried to the cursor minus the offset: (910 − 10, 650 + 50) = (900, 700). Being carried
        // counts as activity and asks for fast ticks.
        const auto carried = step_duck(state, input_at(70.0, {910.0F, 650.0F}));
        EXPECT_EQ(carried.position, (Point{900.0F, 700.0F}));
        EXPECT_EQ(carried.new_view.mode, DuckMode::Held);
        EXPECT_TRUE(carried.fast_tick);
        EXPECT_EQ(state.last_activity, 70.0);
        // No home change is reported while the duck is still being carried.
        EXPECT_FALSE(carried.home_changed.has_value());

        // Ending the hold makes the drop point the home, starts a cooldown of 71 + 4, and puts the
        // next decision at least 8 s off.
        apply_command(state, sim::EndHold{}, 71.0);
        EXPECT_EQ(state.mode, DuckMode::Idle);
        EXPECT_EQ(state.home, (Point{900.0F, 700.0F}));
        EXPECT_EQ(state.grab_cooldown_until, 75.0);
        EXPECT_GE(state.next_decision, 79.0);
        const auto dropped = step_duck(state, input_at(71.5, {910.0F, 650.0F}));
        // The new home is reported on the next step and on no later one.
        EXPECT_EQ(dropped.home_changed, (Point{900.0F, 700.0F}));
        EXPECT_FALSE(step_duck(state, input_at(72.0, {910.0F, 650.0F})).home_changed.has_value());
    }
}

TEST(Hold, EndHoldWhileNotHeldIsIgnored)
{
    for (const DuckMode mode : {DuckMode::Idle, DuckMode::Chase, DuckMode::Grab, DuckMode::Sleep}) {
        SCOPED_TRACE(duck_mode_name(mode));
        SimState state = chasing_duck();
        state.mode = mode;
        const std::uint64_t rng = state.rng_state;
        apply_command(state, sim::EndHold{}, 60.0);
        EXPECT_EQ(state.mode, mode);
        EXPECT_FALSE(state.home.has_value());
        EXPECT_FALSE(state.home_changed.has_value());
        // The cooldown keeps its starting value of 0 from make_sim_state.
        EXPECT_EQ(state.grab_cooldown_until, 0.0);
        EXPECT_EQ(state.rng_state, rng);
    }
}

TEST(Hold, StartHoldDuringAGrabReleasesItFirst)
{
    SimState state = grabbing_duck();
    // Starting a hold during a grab records a Command release, and the next step reports it as
    // released.
    apply_command(state, sim::StartHold{{500.0F, 500.0F}}, 150.0);
    EXPECT_EQ(state.mode, DuckMode::Held);
    EXPECT_EQ(state.release_reason, ReleaseReason::Command);
    EXPECT_EQ(step_duck(state, input_at(150.1, {500.0F, 500.0F})).released, ReleaseReason::Command);
}

TEST(Pace, FollowsTheSpeedWithSlowAtBothThresholds)
{
    struct Case {
        float speed;
        Pace pace;
    };
    // Below 5 the duck is Still, from 5 up to 260 inclusive it is Slow, and only above 260 is it
    // Fast.
    const std::vector<Case> cases = {
        {0.0F, Pace::Still}, {4.99F, Pace::Still}, {5.0F, Pace::Slow}, {260.0F, Pace::Slow}, {260.01F, Pace::Fast}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        SimState state = placed_duck();
        // An idle duck with dt 0 keeps its velocity.
        state.vy = c.speed;
        EXPECT_EQ(step_duck(state, input_at(10.0, {700.0F, 500.0F}, 0.0F)).new_view.pace, c.pace);
    }
}

TEST(Facing, FollowsTheVelocityBeyondTwentyAndOtherwiseTheCursorForSozinho)
{
    struct Case {
        const char* name;
        Mood mood;
        float vx;
        float cursor_x;
        bool was_right;
        bool right;
    };
    // Facing follows vx only when its size is above 20, and at exactly ±20 the old facing stays.
    // Sozinho otherwise faces the cursor, turning right when the cursor's x equals the duck's, and
    // velocity still takes precedence.
    const std::vector<Case> cases = {
        {"beyond 20", Mood::Feliz, 20.5F, 0.0F, false, true},
        {"beyond -20", Mood::Feliz, -20.5F, 1000.0F, true, false},
        {"exactly 20 keeps it", Mood::Feliz, 20.0F, 1000.0F, false, false},
        {"exactly -20 keeps it", Mood::Feliz, -20.0F, 0.0F, true, true},
        {"sozinho looks at the cursor", Mood::Sozinho, 20.0F, 0.0F, true, false},
        {"sozinho, cursor straight above", Mood::Sozinho, -20.0F, 500.0F, false, true},
        {"sozinho, velocity first", Mood::Sozinho, 25.0F, 0.0F, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimState state = placed_duck(c.mood);
        state.vx = c.vx;
        state.facing_right = c.was_right;
        state.last_cursor = {c.cursor_x, 500.0F};
        const auto output = step_duck(state, input_at(10.0, {c.cursor_x, 500.0F}, 0.0F));
        EXPECT_EQ(state.facing_right, c.right);
        EXPECT_EQ(output.new_view.facing, c.right ? Facing::Right : Facing::Left);
    }
}

TEST(Chase, RaivaShakesByUpToTwoPointsWhileFasterThanTen)
{
    // Forty generator states check the shake against draws replayed on a copy of the state.
    for (std::uint64_t s = 1; s <= 40; ++s) {
        SimState state = chasing_duck(Mood::Raiva);
        state.rng_state = s;
        state.drag_enabled = false;
        const Point cursor{1500.0F, 482.0F};
        state.last_cursor = cursor;
        // Already at the chase speed: with dt 0 only the shake moves it.
        const Point v = 700.0F * normalise(cursor + Point{14.0F, 18.0F} - Point{500.0F, 500.0F});
        state.vx = v.x;
        state.vy = v.y;
        // Replays the two draws, u for x and w for y, that a shaking step takes.
        std::uint64_t expected_rng = s;
        const float u = next_f32(expected_rng);
        const float w = next_f32(expected_rng);
        const auto output = step_duck(state, input_at(10.0, cursor, 0.0F));
        // Worked case: u = 0.75 gives x = 500 + 2 × 0.5 = 501, and the offset never exceeds the
        // jitter of 2.
        EXPECT_FLOAT_EQ(output.position.x, 500.0F + 2.0F * (2.0F * u - 1.0F));
        EXPECT_FLOAT_EQ(output.position.y, 500.0F + 2.0F * (2.0F * w - 1.0F));
        EXPECT_LE(std::fabs(output.position.x - 500.0F), 2.0F);
        EXPECT_LE(std::fabs(output.position.y - 500.0F), 2.0F);
        EXPECT_EQ(state.rng_state, expected_rng);
    }
    // Standing still (speed 0): no shake and no draw.
    SimState still = chasing_duck(Mood::Raiva);
    const std::uint64_t rng = still.rng_state;
    const auto output = step_duck(still, input_at(10.0, {700.0F, 500.0F}, 0.0F));
    EXPECT_EQ(output.position, (Point{500.0F, 500.0F}));
    EXPECT_EQ(still.rng_state, rng);
}

TEST(Chase, StopsWithinTheMoodsStopRadius)
{
    struct Case {
        Mood mood;
        float goal_distance;
        bool stops;
    };
    // The stop radius is inclusive: Triste stops at 220 but not at 221, and Sono stops at 60 but
    // not at 61. A stopped chase reports slow_chase, and every chase step asks for fast ticks.
    const std::vector<Case> cases = {
        {Mood::Triste, 220.0F, true}, {Mood::Triste, 221.0F, false}, {Mood::Feliz, 3.0F, true},
        {Mood::Sono, 60.0F, true},    {Mood::Sono, 61.0F, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(mood_name(c.mood)) + " at " + std::to_string(c.goal_distance));
        SimState state = chasing_duck(c.mood);
        state.drag_enabled = false;
        // The goal is the cursor plus (14, 18), so the goal distance lies along x alone.
        const Point cursor{500.0F + c.goal_distance - 14.0F, 482.0F};
        state.last_cursor = cursor;
        const auto output = step_duck(state, input_at(10.0, cursor, 0.016F));
        EXPECT_EQ(output.position == (Point{500.0F, 500.0F}), c.stops);
        EXPECT_EQ(output.slow_chase, c.stops);
        EXPECT_TRUE(output.fast_tick);
    }
}

TEST(Clamp, KeepsTheDuckInsideTheRoamRectangle)
{
    SimState state = placed_duck();
    state.mode = DuckMode::Held;
    state.hold_offset = {0.0F, 0.0F};
    // With a zero offset the duck goes to the cursor, which is clamped to the left edge at 20 and
    // the bottom edge at 120 + 960 = 1080.
    EXPECT_EQ(step_duck(state, input_at(10.0, {-500.0F, 5000.0F})).position, (Point{20.0F, 1080.0F}));
}

} // namespace
} // namespace lumbo
