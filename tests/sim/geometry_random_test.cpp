/*
 * Checks the helpers beneath the duck simulation. These are the 64-bit generator with its float
 * and double draws, the clock seed, the vector helpers normalise and approach, and clamp_to_rect
 * on normal, degenerate and non-finite rectangles. They also cover random_far_point's candidate
 * search and the mood and release-name tables. Each generator helper advances its state in place,
 * so tests replay draws on a copy of the state to predict both the values and the final state.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "sim/duck_behaviour.h"
#include "sim/geometry.h"
#include "sim/mood_profile.h"
#include "sim/random.h"
#include "sim/release_reason.h"

namespace lumbo {
namespace {

// Infinity and NaN build the degenerate rectangles and points below.
constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

TEST(Random, WyrandGivesTheReferenceSequence)
{
    // Worked out apart from this code, with Python's big integers.
    std::uint64_t state = 0x0123456789abcdefULL;
    // Each call advances the state and returns the next value, so the order of these checks
    // matters.
    EXPECT_EQ(next_u64(state), 0x368d5c952174cc4dULL);
    EXPECT_EQ(next_u64(state), 0x09014ced49dd0226ULL);
    EXPECT_EQ(next_u64(state), 0x385a54d9be575d3fULL);
    EXPECT_EQ(state, 0x88c3eecd88f137deULL);
}

TEST(Random, FloatDrawsStayBelowOneAndRedrawTheRoundedUpOne)
{
    // From this state the next 63-bit draw rounds to 2^63 as a 32-bit float.
    constexpr std::uint64_t rounds_up = 2912851;
    std::uint64_t probe = rounds_up;
    // Confirms the premise: converted to float and scaled by 2^-63, this draw comes out exactly 1.
    ASSERT_EQ(static_cast<float>(next_u64(probe) >> 1) * 0x1p-63F, 1.0F);

    std::uint64_t state = rounds_up;
    // next_f32 rejects that draw and takes the following one, using up two u64 draws in all.
    const float value = next_f32(state);
    EXPECT_LT(value, 1.0F);
    std::uint64_t expected = rounds_up;
    next_u64(expected);
    const float second = static_cast<float>(next_u64(expected) >> 1) * 0x1p-63F;
    EXPECT_EQ(value, second);
    EXPECT_EQ(state, expected);

    // Across 2000 seeds, both draw kinds stay within [0, 1).
    for (std::uint64_t s = 0; s < 2000; ++s) {
        std::uint64_t a = s;
        const double d = next_f64(a);
        const float f = next_f32(a);
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
        ASSERT_GE(f, 0.0F);
        ASSERT_LT(f, 1.0F);
    }
}

TEST(Random, SeedIsTheWallClockInNanoseconds)
{
    // 2020-01-01 in nanoseconds since 1970.
    EXPECT_GT(seed_from_wall_clock(), 1'577'836'800'000'000'000ULL);
}

TEST(Vectors, NormaliseAndApproach)
{
    EXPECT_EQ(normalise({3.0F, 4.0F}), (Point{0.6F, 0.8F}));
    // A vector this short gives zero instead of a direction.
    EXPECT_EQ(normalise({0.0000005F, 0.0F}), (Point{0.0F, 0.0F}));
    EXPECT_EQ(normalise({0.0F, 0.0F}), (Point{0.0F, 0.0F}));

    // Limited as a vector, not per axis.
    const Point step = approach({0.0F, 0.0F}, {30.0F, 40.0F}, 5.0F);
    EXPECT_FLOAT_EQ(step.x, 3.0F);
    EXPECT_FLOAT_EQ(step.y, 4.0F);
    // When the target lies within the step limit, the result is the target itself: the gap (3, 4)
    // has length 5.
    EXPECT_EQ(approach({1.0F, 1.0F}, {4.0F, 5.0F}, 5.0F), (Point{4.0F, 5.0F}));
    // A gap this small reaches the target even with a step limit of zero.
    EXPECT_EQ(approach({1.0F, 1.0F}, {1.0F, 1.0000001F}, 0.0F), (Point{1.0F, 1.0000001F}));
}

TEST(Clamp, ClampsIntoTheRectangleEdgesIncluded)
{
    // The right edge is 20 + 100 = 120 and the bottom is 120 + 50 = 170; both edges are inclusive.
    const Rect rect{20.0F, 120.0F, 100.0F, 50.0F};
    EXPECT_EQ(clamp_to_rect(rect, {0.0F, 0.0F}), (Point{20.0F, 120.0F}));
    EXPECT_EQ(clamp_to_rect(rect, {500.0F, 500.0F}), (Point{120.0F, 170.0F}));
    EXPECT_EQ(clamp_to_rect(rect, {50.0F, 150.0F}), (Point{50.0F, 150.0F}));
    EXPECT_EQ(clamp_to_rect(rect, {120.0F, 170.0F}), (Point{120.0F, 170.0F}));
}

TEST(Clamp, ARectangleTheClampCannotServeKeepsTheDuckAtItsCorner)
{
    struct Case {
        const char* name;
        Rect rect;
        Point p;
        Point expected;
    };
    // A negative width pins x to the left edge, and a negative height pins y to the top. A
    // non-finite size pins the point to the corner, while a non-finite corner leaves the point as
    // it was. In a non-finite point, NaN x goes to the left edge and infinite y to the bottom
    // edge.
    const std::vector<Case> cases = {
        {"narrower than 40 points", {20.0F, 120.0F, -10.0F, 500.0F}, {900.0F, 300.0F}, {20.0F, 300.0F}},
        {"lower than 120 points", {20.0F, 120.0F, 800.0F, -100.0F}, {50.0F, 10.0F}, {50.0F, 120.0F}},
        {"infinite size", {20.0F, 120.0F, inf, nan}, {900.0F, 300.0F}, {20.0F, 120.0F}},
        {"non-finite corner", {nan, -inf, 100.0F, 100.0F}, {50.0F, 50.0F}, {50.0F, 50.0F}},
        {"non-finite point", {20.0F, 120.0F, 100.0F, 100.0F}, {nan, inf}, {20.0F, 220.0F}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Point clamped = clamp_to_rect(c.rect, c.p);
        EXPECT_EQ(clamped, c.expected);
        EXPECT_TRUE(std::isfinite(clamped.x) && std::isfinite(clamped.y));
    }
}

TEST(Clamp, AStepInADegenerateRoamRectangleStaysFinite)
{
    // Fifty steps of a chasing, free-roaming Raiva duck in each broken rectangle must keep the
    // position finite.
    for (const Rect rect : {Rect{20.0F, 120.0F, -30.0F, -80.0F}, Rect{nan, nan, nan, nan}, Rect{20.0F, 120.0F, inf, inf}}) {
        SimState state = make_sim_state(Mood::Raiva, 9);
        state.chasing = true;
        state.free_roam = true;
        StepInput input;
        input.roam_rect = rect;
        input.default_home = {1000.0F, 800.0F};
        input.cursor = {300.0F, 300.0F};
        input.dt = 0.05F;
        input.trusted = true;
        for (int i = 0; i < 50; ++i) {
            input.now = i * 0.05;
            const auto output = step_duck(state, input);
            ASSERT_TRUE(std::isfinite(output.position.x) && std::isfinite(output.position.y));
        }
    }
}

TEST(FarPoint, TakesTheFirstFarCandidateOrElseTheEighth)
{
    const Rect rect{0.0F, 0.0F, 100.0F, 100.0F};
    // Draws u, v per candidate: the eighth uses the 15th and 16th.
    std::uint64_t expected = 77;
    std::vector<float> draws;
    for (int i = 0; i < 16; ++i) {
        draws.push_back(next_f32(expected));
    }

    SimState near = make_sim_state(Mood::Feliz, 77);
    // From the rectangle's centre with scale 1 no candidate is far enough, so the eighth is
    // returned and all 16 draws are used.
    const Point eighth = random_far_point(near, rect, {50.0F, 50.0F}, 1.0F);
    EXPECT_EQ(eighth, (Point{draws[14] * 100.0F, draws[15] * 100.0F}));
    EXPECT_EQ(near.rng_state, expected);

    SimState far = make_sim_state(Mood::Feliz, 77);
    // From a point far outside, the first candidate already qualifies.
    EXPECT_EQ(random_far_point(far, rect, {-1000.0F, -1000.0F}, 1.0F), (Point{draws[0] * 100.0F, draws[1] * 100.0F}));

    // The scale shrinks the distance asked for: at 0 any candidate will do.
    SimState scaled = make_sim_state(Mood::Feliz, 77);
    EXPECT_EQ(random_far_point(scaled, rect, {50.0F, 50.0F}, 0.0F), (Point{draws[0] * 100.0F, draws[1] * 100.0F}));
}

TEST(Tables, ProfilesAndReleaseNames)
{
    // Spot checks of table values that the behaviour tests rely on, such as Sono's 8 s sleep wait
    // and 60 point stop radius.
    const MoodProfile sono = profile_for(Mood::Sono);
    EXPECT_EQ(sono.walk_speed, 30.0F);
    EXPECT_EQ(sono.stop_radius, 60.0F);
    EXPECT_EQ(sono.sleep_after, 8.0);
    EXPECT_EQ(profile_for(Mood::Raiva).jitter, 2.0F);
    EXPECT_EQ(profile_for(Mood::Raiva).grab_speed, 420.0F);
    EXPECT_TRUE(profile_for(Mood::Sozinho).faces_cursor);
    EXPECT_EQ(profile_for(Mood::Triste).chase_accel, 600.0F);
    EXPECT_EQ(release_reason_name(ReleaseReason::Timeout), "Timeout");
    EXPECT_EQ(release_reason_name(ReleaseReason::Fight), "Fight");
    EXPECT_EQ(release_reason_name(ReleaseReason::Command), "Command");
    EXPECT_EQ(release_reason_name(ReleaseReason::PointerLost), "PointerLost");
}

} // namespace
} // namespace lumbo
