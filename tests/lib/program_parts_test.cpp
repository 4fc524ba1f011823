#include "commands/dispatcher.h"
#include "lib/setup_fixture.h"

namespace lumbo {
namespace {

// The program's own parts on the fake platform: the real simulation reaches
// the pages and the tray through the shell's operations.
TEST(ProgramPartsTest, SimulationAnnouncesThroughTheShell)
{
    frontend_ready.store(false);
    fake::FakeShell shell;
    shell.windows->add_window("duck");
    shell.screen->set_monitors(std::vector{fake::FakeScreen::monitor(0, 0, 1440, 900)});
    shell.screen->set_cursor(platform::PhysicalPoint{700, 450});

    ASSERT_TRUE(test::run_setup(shell, program_setup_parts()).has_value());
    ASSERT_TRUE(shell.tray->icon().has_value());

    auto ready = fake::make_call(shell.page_events, "duck_ready");
    ASSERT_TRUE(invoke_handler(shell.app, ready.call));
    shell.settle();

    const bool announced = shell.page_events->wait_until([](const std::vector<fake::RecordedEvent>& events) {
        bool view_seen = false;
        for (const auto& event : events) {
            view_seen = view_seen || event.name == "duck:view";
            if (view_seen && event.name == "settings:changed") {
                return true;
            }
        }
        return false;
    });
    EXPECT_TRUE(announced);

    // Lets the simulation end; the watcher never does, by design.
    on_run_event(shell.app, platform::RunEvent::Exit);
}

} // namespace
} // namespace lumbo
