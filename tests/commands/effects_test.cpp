/*
 * Runs single commands through the commands fixture and checks their side effects: what is saved
 * to the config, which messages reach the shell, and which page events fire in what order around
 * the reply. The fake records each reply as the page event reply:<command>, so one list of names
 * fixes the order of announcements and answer. The cases cover rejected arguments that send
 * nothing, repeated calls that announce every time or only once, the accessibility gate on
 * dragging, a pause that arrives after the settings window closed, and two concurrent colour
 * changes.
 */
#include <set>
#include <thread>

#include "actions/settings_window.h"
#include "commands/commands_fixture.h"
#include "shortcuts/registration.h"

namespace lumbo {
namespace {

using Strings = std::vector<std::string>;

class CommandEffectsTest : public test::CommandsTest {};

TEST_F(CommandEffectsTest, LookChangesAnnounceLookThenSettingsThenReply)
{
    // The stored and announced colour is amarelo, not the requested violeta. The look payload
    // carries the stored value with an empty accessories list, and nothing is sent to the shell.
    call("set_color", R"({"color":"violeta"})");

    EXPECT_EQ(saved_config().color, "amarelo");
    EXPECT_EQ(shell.page_events->names(), (Strings{"duck:look", "settings:changed", "reply:set_color"}));
    EXPECT_EQ(shell.page_events->events()[0].payload, R"({"color":"amarelo","accessories":[]})");
    EXPECT_TRUE(shell.sent().empty());
}

TEST_F(CommandEffectsTest, AccessoriesAreCleanedSavedAndAnnounced)
{
    struct Case {
        std::string args;
        std::vector<std::string> stored;
    };
    // The expected lists show input being filtered before it is saved: coroa with cartola keeps
    // only cartola, and asa with cauda keeps nothing. The look and settings events still fire when
    // the stored list ends up empty.
    const std::vector<Case> cases = {
        {R"({"accessories":["coroa","oculos"]})", {"coroa", "oculos"}},
        {R"({"accessories":["coroa","cartola"]})", {"cartola"}},
        {R"({"accessories":["asa","cauda"]})", {}},
        {R"({"accessories":[]})", {}},
    };
    for (const auto& accessories_case : cases) {
        SCOPED_TRACE(accessories_case.args);
        shell.page_events->clear();
        call("set_accessories", accessories_case.args);
        EXPECT_EQ(saved_config().accessories, accessories_case.stored);
        EXPECT_EQ(shell.page_events->names(), (Strings{"duck:look", "settings:changed", "reply:set_accessories"}));
    }
}

TEST_F(CommandEffectsTest, UnreadableEnabledSendsNothing)
{
    // Each wrongly typed value is rejected before any message is sent but still gets a reply. That
    // is why four reply events appear for three refusals and one success.
    for (const char* args : {R"({"enabled":1})", R"({"enabled":"true"})", R"({"enabled":null})"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(call("set_chasing", args).kind, fake::ReplyRecord::Kind::Reject);
    }
    EXPECT_TRUE(shell.sent().empty());

    call("set_chasing", R"({"enabled":true})");
    EXPECT_EQ(shell.sent(), Strings{"SetChasing true"});
    EXPECT_EQ(shell.page_events->names(), (Strings{"reply:set_chasing", "reply:set_chasing", "reply:set_chasing",
                                              "reply:set_chasing"}));
}

TEST_F(CommandEffectsTest, MoodAsANamedValueObject)
{
    call("set_mood", R"({"mood":{"raiva":null}})");

    EXPECT_EQ(saved_config().mood, Mood::Raiva);
    EXPECT_EQ(shell.sent(), Strings{"SetMood raiva"});
    EXPECT_EQ(shell.page_events->names(), (Strings{"settings:changed", "reply:set_mood"}));
}

TEST_F(CommandEffectsTest, DragRequests)
{
    call("set_drag_enabled", R"({"enabled":false})");
    EXPECT_EQ(shell.sent(), Strings{"SetDragEnabled false"});
    EXPECT_EQ(shell.page_events->names(), Strings{"reply:set_drag_enabled"});

    shell.page_events->clear();
    // While untrusted, turning dragging on sends nothing, announces accessibility:changed and sets
    // accessibility_explained in the saved config. After set_trusted(true), the same call resolves
    // with true and sends the request.
    call("set_drag_enabled", R"({"enabled":true})");
    EXPECT_TRUE(shell.sent().empty());
    EXPECT_EQ(shell.page_events->names(), (Strings{"accessibility:changed", "reply:set_drag_enabled"}));
    EXPECT_TRUE(saved_config().accessibility_explained);

    shell.accessibility->set_trusted(true);
    shell.page_events->clear();
    EXPECT_EQ(call("set_drag_enabled", R"({"enabled":true})").json, "true");
    EXPECT_EQ(shell.sent(), Strings{"SetDragEnabled true"});
}

TEST_F(CommandEffectsTest, ReadyEveryTime)
{
    call("duck_ready");
    EXPECT_TRUE(frontend_ready.load());
    // A second duck_ready is not deduplicated: it sends Wake and replies again.
    call("duck_ready");
    EXPECT_EQ(shell.sent(), (Strings{"Wake", "Wake"}));
    EXPECT_EQ(shell.page_events->names(), (Strings{"reply:duck_ready", "reply:duck_ready"}));
}

TEST_F(CommandEffectsTest, ResetHomeAlwaysSavesSendsAndAnnounces)
{
    shell.state().app_config.with_locked([](Config& config) { config.home = Point{100, 200}; });
    call("reset_home");
    EXPECT_FALSE(saved_config().home.has_value());

    // home is already empty here, yet the second reset still sends SetHome none and announces
    // settings:changed, so no change check guards it.
    call("reset_home");
    EXPECT_EQ(shell.sent(), (Strings{"SetHome none", "SetHome none"}));
    EXPECT_EQ(shell.page_events->names(),
              (Strings{"settings:changed", "reply:reset_home", "settings:changed", "reply:reset_home"}));
}

TEST_F(CommandEffectsTest, RequestingAccessibilityPromptsOpensAndAnnounces)
{
    shell.accessibility->set_trusted(true);
    EXPECT_EQ(call("request_accessibility").json, R"({"required":true,"trusted":true})");

    EXPECT_EQ(shell.accessibility->prompts(), 1);
    EXPECT_EQ(shell.launcher->opened(),
              Strings{"x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility"});
    EXPECT_EQ(shell.page_events->names(), (Strings{"settings:changed", "reply:request_accessibility"}));
    EXPECT_FALSE(shell.settings_text().has_value()) << "nothing of the Config changes";

    // A launcher that fails to start still lets the call resolve rather than reject.
    shell.launcher->fail_to_start();
    EXPECT_EQ(call("request_accessibility").kind, fake::ReplyRecord::Kind::Resolve);
}

TEST_F(CommandEffectsTest, ShortcutPairIsStoredBeforeTheAnswer)
{
    // The array form of the pair is accepted. The reply carries the stored pair under toggleChase
    // and cycleMood, and the save is announced before the reply.
    const auto reply = call("update_shortcuts", R"({"shortcuts":["Alt+K","Alt+L"]})");

    EXPECT_EQ(saved_config().shortcuts, (ShortcutsConfig{"Alt+K", "Alt+L"}));
    EXPECT_EQ(shell.page_events->names(), (Strings{"settings:changed", "reply:update_shortcuts"}));
    EXPECT_NE(reply.json.find(R"("shortcuts":{"toggleChase":"Alt+K","cycleMood":"Alt+L"})"), std::string::npos);
}

TEST_F(CommandEffectsTest, UnreadablePairChangesNothing)
{
    // An object missing cycleMood is refused before anything is written or registered; only the
    // reply is recorded.
    call("update_shortcuts", R"({"shortcuts":{"toggleChase":"Alt+K"}})");

    EXPECT_FALSE(shell.settings_text().has_value());
    EXPECT_TRUE(shell.shortcuts->log().empty());
    EXPECT_EQ(shell.page_events->names(), Strings{"reply:update_shortcuts"});
}

TEST_F(CommandEffectsTest, PausingTwiceAnnouncesOnce)
{
    open_settings(shell.app);
    // Only the first pause changes the state and announces settings:changed; the repeat just
    // replies.
    call("pause_shortcuts", R"({"paused":true})");
    call("pause_shortcuts", R"({"paused":true})");

    EXPECT_TRUE(shell.state().shortcuts_paused.load());
    EXPECT_EQ(shell.page_events->names(),
              (Strings{"settings:changed", "reply:pause_shortcuts", "reply:pause_shortcuts"}));
}

TEST_F(CommandEffectsTest, APauseThatArrivesAfterTheSettingsWindowClosedLeavesTheShortcutsInForce)
{
    register_shortcuts_from_config(shell.app);
    open_settings(shell.app);
    // The recorder's pause is still waiting for a worker when the user
    // closes the window; the close's resume finds nothing paused.
    shell.windows->close("settings");
    call("pause_shortcuts", R"({"paused":true})");

    // The late pause is ignored: paused stays false, and both shortcuts from the stored config
    // remain registered with the fake facility.
    EXPECT_FALSE(shell.state().shortcuts_paused.load());
    const auto slots = shell.state().registered_shortcuts.copy();
    ASSERT_TRUE(slots.toggle_chase && slots.cycle_mood);
    EXPECT_EQ(shell.shortcuts->registered(), (std::set{slots.toggle_chase->id, slots.cycle_mood->id}));
}

TEST_F(CommandEffectsTest, SimultaneousColoursAreBothSavedOneAfterTheOther)
{
    auto red = fake::make_call(shell.page_events, "set_color", R"({"color":"vermelho"})");
    auto green = fake::make_call(shell.page_events, "set_color", R"({"color":"verde"})");
    // Both calls are dispatched before settle(), so their tasks may overlap. The checks only
    // demand that the saved file and the in-memory config agree on one of the two colours, and
    // that each call announced and replied exactly once.
    ASSERT_TRUE(invoke_handler(shell.app, red.call));
    ASSERT_TRUE(invoke_handler(shell.app, green.call));
    shell.settle();

    const std::string saved = saved_config().color;
    EXPECT_TRUE(saved == "vermelho" || saved == "verde") << saved;
    EXPECT_EQ(shell.state().app_config.copy().color, saved);
    const Strings look_events = shell.page_events->payloads("duck:look");
    ASSERT_EQ(look_events.size(), 2U);
    EXPECT_EQ(shell.page_events->payloads("settings:changed").size(), 2U);
    for (const auto& look : look_events) {
        EXPECT_TRUE(look == R"({"color":"vermelho","accessories":[]})" || look == R"({"color":"verde","accessories":[]})")
            << look;
    }
    EXPECT_EQ(red.reply->replies().size(), 1U);
    EXPECT_EQ(green.reply->replies().size(), 1U);
}

} // namespace
} // namespace lumbo
