/*
 * Checks the GTK window host through a live shell and XProbe, using a window configured up front
 * like the duck and a settings window made at run time. Each test drives the shell from a side
 * thread and makes changes through the host. It then polls the X server with eventually until the
 * window's facts match.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "platform/linux/testing/x_probe.h"
#include "platform/window_host.h"
#include "shell_harness.h"

namespace lumbo::linux_test {
namespace {

using platform::ActivationPolicy;
using platform::WindowEvent;
using platform::WindowOptions;
using platform::linux_x11::LinuxShell;
using platform::linux_x11::WindowPlan;
using platform::linux_x11::testing::WindowFacts;
using platform::linux_x11::testing::XProbe;

// A plan shaped like the duck's window: 128 pixels square, hidden at start, undecorated,
// transparent, above others, on every workspace, off the taskbar and never focused.
WindowPlan duck_like(const std::string& title)
{
    WindowPlan plan;
    plan.label = "duck";
    plan.page = "probe.html";
    plan.title = title;
    plan.width = 128;
    plan.height = 128;
    plan.visible = false;
    plan.decorations = false;
    plan.transparent = true;
    plan.always_on_top = true;
    plan.all_workspaces = true;
    plan.skip_taskbar = true;
    plan.resizable = false;
    plan.focus = false;
    plan.focusable = false;
    return plan;
}

std::optional<WindowFacts> facts_of(XProbe& probe, const std::string& title)
{
    const auto found = probe.windows_titled(title);
    // Only the first window with that title is examined; if none is found there are no facts.
    return found.empty() ? std::nullopt : probe.facts(found.front());
}

TEST(GtkWindowHost, ConfiguredDuckWindowStartsHiddenThenShowsWhereAskedAboveAndClickThrough)
{
    const std::string title = "probe duck window";
    auto shell = LinuxShell::create(probe_setup({duck_like(title)}), probe_hooks(std::make_shared<Reports>()));
    ASSERT_TRUE(shell) << shell.error();
    auto app = (*shell)->app();
    drive(**shell, [&] {
        XProbe probe;
        ASSERT_TRUE(probe.connected());
        // The configured window exists on the server, unmapped, before anything shows it.
        ASSERT_TRUE(eventually([&] { return facts_of(probe, title).has_value(); }));
        EXPECT_FALSE(facts_of(probe, title)->mapped);

        auto window = app->platform().windows->find("duck");
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->label(), "duck");
        EXPECT_TRUE(window->set_position(300, 200));
        EXPECT_TRUE(window->show());
        // Ignoring mouse events appears from outside as an empty input shape, input_rectangles 0,
        // as checked below.
        EXPECT_TRUE(window->set_ignore_mouse_events(true));
        EXPECT_TRUE(window->set_always_on_top(true));
        ASSERT_TRUE(eventually([&] {
            const auto facts = facts_of(probe, title);
            return facts && facts->mapped && facts->x == 300 && facts->y == 200 && facts->has_state("_NET_WM_STATE_ABOVE");
        }));
        const auto facts = *facts_of(probe, title);
        EXPECT_EQ(facts.width, 128);
        EXPECT_EQ(facts.height, 128);
        EXPECT_EQ(facts.depth, 32) << "a transparent window has an alpha visual";
        EXPECT_TRUE(facts.undecorated);
        EXPECT_FALSE(facts.accepts_input) << "the duck never takes the keyboard focus";
        EXPECT_TRUE(facts.all_desktops);
        for (const char* state : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
            EXPECT_TRUE(facts.has_state(state)) << state;
        }
        EXPECT_TRUE(eventually([&] { return facts_of(probe, title)->input_rectangles == 0; }));

        EXPECT_TRUE(window->set_ignore_mouse_events(false));
        EXPECT_TRUE(eventually([&] { return facts_of(probe, title)->input_rectangles > 0; }));
        // A negative x is accepted, placing the window partly past the left edge.
        EXPECT_TRUE(window->set_position(-20, 500));
        EXPECT_TRUE(eventually([&] {
            const auto moved = facts_of(probe, title);
            return moved->x == -20 && moved->y == 500;
        }));

        // A second window labelled "duck" is refused, and the error names the label.
        auto again = app->platform().windows->create(WindowOptions{"duck", "probe.html", "another", 100, 100, true, false, false, nullptr});
        ASSERT_FALSE(again);
        EXPECT_NE(again.error().find("duck"), std::string::npos);
    });
}

TEST(GtkWindowHost, RunTimeWindowShowsItsPageCentredFollowsThePolicyAndReportsItsDestruction)
{
    auto reports = std::make_shared<Reports>();
    auto shell = LinuxShell::create(probe_setup(), probe_hooks(reports));
    ASSERT_TRUE(shell) << shell.error();
    auto app = (*shell)->app();
    const std::string title = "Lumbo — Configurações (probe)";
    drive(**shell, [&] {
        XProbe probe;
        // Atomic because the Destroyed callback and the polling driver may run on different
        // threads.
        std::atomic<int> destroyed{0};
        auto open = [&] {
            WindowOptions options{"settings", "probe.html?case=load&label=settings", title, 460, 720, false, true, true,
                                  [&](WindowEvent event) {
                                      if (event == WindowEvent::Destroyed) {
                                          ++destroyed;
                                      }
                                  }};
            return app->platform().windows->create(std::move(options));
        };
        EXPECT_TRUE(app->platform().windows->set_activation_policy(ActivationPolicy::Regular));
        ASSERT_TRUE(open());
        // The load case reports the path and query string the page saw, which shows the query
        // reached the page while the path alone picked the file.
        const auto loaded = reports->wait_for("loaded");
        ASSERT_TRUE(loaded);
        EXPECT_EQ((*loaded)["path"], "/probe.html");
        EXPECT_EQ((*loaded)["search"], "?case=load&label=settings");

        ASSERT_TRUE(eventually([&] {
            const auto facts = facts_of(probe, title);
            return facts && facts->mapped;
        }));
        auto facts = *facts_of(probe, title);
        EXPECT_EQ(facts.width, 460);
        EXPECT_EQ(facts.height, 720);
        EXPECT_NEAR(facts.x + facts.width / 2, 640, 40);
        // Under the Regular policy the window appears in the taskbar; switching to Accessory below
        // hides it.
        EXPECT_FALSE(facts.has_state("_NET_WM_STATE_SKIP_TASKBAR"));

        EXPECT_TRUE(app->platform().windows->set_activation_policy(ActivationPolicy::Accessory));
        EXPECT_TRUE(eventually([&] { return facts_of(probe, title)->has_state("_NET_WM_STATE_SKIP_TASKBAR"); }));

        EXPECT_FALSE(open()) << "one window per label";
        // A close request from another client destroys the window, fires the callback once and
        // frees the label for reuse.
        probe.request_close(facts.id);
        ASSERT_TRUE(eventually([&] { return destroyed.load() == 1; }));
        EXPECT_EQ(app->platform().windows->find("settings"), nullptr);
        EXPECT_TRUE(open()) << "the label is free again";
    });
}

} // namespace
} // namespace lumbo::linux_test
