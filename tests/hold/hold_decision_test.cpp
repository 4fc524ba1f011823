/*
 * Drives decide_hold with scripted input samples and checks, poll by poll, whether the window
 * switches to take mouse events or to click through, and whether a StartHold or EndHold message
 * comes out. describe turns each poll into a short text, and run feeds a whole sequence through
 * one fresh HoldWatcherState. The cases therefore test edges across polls rather than single
 * samples. Separate tests check that nothing happens before the duck is placed and where the hit
 * box edges lie.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hold/hold_watcher.h"

namespace lumbo {
namespace {

// The duck's feet at (500, 600): the hit box spans x 452..544, y 500..604.
const DuckPosition placed{500.0F, 600.0F, 1.0F, true};

// The default cursor (500, 560) lies inside the box of placed.
platform::HoldSample sample(bool control, bool button, float x = 500.0F, float y = 560.0F)
{
    return {control, button, x, y};
}

// A sample with no cursor position, which counts as outside the box.
platform::HoldSample no_cursor(bool control, bool button) { return {control, button, std::nullopt, std::nullopt}; }

// One poll as a short text: the window switch, then the message.
std::string describe(const HoldDecision& decision)
{
    std::string text;
    // interactive is set only on a poll that changes the switch; the trailing space separates it
    // from a message, as in "take-mouse StartHold(500,560)".
    if (decision.interactive) {
        text += *decision.interactive ? "take-mouse " : "click-through ";
    }
    if (decision.message) {
        if (const auto* start = std::get_if<sim::StartHold>(&*decision.message)) {
            // Coordinates are cut to int, so 510.7 would print as 510.
            text += "StartHold(" + std::to_string(static_cast<int>(start->at.x)) + "," +
                    std::to_string(static_cast<int>(start->at.y)) + ")";
        } else if (std::holds_alternative<sim::EndHold>(*decision.message)) {
            text += "EndHold";
        } else {
            text += "other";
        }
    }
    // A poll with neither a switch nor a message reads as "-".
    return text.empty() ? "-" : text;
}

std::vector<std::string> run(const std::vector<platform::HoldSample>& samples, const DuckPosition& position = placed)
{
    // A fresh state for each run, so no case inherits button or hover edges from another.
    HoldWatcherState state;
    std::vector<std::string> polls;
    for (const auto& s : samples) {
        polls.push_back(describe(decide_hold(state, position, s)));
    }
    return polls;
}

TEST(HoldDecision, SequencesOfPolls)
{
    struct Case {
        const char* name;
        std::vector<platform::HoldSample> samples;
        std::vector<std::string> polls;
    };
    // A StartHold needs Control, the cursor in the box and the button going from up to down on
    // that same poll. Once carrying, leaving the box changes nothing until the button comes up.
    // The release then gives EndHold, preceded by click-through when the cursor has left.
    const std::vector<Case> cases = {
        {"a press with Control over the duck carries it until the button comes up",
         {sample(true, false), sample(true, true, 510, 580), sample(true, true, 900, 100), sample(false, false, 900, 100)},
         {"take-mouse ", "StartHold(510,580)", "-", "click-through EndHold"}},
        {"the release ends the carry with Control still held over the duck",
         {sample(true, false), sample(true, true), sample(true, false)},
         {"take-mouse ", "StartHold(500,560)", "EndHold"}},
        {"a press outside, then moving in with Control, starts nothing",
         {sample(true, true, 100, 100), sample(true, true), sample(true, true)},
         {"-", "take-mouse ", "-"}},
        {"the button held first, Control pressed over the duck afterwards, starts nothing",
         {sample(false, true), sample(true, true), sample(true, false), sample(true, true)},
         {"-", "take-mouse ", "-", "StartHold(500,560)"}},
        {"hovering and leaving switch the window once each way",
         {sample(true, false), sample(true, false), sample(false, false), sample(false, false), sample(true, false, 10, 10)},
         {"take-mouse ", "-", "click-through ", "-", "-"}},
        {"a press without Control starts nothing",
         {sample(false, false), sample(false, true)},
         {"-", "-"}},
        {"no cursor counts as outside, and a carry still ends",
         {sample(true, false), sample(true, true), no_cursor(true, true), no_cursor(true, false), no_cursor(true, true)},
         {"take-mouse ", "StartHold(500,560)", "-", "click-through EndHold", "-"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.samples), c.polls);
    }
}

TEST(HoldDecision, NothingHappensBeforeTheDuckIsPlaced)
{
    // Same feet and scale as placed, but with the placed flag false.
    const DuckPosition unknown{500.0F, 600.0F, 1.0F, false};
    EXPECT_EQ(run({sample(true, false), sample(true, true), sample(true, false)}, unknown), (std::vector<std::string>{"-", "-", "-"}));

    // The button's state is not noted either: a press seen only while the
    // duck was unknown still counts as a press edge once it is placed.
    HoldWatcherState state;
    // The press is seen while the duck is unknown, yet prev_button stays false, so the first
    // placed poll finds an up-to-down edge and both switches and starts.
    decide_hold(state, unknown, sample(true, true));
    EXPECT_FALSE(state.prev_button);
    EXPECT_EQ(describe(decide_hold(state, placed, sample(true, true))), "take-mouse StartHold(500,560)");
}

TEST(HoldDecision, TheHitBoxIncludesItsEdges)
{
    struct Case {
        float x;
        float y;
        bool inside;
    };
    // With the feet at (500, 600) and scale 1, the box runs from 48 left to 44 right of the feet
    // and from 100 above to 4 below; each edge is tried on it and a tenth beyond.
    const std::vector<Case> cases = {
        {452.0F, 560.0F, true},  {544.0F, 560.0F, true},  {500.0F, 500.0F, true},  {500.0F, 604.0F, true},
        {451.9F, 560.0F, false}, {544.1F, 560.0F, false}, {500.0F, 499.9F, false}, {500.0F, 604.1F, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(in_hit_box(placed, c.x, c.y), c.inside);
    }
    // The box grows with the scale.
    const DuckPosition doubled{500.0F, 600.0F, 2.0F, true};
    // Scale 2 doubles every offset, giving x 404..588 and y 400..608.
    EXPECT_TRUE(in_hit_box(doubled, 404.0F, 400.0F));
    EXPECT_TRUE(in_hit_box(doubled, 588.0F, 608.0F));
    EXPECT_FALSE(in_hit_box(doubled, 588.0F, 608.1F));
}

} // namespace
} // namespace lumbo
