// The program's own start-up, commands, tray and shortcuts on the real
// backend, built in this process so that the test can look at its state.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "commands/dispatcher.h"
#include "platform/linux/testing/menu_driver.h"
#include "platform/linux/testing/x_probe.h"
#include "platform/linux/wait_for_ui.h"
#include "platform/window_host.h"
#include "program_in_process.h"
#include "program_run.h"

namespace lumbo::linux_test {
namespace {

using nlohmann::json;
using platform::linux_x11::run_on_ui_and_wait;
using platform::linux_x11::testing::choose_menu_item;
using platform::linux_x11::testing::menu_entries;
using platform::linux_x11::testing::MenuEntryFacts;
using platform::linux_x11::testing::XProbe;

// Each menu entry is chosen the way a user would, through the real menu on the UI thread, and the
// test then waits until the program's shared state shows the effect.
TEST(ProgramInProcess, EachTrayEntryChosenThroughTheMenuHasItsEffect)
{
    ProgramInProcess program(config_json("feliz", true));
    ASSERT_TRUE(program.shell);
    auto& ui = *program.app()->platform().ui_thread;
    const auto choose = [&](const std::string& label) {
        // Menu calls run on the UI thread; if that call yields no value, the choice counts as
        // failed.
        return run_on_ui_and_wait(ui, [&] { return choose_menu_item(program.menu(), label); }).value_or(false);
    };
    int status = -1;
    // The value drive returns is compared with 0 once Sair has been chosen, so it stands for the
    // program's exit status.
    status = drive(*program.shell, [&] {
        ASSERT_TRUE(eventually([&] { return program.state() && program.menu(); }));
        const auto state = program.state();
        const auto entries = run_on_ui_and_wait(ui, [&] { return menu_entries(program.menu()); }).value_or(std::vector<MenuEntryFacts>{});
        // The count includes the separator, so adding or removing an entry breaks this line and
        // the positions read below.
        ASSERT_EQ(entries.size(), 8U) << "seven entries and a separator";

        ASSERT_TRUE(choose("Perseguir o cursor"));
        EXPECT_TRUE(eventually([&] { return state->duck_view.copy().chasing; }));
        ASSERT_TRUE(choose("Passear pela tela toda"));
        EXPECT_TRUE(eventually([&] { return state->app_config.copy().free_roam; }));
        ASSERT_TRUE(choose("Com raiva"));
        EXPECT_TRUE(eventually([&] { return state->app_config.copy().mood == Mood::Raiva; }));
        ASSERT_TRUE(choose("Arrastar o mouse"));
        EXPECT_TRUE(eventually([&] { return state->duck_view.copy().drag_enabled; }));
        ASSERT_TRUE(choose("Soltar o mouse agora"));
        ASSERT_TRUE(choose("Configurações"));
        EXPECT_TRUE(eventually([&] { return program.app()->platform().windows->find("settings") != nullptr; }));

        // The marks follow the program's state, whoever changed it.
        EXPECT_TRUE(eventually([&] {
            const auto now = run_on_ui_and_wait(ui, [&] { return menu_entries(program.menu()); }).value_or(std::vector<MenuEntryFacts>{});
            // Marks are read by position: chase, free roam, the mood submenu with five entries
            // (its second marked, its first not) and dragging.
            return now.size() == 8 && now[0].checked && now[1].checked && now[2].submenu.size() == 5 &&
                   now[2].submenu[1].checked && !now[2].submenu[0].checked && now[3].checked;
        }));
        // The settings file is read straight from disk, so this checks what was saved and not only
        // what is held in memory.
        const auto saved = json::parse(std::ifstream(settings_file()));
        EXPECT_EQ(saved["mood"], "raiva");
        EXPECT_EQ(saved["freeRoam"], true);

        ASSERT_TRUE(choose("Sair"));
        // The loop ends by itself; nothing more to drive.
        eventually([&] { return false; }, 1s);
    });
    EXPECT_EQ(status, 0);
}

TEST(ProgramInProcess, ASecondInstanceCannotRegisterTheShortcutsAndSaysWhy)
{
    XProbe probe;
    // The first instance runs as a separate process, so it holds the global shortcuts before the
    // in-process second one starts.
    ProgramRun first(config_json("feliz", true));
    ASSERT_TRUE(first.started());
    // The first instance registers its shortcuts during set-up, before its
    // duck can show.
    ASSERT_TRUE(eventually([&] {
        for (const auto window : probe.windows_titled("Lumbo")) {
            const auto facts = probe.facts(window);
            // Only a mapped, 128-pixel-wide Lumbo window owned by the first process counts; a
            // window from anything else with that title is ignored.
            if (facts && facts->mapped && facts->width == 128 && facts->pid == first.pid()) {
                return true;
            }
        }
        return false;
    }, 30s));

    ProgramInProcess second(config_json("feliz", true));
    ASSERT_TRUE(second.shell);
    auto& ui = *second.app()->platform().ui_thread;
    drive(*second.shell, [&] {
        ASSERT_TRUE(eventually([&] { return second.state() && second.menu(); }));
        // shortcut_status holds an error text for each shortcut that failed to register; both must
        // be set.
        const auto status = second.state()->shortcut_status.copy();
        ASSERT_TRUE(status.toggle_chase);
        ASSERT_TRUE(status.cycle_mood);
        EXPECT_NE(status.toggle_chase->find("Não consegui registrar"), std::string::npos) << *status.toggle_chase;
        EXPECT_NE(status.toggle_chase->find("BadAccess"), std::string::npos) << *status.toggle_chase;
        EXPECT_NE(status.cycle_mood->find("Outro app pode estar usando"), std::string::npos) << *status.cycle_mood;
        EXPECT_TRUE(eventually([&] {
            const auto entries = run_on_ui_and_wait(ui, [&] { return menu_entries(second.menu()); }).value_or(std::vector<MenuEntryFacts>{});
            // The tray reads the same status: the first entry's label carries the "indisponível"
            // mark.
            return !entries.empty() && entries[0].label.find("indisponível") != std::string::npos;
        })) << "the tray's chase entry shows it too";
    });
}

TEST(ProgramInProcess, WithDraggingAllowedTheChasingDuckGrabsAndMovesTheRealPointer)
{
    // The third argument places the saved home at (300, 800), and the pointer is then moved to
    // (900, 300), so the duck must travel before it can grab.
    ProgramInProcess program(config_json("feliz", true, "[300.0, 800.0]"));
    ASSERT_TRUE(program.shell);
    auto& ui = *program.app()->platform().ui_thread;
    const auto choose = [&](const std::string& label) {
        return run_on_ui_and_wait(ui, [&] { return choose_menu_item(program.menu(), label); }).value_or(false);
    };
    drive(*program.shell, [&] {
        XProbe probe;
        probe.move_pointer(900, 300);
        ASSERT_TRUE(eventually([&] { return program.state() && program.menu(); }));
        const auto state = program.state();
        ASSERT_TRUE(choose("Arrastar o mouse"));
        ASSERT_TRUE(eventually([&] { return state->duck_view.copy().drag_enabled; }));
        ASSERT_TRUE(choose("Perseguir o cursor"));
        // Twenty seconds, because the duck has to cover the distance to the pointer first.
        ASSERT_TRUE(eventually([&] { return state->duck_view.copy().mode == DuckMode::Grab; }, 20s))
            << "the duck reaches the pointer and grabs it";
        // Nobody but the duck moves the pointer now.
        const auto grabbed_at = probe.pointer();
        EXPECT_TRUE(eventually([&] {
            const auto now = probe.pointer();
            // Movement is measured as |dx| + |dy|: a shift of 15 and 6 pixels gives 21 and passes,
            // while 10 and 10 gives 20 and does not.
            return std::abs(now.x - grabbed_at.x) + std::abs(now.y - grabbed_at.y) > 20;
        }, 10s));
        ASSERT_TRUE(choose("Soltar o mouse agora"));
        // After the release, the mode must leave Grab.
        EXPECT_TRUE(eventually([&] { return state->duck_view.copy().mode != DuckMode::Grab; }));
    });
}

TEST(ProgramInProcess, APageInEitherWindowCallsEveryCommandAndHearsTheEvents)
{
    // The probe page runs the "commands" case in the duck window and reports its results under
    // "commands-" plus its label.
    ProgramInProcess program(config_json("feliz", true), with_probe_duck_page("probe.html?case=commands&label=duck"));
    ASSERT_TRUE(program.shell);
    drive(*program.shell, [&] {
        ASSERT_TRUE(eventually([&] { return program.state() != nullptr; }));
        // The settings window is created only on the second pass, so its page starts after the
        // duck page's report has arrived.
        for (const std::string label : {"duck", "settings"}) {
            SCOPED_TRACE(label);
            // One window after the other: two pages storing shortcuts at once
            // race for the same registrations, as any two callers would.
            if (label == "settings") {
                platform::WindowOptions settings{"settings", "probe.html?case=commands&label=settings",
                                                 "probe settings", 460, 720, false, true, true, nullptr};
                ASSERT_TRUE(program.app()->platform().windows->create(std::move(settings)));
            }
            // Waits up to 30 s for the page's report; its "results" map each called name to either
            // an "answer" or an "error".
            const auto outcome = program.reports->wait_for("commands-" + label, 30s);
            ASSERT_TRUE(outcome);
            const auto& results = (*outcome)["results"];
            for (const char* name :
                 {"duck_ready", "get_duck_view", "get_settings_view", "get_look", "set_color", "set_accessories",
                  "set_free_roam", "reset_home", "set_mood", "set_chasing", "set_drag_enabled", "release_mouse",
                  "update_shortcuts", "reset_shortcuts", "validate_shortcut", "pause_shortcuts",
                  "accessibility_status", "request_accessibility"}) {
                // Every listed command must answer; a name whose result holds an error prints it
                // in the failure message.
                EXPECT_TRUE(results[name].contains("answer")) << name << ": " << results[name].dump();
            }
            EXPECT_EQ(results["get_look"]["answer"]["color"].is_string(), true);
            EXPECT_EQ(results["get_duck_view"]["answer"]["mode"].is_string(), true);
            EXPECT_EQ(results["get_settings_view"]["answer"]["platform"], "macos");
            EXPECT_EQ(results["set_drag_enabled"]["answer"], false);
            EXPECT_EQ(results["validate_shortcut"]["answer"], "CommandOrControl+Shift+K");
            EXPECT_EQ(results["accessibility_status"]["answer"], json({{"required", true}, {"trusted", true}}));
            EXPECT_TRUE(results["plugin:global-shortcut|register"].contains("error"))
                << "no page reaches the global shortcut facility";
            // The trailing space makes this a different, unknown name, so it must fail with the
            // bridge's error text.
            EXPECT_TRUE(results["set_drag_enabled "]["error"].is_string()) << "an unknown name gets the bridge's text";
            // A NUL does not end a name: what follows it counts too.
            for (const auto& name : {std::string("duck_ready\0junk", 15), std::string("get_duck_view\0", 14)}) {
                EXPECT_EQ(results[name], json({{"error", json::parse(unknown_command_error(name))}})) << name;
            }
            // Nor does a lone surrogate, which reads as U+FFFD.
            for (const auto& [key, name] : {std::pair{"duck_ready+D800junk", "duck_ready\uFFFDjunk"},
                                            std::pair{"get_duck_view+DC00", "get_duck_view\uFFFD"}}) {
                EXPECT_EQ(results[key], json({{"error", json::parse(unknown_command_error(name))}})) << key;
            }
            // Each page must also have heard both events raised by the commands it called.
            for (const char* event : {"duck:look", "settings:changed"}) {
                EXPECT_NE(std::find((*outcome)["heard"].begin(), (*outcome)["heard"].end(), event),
                          (*outcome)["heard"].end())
                    << event;
            }
        }
        // After both passes, the saved config holds the values the pages set.
        const auto saved = json::parse(std::ifstream(settings_file()));
        EXPECT_EQ(saved["color"], "azul");
        EXPECT_EQ(saved["accessories"], json::array({"coroa"}));
        EXPECT_EQ(saved["mood"], "triste");
    });
}

} // namespace
} // namespace lumbo::linux_test
