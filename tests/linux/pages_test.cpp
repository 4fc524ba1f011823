/*
 * Tests the page side of the shell: the invoke bridge between page scripts and the program, events
 * broadcast to listening pages, the page server's content policy and navigation limits, and key
 * delivery to web views. Each test creates a LinuxShell whose windows show probe.html with a case
 * parameter, and probe_hooks route the page's report calls into a shared Reports. The test then
 * waits for named reports and compares their JSON. page_window builds those window plans.
 */
#include <gtest/gtest.h>

#include "platform/linux/testing/x_probe.h"
#include "platform/page_events.h"
#include "platform/window_host.h"
#include "shell_harness.h"

namespace lumbo::linux_test {
namespace {

using nlohmann::json;
using platform::WindowOptions;
using platform::linux_x11::LinuxShell;
using platform::linux_x11::WindowPlan;
using platform::linux_x11::testing::XProbe;

// A 200 x 200 window plan showing page; focus stays off unless a test sets it, as the key test
// does.
WindowPlan page_window(const std::string& label, const std::string& page)
{
    WindowPlan plan;
    plan.label = label;
    plan.page = page;
    plan.title = "probe " + label;
    plan.width = 200;
    plan.height = 200;
    plan.focus = false;
    return plan;
}

TEST(PageBridge, InvokeAnswersOnceRejectsWithValuesAndDeliversEventsBeforeTheReply)
{
    auto reports = std::make_shared<Reports>();
    auto shell = LinuxShell::create(probe_setup({page_window("duck", "probe.html?case=bridge")}), probe_hooks(reports));
    ASSERT_TRUE(shell) << shell.error();
    drive(**shell, [&] {
        const auto log = reports->wait_for("bridge");
        // On failure, prints the page's failed report when there is one, to show why the bridge
        // report never came.
        ASSERT_TRUE(log) << (reports->has("failed") ? reports->wait_for("failed")->dump() : "no report");
        // The order matters: both tick events come before the reply entry, which checks that
        // events reach the page before the invoke's answer.
        const json expected = json::array({
            json::array({"echo", {{"n", 1}, {"text", "pato é"}}}),
            json::array({"refuse",
                         {{"field", "toggleChase"}, {"kind", "inUse"}, {"message", "Essa combinação não está disponível."}}}),
            json::array({"unknown", "comando desconhecido: nope"}),
            json::array({"unknown", std::string("comando desconhecido: echo\0junk", 31)}),
            // A lone surrogate reads as U+FFFD: no name the program knows.
            json::array({"unknown", "comando desconhecido: echo\uFFFDjunk"}),
            json::array({"unknown", "comando desconhecido: echo\uFFFD"}),
            json::array({"unknown", "comando não permitido para esta janela: bridge:listen\uFFFDx"}),
            json::array({"shortcut facility", "string"}),
            json::array({"listen", "number"}),
            json::array({"event", "test:tick", 1, "number"}),
            json::array({"event", "test:tick", 2, "number"}),
            json::array({"reply", "done"}),
            json::array({"after-unlisten", "done"}),
        });
        // dump(2) prints the log indented, which makes a mismatch readable.
        EXPECT_EQ(*log, expected) << log->dump(2);
    });
}

TEST(PageBridge, EventsReachEveryPageThatListens)
{
    auto reports = std::make_shared<Reports>();
    auto shell = LinuxShell::create(probe_setup({page_window("duck", "probe.html?case=listen&label=duck")}),
                                    probe_hooks(reports));
    ASSERT_TRUE(shell) << shell.error();
    auto app = (*shell)->app();
    drive(**shell, [&] {
        // A second window labelled settings is created while the shell runs, so that two pages
        // listen at once.
        WindowOptions settings{"settings", "probe.html?case=listen&label=settings", "probe settings", 300, 300,
                               true, false, false, nullptr};
        ASSERT_TRUE(app->platform().windows->create(std::move(settings)));
        // Both pages must report that they are listening before the emit, or an early event could
        // be missed.
        ASSERT_TRUE(reports->wait_for("listening-duck"));
        ASSERT_TRUE(reports->wait_for("listening-settings"));
        // The payload goes in as JSON text and each page reports it parsed, so it is compared as a
        // JSON object.
        EXPECT_TRUE(app->platform().page_events->emit("test:broadcast", R"({"mood":"feliz","n":[1,2]})"));
        const json payload = {{"mood", "feliz"}, {"n", {1, 2}}};
        EXPECT_EQ(reports->wait_for("heard-duck"), payload);
        EXPECT_EQ(reports->wait_for("heard-settings"), payload);
    });
}

TEST(PageServer, DocumentsCarryThePolicyOnlyTableKeysAreServedAndNavigationStaysInside)
{
    auto reports = std::make_shared<Reports>();
    auto shell = LinuxShell::create(probe_setup({page_window("duck", "probe.html?case=csp")}), probe_hooks(reports));
    ASSERT_TRUE(shell) << shell.error();
    drive(**shell, [&] {
        const auto outcomes = reports->wait_for("csp");
        ASSERT_TRUE(outcomes);
        EXPECT_EQ((*outcomes)["eval"], "blocked");
        EXPECT_EQ((*outcomes)["missing"], "failed");
        EXPECT_EQ((*outcomes)["foreign"], "blocked");
        // A computed colour from the sheet proves that the style sheet was served with a type the
        // view accepts.
        EXPECT_EQ((*outcomes)["style"], "rgb(255, 200, 0)") << "the style sheet is served with its type";
        EXPECT_TRUE(reports->wait_for("hashed-ran")) << "a script whose hash the policy lists runs";
        EXPECT_FALSE(reports->has("inline-ran")) << "an inline script without a hash is blocked";
        EXPECT_EQ((*outcomes)["popup"], "refused");
        // After trying to navigate away, the page reports its address, which must still be the one
        // it started at.
        EXPECT_EQ(reports->wait_for("still-here"), "lumbo://localhost/probe.html?case=csp")
            << "navigation outside the private scheme is refused";
    });
}

TEST(WebViews, SuperHeldReachesThePagesAsTheMetaKey)
{
    auto reports = std::make_shared<Reports>();
    auto plan = page_window("settings", "probe.html?case=keys");
    // Key events only reach a focused window, so this plan asks for focus.
    plan.focus = true;
    auto shell = LinuxShell::create(probe_setup({plan}), probe_hooks(reports));
    ASSERT_TRUE(shell) << shell.error();
    drive(**shell, [&] {
        ASSERT_TRUE(reports->wait_for("keys-ready"));
        XProbe probe;
        // Pressed again until the window manager has given the window the
        // focus.
        std::optional<json> key;
        // Up to 20 presses, each followed by a 500 ms wait, gives the window manager about ten
        // seconds to hand over focus.
        for (int attempt = 0; attempt < 20 && !key; ++attempt) {
            probe.press_keys({"Super_L"}, "k");
            key = reports->wait_for("key", 500ms);
        }
        ASSERT_TRUE(key) << "the page heard no K";
        // Super arrives as metaKey, with code KeyK and no other modifier set.
        EXPECT_EQ(*key, json({{"key", "k"},
                              {"code", "KeyK"},
                              {"metaKey", true},
                              {"ctrlKey", false},
                              {"shiftKey", false},
                              {"altKey", false}}));
    });
}

} // namespace
} // namespace lumbo::linux_test
