// The program on an X server that offers no XTEST: the one way X11 refuses
// synthetic input.
#include <gtest/gtest.h>

#include <string>

#include "platform/linux/testing/window_pages.h"
#include "platform/linux/wait_for_ui.h"
#include "platform/window_host.h"
#include "program_in_process.h"
#include "program_run.h"

namespace lumbo::linux_test {
namespace {

using nlohmann::json;

// The address the settings window's page was opened at; empty while no such
// window shows a page.
std::string settings_page_address(platform::UiThread& ui)
{
    return platform::linux_x11::run_on_ui_and_wait(
               ui, [] { return platform::linux_x11::testing::window_page_address("Lumbo — Configurações"); })
        .value_or("");
}

TEST(ProgramWithoutXtest, DraggingIsRefusedAndTheSettingsWindowOpens)
{
    ProgramInProcess program(config_json("feliz", true), with_probe_duck_page("probe.html?case=drag"));
    ASSERT_TRUE(program.shell);
    drive(*program.shell, [&] {
        const auto outcome = program.reports->wait_for("drag", 30s);
        ASSERT_TRUE(outcome);
        ASSERT_TRUE(outcome->contains("error")) << outcome->dump();
        EXPECT_EQ((*outcome)["error"]["kind"], "accessibilityRequired");
        EXPECT_TRUE((*outcome)["error"]["message"].is_string());
        EXPECT_EQ((*outcome)["status"], json({{"required", true}, {"trusted", false}}));
        EXPECT_TRUE(eventually([&] { return program.app()->platform().windows->find("settings") != nullptr; }));
        // Opened at the section that explains the permission.
        auto& ui = *program.app()->platform().ui_thread;
        EXPECT_TRUE(eventually([&] { return !settings_page_address(ui).empty(); }));
        EXPECT_EQ(settings_page_address(ui), "lumbo://localhost/settings.html?section=accessibility");
        EXPECT_FALSE(program.state()->duck_view.copy().drag_enabled);
    });
}

} // namespace
} // namespace lumbo::linux_test
