/*
 * Runs the real program and watches its duck window from outside through XProbe: how it first
 * appears, whether clicks pass through it unless Control is held, how a Control drag moves it and
 * is saved, and how the chase shortcut brings it to the pointer. Each test starts its own
 * ProgramRun with a settings file whose home point decides where the duck appears. The window's
 * top-left corner sits 64 left of and 120 above that point.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/linux/testing/x_probe.h"
#include "program_run.h"
#include "shell_harness.h"

namespace lumbo::linux_test {
namespace {

using platform::linux_x11::testing::WindowFacts;
using platform::linux_x11::testing::XProbe;

// The duck window the first time it is seen on screen, and whether it was
// seen hidden before.
struct FirstShow {
    WindowFacts facts;
    bool seen_hidden = false;
};

// Polls every 5 ms for up to 30 s, a short step so a brief hidden phase is less likely to fall
// between two looks; any unmapped sighting before the first mapped one sets seen_hidden.
std::optional<FirstShow> wait_for_first_show(XProbe& probe)
{
    FirstShow first;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (const auto facts = duck_window_facts(probe)) {
            if (facts->mapped) {
                first.facts = *facts;
                return first;
            }
            first.seen_hidden = true;
        }
        std::this_thread::sleep_for(5ms);
    }
    return std::nullopt;
}

TEST(Program, DuckWindowStartsHiddenThenShowsAtItsHomeAboveClickThroughAndUnfocused)
{
    XProbe probe;
    // Puts the pointer outside the area the duck will cover when it shows.
    probe.move_pointer(100, 100);
    ProgramRun program(config_json("sono", true, "[600.0, 500.0]"));
    ASSERT_TRUE(program.started());
    const auto first = wait_for_first_show(probe);
    ASSERT_TRUE(first) << "the duck never showed";
    EXPECT_TRUE(first->seen_hidden) << "the window exists, hidden, before the duck is placed";
    // Home [600, 500] puts the corner at 600 − 64 = 536 and 500 − 120 = 380, within 8 pixels.
    EXPECT_NEAR(first->facts.x, 600 - 64, 8);
    EXPECT_NEAR(first->facts.y, 500 - 120, 8);
    EXPECT_EQ(first->facts.width, 128);
    EXPECT_EQ(first->facts.height, 128);
    EXPECT_TRUE(first->facts.undecorated);
    EXPECT_FALSE(first->facts.accepts_input);
    EXPECT_TRUE(first->facts.all_desktops);
    ASSERT_TRUE(eventually([&] {
        const auto facts = duck_window_facts(probe);
        return facts && facts->has_state("_NET_WM_STATE_ABOVE") && facts->input_rectangles == 0;
    })) << "above other windows and click-through";

    // A click on the duck reaches the window below it...
    const auto at = *duck_window_facts(probe);
    const int click_x = at.x + 62;
    const int click_y = at.y + 72;
    // This 228 × 228 window starts 50 pixels up and left of the duck and covers it with 50 pixels
    // to spare on each side, so the click point lies over both.
    const auto below = probe.create_window(at.x - 50, at.y - 50, 228, 228);
    probe.move_pointer(click_x, click_y);
    probe.button(1, true);
    probe.button(1, false);
    EXPECT_TRUE(eventually([&] { return probe.button_presses(below) == 1; }, 5s));

    // ...but with Control held over the duck the duck takes it.
    probe.key("Control_L", true);
    // The one-pixel move gives pointer motion while Control is down; the duck then takes clicks
    // once its input shape is no longer empty.
    probe.move_pointer(click_x + 1, click_y);
    EXPECT_TRUE(eventually([&] { return duck_window_facts(probe)->input_rectangles > 0; }, 5s));
    probe.button(1, true);
    probe.button(1, false);
    probe.key("Control_L", false);
    // The pause lets a press that went through reach the lower window before its count is checked
    // to still be 1.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(probe.button_presses(below), 1);
    EXPECT_TRUE(eventually([&] { return duck_window_facts(probe)->input_rectangles == 0; }, 5s));
    probe.destroy_window(below);
}

TEST(Program, CtrlDragCarriesTheDuckAndTheDropPointIsSaved)
{
    XProbe probe;
    probe.move_pointer(100, 100);
    ProgramRun program(config_json("sono", true, "[400.0, 600.0]"));
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(wait_for_first_show(probe));
    ASSERT_TRUE(eventually([&] { return duck_window_facts(probe)->input_rectangles == 0; }));
    const auto start = *duck_window_facts(probe);
    const int grab_x = start.x + 62;
    const int grab_y = start.y + 72;
    const int dx = 380;
    const int dy = -250;

    probe.key("Control_L", true);
    probe.move_pointer(grab_x, grab_y);
    ASSERT_TRUE(eventually([&] { return duck_window_facts(probe)->input_rectangles > 0; }, 5s));
    probe.button(1, true);
    std::this_thread::sleep_for(100ms);
    for (int step = 1; step <= 20; ++step) {
        // Twenty steps of dx * step / 20 with integer division: step 1 is (19, −12), and step 20
        // lands exactly on (380, −250).
        probe.move_pointer(grab_x + dx * step / 20, grab_y + dy * step / 20);
        std::this_thread::sleep_for(30ms);
    }
    std::this_thread::sleep_for(200ms);
    probe.button(1, false);
    probe.key("Control_L", false);

    EXPECT_TRUE(eventually([&] {
        const auto moved = duck_window_facts(probe);
        return std::abs(moved->x - (start.x + dx)) <= 6 && std::abs(moved->y - (start.y + dy)) <= 6;
    })) << "the duck follows the pointer with the same offset";
    // config_json writes "home": with no space before the bracket, so this text only appears once
    // the program has rewritten the file itself.
    ASSERT_TRUE(eventually([&] { return program.config_text().find("\"home\": [") != std::string::npos; }));
    const auto saved = nlohmann::json::parse(program.config_text());
    // The saved home is the corner plus (64, 120). Home [400, 600] starts the corner at (336,
    // 480), so the expected point is (780, 350).
    EXPECT_NEAR(saved["home"][0].get<double>(), start.x + 64 + dx, 6);
    EXPECT_NEAR(saved["home"][1].get<double>(), start.y + 120 + dy, 6);
}

TEST(Program, TheChaseShortcutTypedAsKeysMakesTheDuckFollowThePointer)
{
    XProbe probe;
    probe.move_pointer(1150, 200);
    ProgramRun program(config_json("feliz", true, "[200.0, 900.0]"));
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(wait_for_first_show(probe));
    // Distance from the duck's home point, the corner plus (64, 120), to the pointer at (1150,
    // 200). At the start this is hypot(950, 700), about 1180.
    const auto distance = [&] {
        const auto facts = duck_window_facts(probe);
        return std::hypot(facts->x + 64 - 1150, facts->y + 120 - 200);
    };
    const double before = distance();
    // Types the shortcut as keys: d with Super and Shift held.
    probe.press_keys({"Super_L", "Shift_L"}, "d");
    EXPECT_TRUE(eventually([&] { return distance() < 60; }, 15s)) << "from " << before << " to " << distance();
}

} // namespace
} // namespace lumbo::linux_test
