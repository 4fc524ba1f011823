/*
 * Tests the record types and the shared state. The JSON checks compare whole strings, which fixes
 * key order, spelling and the null handling along with the values. These records are the duck
 * view, the settings view and the error payloads. AppState is checked right after construction
 * through its copy() and load() accessors. The simulation channel is driven from one thread to
 * show its order and how it ends.
 */
#include <gtest/gtest.h>

#include "model/app_state.h"
#include "model/duck_view.h"
#include "model/settings_view.h"

namespace lumbo {
namespace {

TEST(DuckViewJson, InitialViewCarriesTheLoadedMood)
{
    // An initial view is idle, faces left, is still, and is neither chasing nor draggable; only
    // the mood comes from the argument.
    EXPECT_EQ(serialize_duck_view(initial_duck_view(Mood::Sono)),
              R"({"mode":"idle","mood":"sono","facing":"left","pace":"still","chasing":false,"dragEnabled":false})");
    // The aggregate order is mode, mood, facing, pace, chasing, dragEnabled, which is also the key
    // order written.
    DuckView view{DuckMode::Held, Mood::Raiva, Facing::Right, Pace::Fast, true, true};
    EXPECT_EQ(serialize_duck_view(view),
              R"({"mode":"held","mood":"raiva","facing":"right","pace":"fast","chasing":true,"dragEnabled":true})");
}

TEST(SettingsViewJson, WritesEveryMemberInOrder)
{
    SettingsView view;
    view.config = default_config();
    view.config.home = Point{10.0F, 20.5F};
    view.config.accessories = {"coroa"};
    view.defaults = default_shortcuts();
    view.shortcut_status.cycle_mood = "em uso";
    view.accessibility.trusted = false;
    // The full compact config is nested first, then the remaining members. A status slot without
    // text is written as null. platform and accessibility.required keep their default values,
    // because only trusted was set.
    EXPECT_EQ(serialize_settings_view(view),
              R"({"config":{"version":1,"mood":"feliz","shortcuts":{"toggleChase":"CommandOrControl+Shift+D",)"
              R"("cycleMood":"CommandOrControl+Shift+M"},"accessibilityExplained":false,"firstRunDone":false,)"
              R"("color":"amarelo","accessories":["coroa"],"freeRoam":false,"home":[10.0,20.5]},)"
              R"("dragEnabled":false,"shortcutStatus":{"toggleChase":null,"cycleMood":"em uso"},)"
              R"("shortcutsPaused":false,"platform":"macos","accessibility":{"required":true,"trusted":false},)"
              R"("defaults":{"toggleChase":"CommandOrControl+Shift+D","cycleMood":"CommandOrControl+Shift+M"}})");
}

TEST(ErrorJson, KeysAreFixedAndOrdered)
{
    // A missing field is written as null rather than left out, so the key stays present.
    EXPECT_EQ(shortcut_error_to_json({std::nullopt, ShortcutErrorKind::NoModifier, "sem"}),
              R"({"field":null,"kind":"noModifier","message":"sem"})");
    EXPECT_EQ(shortcut_error_to_json({"cycleMood", ShortcutErrorKind::InUse, "x"}),
              R"({"field":"cycleMood","kind":"inUse","message":"x"})");
    EXPECT_EQ(drag_error_to_json({DragErrorKind::AccessibilityRequired, "m"}),
              R"({"kind":"accessibilityRequired","message":"m"})");
    EXPECT_EQ(accessibility_status_response(true), R"({"required":true,"trusted":true})");
}

TEST(AppStateInit, StartsWithTheDocumentedValues)
{
    // AppState takes only the sender; the receiver stays in scope so the channel remains open
    // during the checks.
    auto [sender, receiver] = make_sim_channel();
    Config config = default_config();
    config.mood = Mood::Triste;
    AppState state(sender, config);
    EXPECT_EQ(state.duck_view.copy(), initial_duck_view(Mood::Triste));
    EXPECT_EQ(state.app_config.copy(), config);
    EXPECT_FALSE(state.duck_position.copy().known);
    EXPECT_FALSE(state.tray_handles.copy().has_value());
    EXPECT_FALSE(state.shortcuts_paused.load());
}

TEST(SimChannel, SendsInOrderAndFailsOnceTheReceiverIsGone)
{
    auto [sender, receiver] = make_sim_channel();
    EXPECT_TRUE(sender.send(sim::Wake{}));
    EXPECT_TRUE(sender.send(sim::SetChasing{true}));
    auto first = receiver.try_receive();
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(std::holds_alternative<sim::Wake>(*first));
    // A deadline of now still returns a message that is already queued.
    auto second = receiver.receive_until(std::chrono::steady_clock::now());
    ASSERT_TRUE(second.has_value());
    EXPECT_TRUE(std::get<sim::SetChasing>(*second).on);
    // With the queue empty it waits until the deadline and then returns nothing.
    EXPECT_FALSE(receiver.receive_until(std::chrono::steady_clock::now() + std::chrono::milliseconds(1)));
    { auto gone = std::move(receiver); }
    EXPECT_FALSE(sender.send(sim::Wake{}));
}

} // namespace
} // namespace lumbo
