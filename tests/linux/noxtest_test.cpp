// The program on an X server that offers no XTEST: the one way X11 refuses
// synthetic input.
#include <gtest/gtest.h>

#include "platform/window_host.h"
#include "program_in_process.h"
#include "program_run.h"

namespace lumbo::linux_test {
namespace {

using nlohmann::json;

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
        EXPECT_FALSE(program.state()->duck_view.copy().drag_enabled);
    });
}

} // namespace
} // namespace lumbo::linux_test
