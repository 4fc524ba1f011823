/*
 * Tests shortcut registration through AppFixture, which supplies a fake facility that logs
 * register and unregister calls by id, an event recorder, a settings file and a UI thread.
 * register_shortcuts_from_config clears every registration, registers both configured shortcuts
 * and turns refusals into status text. apply_shortcuts validates a new pair, swaps the
 * registrations, then stores, saves and emits settings:changed; on a refusal it rolls back and
 * leaves all state as it was. set_shortcuts_paused unregisters everything and later registers the
 * stored pair again. The expectations compare the exact call log, so the order of calls is tested
 * too.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "model/config.h"
#include "shortcuts/accelerator.h"
#include "shortcuts/registration.h"
#include "tray/app_fixture.h"

namespace lumbo {
namespace {

using testing::AppFixture;

// Parses text expected to be readable; a failure is recorded and 0 returned.
std::uint32_t id_of(const std::string& text)
{
    const auto parsed = parse_accelerator(text);
    EXPECT_TRUE(parsed) << text;
    return parsed ? parsed->id : 0;
}

// These build log lines in the form the fake facility records, keyed by id, so equivalent
// spellings give the same line.
std::string reg(const std::string& text) { return "register " + std::to_string(id_of(text)); }
std::string unreg(const std::string& text) { return "unregister " + std::to_string(id_of(text)); }

Config config_with(const std::string& toggle_chase, const std::string& cycle_mood)
{
    Config config = default_config();
    config.shortcuts = ShortcutsConfig{toggle_chase, cycle_mood};
    return config;
}

// Reduces a filled slot to its id so slots compare without the rest of ParsedShortcut.
std::optional<std::uint32_t> id_in(const std::optional<ParsedShortcut>& slot)
{
    return slot ? std::optional(slot->id) : std::nullopt;
}

constexpr const char* default_chase = "CommandOrControl+Shift+D";
constexpr const char* default_mood = "CommandOrControl+Shift+M";

// The state a refused or rolled-back call must leave untouched.
struct Snapshot {
    std::optional<std::uint32_t> toggle_chase_slot;
    std::optional<std::uint32_t> cycle_mood_slot;
    ShortcutStatus status;
    Config config;
    std::set<std::uint32_t> registered;
    std::optional<std::string> file;

    // Captures the slots, the status, the config, the fake's registered ids and the settings file
    // text. file is empty while nothing has been saved. The defaulted == compares all six members.
    static Snapshot of(AppFixture& fixture)
    {
        const auto slots = fixture.state->registered_shortcuts.copy();
        return {id_in(slots.toggle_chase), id_in(slots.cycle_mood), fixture.state->shortcut_status.copy(),
                fixture.state->app_config.copy(), fixture.shortcuts->registered(), fixture.settings_file_text()};
    }

    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

TEST(RegisterShortcutsFromConfig, RegistersBothAndAnnouncesNothing)
{
    AppFixture fixture;
    // The stale status text shows that a full successful registration clears old messages.
    fixture.state->shortcut_status.store(ShortcutStatus{"antigo", "antigo"});
    register_shortcuts_from_config(fixture.app);

    // "unregister all" comes first so earlier registrations are dropped, then toggleChase and
    // cycleMood are registered in that order. No event is emitted on this path.
    EXPECT_EQ(fixture.shortcuts->log(),
              (std::vector<std::string>{"unregister all", reg(default_chase), reg(default_mood)}));
    const auto slots = fixture.state->registered_shortcuts.copy();
    EXPECT_EQ(id_in(slots.toggle_chase), id_of(default_chase));
    EXPECT_EQ(id_in(slots.cycle_mood), id_of(default_mood));
    EXPECT_EQ(fixture.state->shortcut_status.copy(), ShortcutStatus{});
    EXPECT_TRUE(fixture.events->names().empty());
}

TEST(RegisterShortcutsFromConfig, TurnsEveryRefusalIntoAStatusText)
{
    struct Case {
        const char* name;
        Config config;
        std::optional<std::uint32_t> held_elsewhere;
        bool toggle_chase_registered;
        bool cycle_mood_registered;
        ShortcutStatus status;
    };
    // An invalid toggleChase still lets cycleMood register. Shift+Cmd+D has the default chase's
    // id, so the second slot stays empty with the already-registered text. A facility refusal puts
    // its reason into the text. The label comes from the text as written (⌃⌥←), while the hold
    // uses Control+Alt+Left, which has the same id. Unreadable text gives only the validation
    // message.
    const Case cases[] = {
        {"invalid toggleChase text", config_with("Shift+D", default_mood), std::nullopt, false, true,
         {"Use pelo menos Ctrl, Alt ou ⌘ junto com a tecla.", std::nullopt}},
        {"the same combination twice", config_with(default_chase, "Shift+Cmd+D"), std::nullopt, true, false,
         {std::nullopt, "Não consegui registrar ⇧⌘D: combinação já registrada. Outro app pode estar usando."}},
        {"cycleMood held by another program", config_with(default_chase, "Control+Alt+ArrowLeft"),
         id_of("Control+Alt+Left"), true, false,
         {std::nullopt, "Não consegui registrar ⌃⌥←: ocupada por outro app. Outro app pode estar usando."}},
        {"unreadable cycleMood", config_with(default_chase, "CommandOrControl+"), std::nullopt, true, false,
         {std::nullopt, "Combinação inválida."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppFixture fixture(c.config);
        if (c.held_elsewhere) {
            fixture.shortcuts->hold_elsewhere(*c.held_elsewhere, "ocupada por outro app");
        }
        register_shortcuts_from_config(fixture.app);

        const auto slots = fixture.state->registered_shortcuts.copy();
        EXPECT_EQ(slots.toggle_chase.has_value(), c.toggle_chase_registered);
        EXPECT_EQ(slots.cycle_mood.has_value(), c.cycle_mood_registered);
        EXPECT_EQ(fixture.state->shortcut_status.copy(), c.status);
        // The facility holds exactly as many ids as there are filled slots.
        EXPECT_EQ(fixture.shortcuts->registered().size(),
                  static_cast<std::size_t>(c.toggle_chase_registered) + c.cycle_mood_registered);
        EXPECT_TRUE(fixture.events->names().empty());
    }
}

class ApplyShortcuts : public ::testing::Test {
protected:
    // Each test starts with the defaults registered and the tray installed. The log is cleared so
    // only the test's own calls are seen.
    ApplyShortcuts()
    {
        register_shortcuts_from_config(fixture.app);
        fixture.install_tray_items();
        fixture.shortcuts->clear_log();
    }

    AppFixture fixture;
};

TEST_F(ApplyShortcuts, SwapsRegistrationsStoresSavesAndAnnounces)
{
    fixture.state->shortcut_status.store(ShortcutStatus{"velho", "velho"});
    const ShortcutsConfig pair{"Alt+F5", "Control+Shift+9"};
    ASSERT_TRUE(apply_shortcuts(fixture.app, pair));

    // The old pair is unregistered one id at a time, not with "unregister all", and then the new
    // pair is registered in order.
    EXPECT_EQ(fixture.shortcuts->log(), (std::vector<std::string>{unreg(default_chase), unreg(default_mood),
                                                                  reg("Alt+F5"), reg("Control+Shift+9")}));
    EXPECT_EQ(fixture.shortcuts->registered(), (std::set{id_of("Alt+F5"), id_of("Control+Shift+9")}));
    const auto slots = fixture.state->registered_shortcuts.copy();
    EXPECT_EQ(id_in(slots.toggle_chase), id_of("Alt+F5"));
    EXPECT_EQ(id_in(slots.cycle_mood), id_of("Control+Shift+9"));
    EXPECT_EQ(fixture.state->shortcut_status.copy(), ShortcutStatus{});
    EXPECT_EQ(fixture.state->app_config.copy().shortcuts, pair);
    const auto file = fixture.settings_file_text();
    ASSERT_TRUE(file);
    // The saved file must read back to the same pair.
    EXPECT_EQ(config_from_json_text(*file)->shortcuts, pair);
    EXPECT_EQ(fixture.events->names(), std::vector<std::string>{"settings:changed"});

    // The tray label changes only after the UI thread runs its queued work.
    fixture.ui_thread->run_until_idle();
    EXPECT_EQ(fixture.tray->item("chase")->text(), "Perseguir o cursor  (⌥F5)");
}

TEST_F(ApplyShortcuts, ThePairInForceIsRegisteredAgain)
{
    fixture.state->shortcut_status.store(ShortcutStatus{std::nullopt, "velho"});
    // Applying the pair already in force is not skipped: it unregisters and registers again,
    // clears the status, saves and announces.
    ASSERT_TRUE(apply_shortcuts(fixture.app, default_shortcuts()));
    EXPECT_EQ(fixture.shortcuts->log(), (std::vector<std::string>{unreg(default_chase), unreg(default_mood),
                                                                  reg(default_chase), reg(default_mood)}));
    EXPECT_EQ(fixture.state->shortcut_status.copy(), ShortcutStatus{});
    EXPECT_TRUE(fixture.settings_file_text());
    EXPECT_EQ(fixture.events->names(), std::vector<std::string>{"settings:changed"});
}

TEST_F(ApplyShortcuts, RefusalsLeaveEverythingAsItWas)
{
    struct Case {
        const char* name;
        ShortcutsConfig pair;
        ShortcutError error;
        std::vector<std::string> facility_calls;
    };
    const std::string held_text = "ocupada por outro app";
    // Alt+K is held by another program in every case below.
    fixture.shortcuts->hold_elsewhere(id_of("Alt+K"), held_text);
    const std::string in_use = "Essa combinação não está disponível (ocupada por outro app). Outro app pode estar usando.";
    // Validation refusals (invalid, reserved, duplicate) make no facility calls, and toggleChase
    // is checked before cycleMood. When cycleMood is refused, the newly registered toggleChase is
    // unregistered and the defaults are registered again. When toggleChase is refused, cycleMood
    // is never tried. The InUse message embeds the facility's reason.
    const Case cases[] = {
        {"invalid toggleChase", {"Shift+D", "Alt+M"},
         {"toggleChase", ShortcutErrorKind::NoModifier, "Use pelo menos Ctrl, Alt ou ⌘ junto com a tecla."},
         {}},
        {"reserved cycleMood", {"Alt+D", "Cmd+Q"},
         {"cycleMood", ShortcutErrorKind::Reserved, "Essa combinação é usada pelo sistema. Escolha outra."},
         {}},
        {"both invalid: toggleChase first", {"CommandOrControl+", "Alt+Enter"},
         {"toggleChase", ShortcutErrorKind::Invalid, "Combinação inválida."},
         {}},
        {"one combination twice", {default_chase, "Shift+Cmd+D"},
         {"cycleMood", ShortcutErrorKind::Duplicate, "As duas ações não podem usar a mesma combinação."},
         {}},
        {"cycleMood held elsewhere", {"Alt+J", "Alt+K"},
         {"cycleMood", ShortcutErrorKind::InUse, in_use},
         {unreg(default_chase), unreg(default_mood), reg("Alt+J"), reg("Alt+K"), unreg("Alt+J"),
          reg(default_chase), reg(default_mood)}},
        {"toggleChase held elsewhere", {"Alt+K", "Alt+J"},
         {"toggleChase", ShortcutErrorKind::InUse, in_use},
         {unreg(default_chase), unreg(default_mood), reg("Alt+K"), reg(default_chase), reg(default_mood)}},
    };
    // A status text from before must survive a refusal too.
    fixture.state->shortcut_status.store(ShortcutStatus{std::nullopt, "anterior"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixture.shortcuts->clear_log();
        fixture.events->clear();
        // The snapshot is taken per case; it must equal the state after a rollback, including the
        // earlier "anterior" status.
        const Snapshot before = Snapshot::of(fixture);

        const auto result = apply_shortcuts(fixture.app, c.pair);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error(), c.error);
        EXPECT_EQ(fixture.shortcuts->log(), c.facility_calls);
        EXPECT_EQ(Snapshot::of(fixture), before);
        EXPECT_TRUE(fixture.events->names().empty());
    }
    // No refusal ever wrote the settings file, and the fixture's setup did not write one either.
    EXPECT_FALSE(fixture.settings_file_text());
}

TEST_F(ApplyShortcuts, WhilePausedOnlyStoresAndSavesUntilResumed)
{
    // While paused, apply skips the facility entirely. It still stores, saves and announces, and
    // it keeps the existing status text even though Alt+K is held elsewhere.
    set_shortcuts_paused(fixture.app, true);
    fixture.state->shortcut_status.store(ShortcutStatus{"mantido", std::nullopt});
    fixture.shortcuts->clear_log();
    fixture.events->clear();
    fixture.shortcuts->hold_elsewhere(id_of("Alt+K"), "ocupada por outro app");

    const ShortcutsConfig pair{"Alt+J", "Alt+K"};
    ASSERT_TRUE(apply_shortcuts(fixture.app, pair));
    EXPECT_TRUE(fixture.shortcuts->log().empty());
    EXPECT_TRUE(fixture.shortcuts->registered().empty());
    const auto slots = fixture.state->registered_shortcuts.copy();
    EXPECT_FALSE(slots.toggle_chase);
    EXPECT_FALSE(slots.cycle_mood);
    EXPECT_EQ(fixture.state->shortcut_status.copy(), (ShortcutStatus{"mantido", std::nullopt}));
    EXPECT_EQ(fixture.state->app_config.copy().shortcuts, pair);
    ASSERT_TRUE(fixture.settings_file_text());
    EXPECT_EQ(config_from_json_text(*fixture.settings_file_text())->shortcuts, pair);
    EXPECT_EQ(fixture.events->names(), std::vector<std::string>{"settings:changed"});

    // The duplicate test still holds while paused.
    const auto duplicate = apply_shortcuts(fixture.app, ShortcutsConfig{"Alt+J", "alt+keyj"});
    ASSERT_FALSE(duplicate);
    EXPECT_EQ(duplicate.error().kind, ShortcutErrorKind::Duplicate);

    // Resuming registers the stored pair: Alt+J succeeds, Alt+K is refused, and cycleMood's status
    // gets the refusal text with the ⌥K label.
    set_shortcuts_paused(fixture.app, false);
    EXPECT_EQ(fixture.shortcuts->registered(), std::set{id_of("Alt+J")});
    EXPECT_EQ(fixture.state->shortcut_status.copy(),
              (ShortcutStatus{std::nullopt,
                              "Não consegui registrar ⌥K: ocupada por outro app. Outro app pode estar usando."}));
    fixture.ui_thread->run_until_idle();
    // Only a refused toggleChase changes the chase label.
    EXPECT_EQ(fixture.tray->item("chase")->text(), "Perseguir o cursor  (⌥J)");
}

TEST_F(ApplyShortcuts, PausingAndResumingTwiceActsOnce)
{
    fixture.events->clear();
    // The second call with the same value does nothing: one "unregister all" and one event whose
    // payload carries shortcutsPaused true.
    set_shortcuts_paused(fixture.app, true);
    set_shortcuts_paused(fixture.app, true);
    EXPECT_EQ(fixture.shortcuts->log(), std::vector<std::string>{"unregister all"});
    EXPECT_TRUE(fixture.shortcuts->registered().empty());
    const auto slots = fixture.state->registered_shortcuts.copy();
    EXPECT_FALSE(slots.toggle_chase);
    EXPECT_FALSE(slots.cycle_mood);
    EXPECT_EQ(fixture.events->names(), std::vector<std::string>{"settings:changed"});
    EXPECT_NE(fixture.events->payloads("settings:changed").back().find("\"shortcutsPaused\":true"), std::string::npos);

    fixture.shortcuts->clear_log();
    fixture.events->clear();
    // Resuming clears the facility and then registers both defaults, once for the two calls.
    set_shortcuts_paused(fixture.app, false);
    set_shortcuts_paused(fixture.app, false);
    EXPECT_EQ(fixture.shortcuts->log(),
              (std::vector<std::string>{"unregister all", reg(default_chase), reg(default_mood)}));
    EXPECT_EQ(fixture.shortcuts->registered(), (std::set{id_of(default_chase), id_of(default_mood)}));
    EXPECT_EQ(fixture.events->names(), std::vector<std::string>{"settings:changed"});
    EXPECT_NE(fixture.events->payloads("settings:changed").back().find("\"shortcutsPaused\":false"), std::string::npos);
}

TEST_F(ApplyShortcuts, ResumingOnTheUiThreadRefreshesTheTrayThere)
{
    set_shortcuts_paused(fixture.app, true);
    // The config is changed under the lock, bypassing apply_shortcuts, to a text that resuming
    // will refuse.
    fixture.state->app_config.with_locked([](Config& config) { config.shortcuts.toggle_chase = "Shift+D"; });
    fixture.events->clear();

    // run_and_wait runs the resume on the UI thread. The tray must be updated right there, so no
    // change happens off that thread, and the chase item shows the warning label built from
    // glyphs.
    fixture.ui_thread->run_and_wait([&] { set_shortcuts_paused(fixture.app, false); });

    EXPECT_EQ(fixture.events->names(), std::vector<std::string>{"settings:changed"});
    EXPECT_EQ(fixture.tray->item("chase")->text(), "Perseguir o cursor  ⚠ (⇧D indisponível)");
    EXPECT_EQ(fixture.tray->item("chase")->changes_off_ui_thread(), 0);
}

} // namespace
} // namespace lumbo
