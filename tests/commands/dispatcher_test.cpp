/*
 * Checks how the dispatcher matches names and spawns tasks, using the shared commands fixture.
 * invoke_handler must refuse any name that is not an exact table entry and leave the shell
 * untouched. Every name in the table must spawn exactly one task. The unknown-command text must
 * quote the name it was given.
 */
#include "commands/commands.h"
#include "commands/commands_fixture.h"

namespace lumbo {
namespace {

class DispatcherTest : public test::CommandsTest {};

TEST_F(DispatcherTest, OnlyTheExactNamesAreHandled)
{
    // The last two entries pass explicit lengths, so the embedded NUL and anything after it are
    // part of the name. Both are refused, which shows matching compares the whole string rather
    // than stopping at the NUL.
    const std::vector<std::string> near_misses = {"set_mood ", " set_mood", "Set_mood", "set_moo", "set_moods",
                                                  "set_mood\n", "", "bridge:listen", "SET_MOOD",
                                                  std::string("duck_ready\0junk", 15),
                                                  std::string("get_duck_view\0", 14)};
    for (const auto& name : near_misses) {
        SCOPED_TRACE(name);
        auto fake_call = fake::make_call(shell.page_events, name);
        EXPECT_FALSE(invoke_handler(shell.app, fake_call.call));
    }
    shell.settle();
    EXPECT_EQ(shell.tasks->spawned(), 0);
    EXPECT_TRUE(shell.page_events->events().empty());
    EXPECT_TRUE(shell.sent().empty());
}

TEST_F(DispatcherTest, EveryCommandRunsAsOneTaskAndRepliesOnce)
{
    const std::vector<std::string> names = {
        "duck_ready",         "get_duck_view",     "get_settings_view", "set_mood",         "set_chasing",
        "set_drag_enabled",   "release_mouse",     "update_shortcuts",  "reset_shortcuts",  "validate_shortcut",
        "pause_shortcuts",    "accessibility_status", "request_accessibility", "get_look",   "set_color",
        "set_accessories",    "set_free_roam",     "reset_home"};
    // Keeps this list of 18 names tied to the command table: a command added there but not listed
    // here makes this assertion fail.
    ASSERT_EQ(commands().size(), names.size());
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        const int before = shell.tasks->spawned();
        (void)call(name);
        EXPECT_EQ(shell.tasks->spawned(), before + 1);
    }
}

TEST_F(DispatcherTest, UnknownCommandTextNamesTheCommand)
{
    EXPECT_EQ(unknown_command_error("set_moo"), "\"comando desconhecido: `set_moo`\"");
}

} // namespace
} // namespace lumbo
