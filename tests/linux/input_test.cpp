/*
 * Exercises the X11 platform layer against a live X server: global shortcuts, the accessibility
 * trust check, the XTest pointer controller and the input sampler. Each test builds a LinuxShell
 * from probe_setup and runs its checks inside drive, while a separate XProbe client plays the user
 * or another program by typing keys, grabbing combinations and moving the pointer. The second test
 * then starts a server without the XTEST extension, where both trust and pointer creation must be
 * refused.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/accessibility.h"
#include "platform/global_shortcuts.h"
#include "platform/input_sampler.h"
#include "platform/linux/testing/x_probe.h"
#include "platform/linux/xtest_input.h"
#include "platform/pointer.h"
#include "shell_harness.h"
#include "shortcuts/accelerator.h"
#include "x_server.h"

namespace lumbo::linux_test {
namespace {

using platform::ShortcutState;
using platform::linux_x11::LinuxShell;
using platform::linux_x11::XTestAccessibility;
using platform::linux_x11::XTestPointerFactory;
using platform::linux_x11::testing::XProbe;

// Core X modifier mask bits, ShiftMask (bit 0) and Mod4Mask (bit 6, where Super sits), used when
// the other client grabs a combination itself.
constexpr unsigned int x_shift = 1U << 0;
constexpr unsigned int x_mod4 = 1U << 6;

TEST(X11GlobalShortcuts, DeliversOnePressAndReleaseAndRefusesWhatAnotherClientHolds)
{
    auto shell = LinuxShell::create(probe_setup(), platform::ShellHooks{});
    ASSERT_TRUE(shell) << shell.error();
    auto app = (*shell)->app();
    auto& shortcuts = *app->platform().global_shortcuts;
    std::mutex mutex;
    std::vector<std::pair<std::uint32_t, ShortcutState>> delivered;
    // A mutex guards delivered because the handler and the test body may touch it from different
    // threads; delivered_count gives eventually a locked read.
    shortcuts.set_handler([&](std::uint32_t id, ShortcutState state) {
        std::lock_guard lock(mutex);
        delivered.emplace_back(id, state);
    });
    const auto delivered_count = [&] {
        std::lock_guard lock(mutex);
        return delivered.size();
    };
    drive(**shell, [&] {
        XProbe other;
        const auto chase = *parse_accelerator("CommandOrControl+Shift+D");
        const auto mood = *parse_accelerator("CommandOrControl+Shift+M");
        ASSERT_TRUE(shortcuts.register_shortcut(chase));
        // Registering the same accelerator a second time must fail with a non-empty message, not
        // replace or duplicate the first grab.
        const auto twice = shortcuts.register_shortcut(chase);
        ASSERT_FALSE(twice) << "one registration per combination";
        EXPECT_FALSE(twice.error().empty());

        // Super+Shift+D typed as real key events, with Num Lock on.
        other.key("Num_Lock", true);
        other.key("Num_Lock", false);
        other.press_keys({"Super_L", "Shift_L"}, "d");
        // Waits for both the press and the release, then checks that exactly two arrived, in that
        // order and with the chase id.
        ASSERT_TRUE(eventually([&] { return delivered_count() >= 2; }));
        {
            std::lock_guard lock(mutex);
            ASSERT_EQ(delivered.size(), 2U);
            EXPECT_EQ(delivered[0], std::make_pair(chase.id, ShortcutState::Pressed));
            EXPECT_EQ(delivered[1], std::make_pair(chase.id, ShortcutState::Released));
        }
        // Toggled again so that Num Lock is off for the rest of the test.
        other.key("Num_Lock", true);
        other.key("Num_Lock", false);

        // Another program holds Super+Shift+M: the server refuses ours.
        ASSERT_EQ(other.grab_key("m", x_mod4 | x_shift), 0);
        const auto refused = shortcuts.register_shortcut(mood);
        ASSERT_FALSE(refused);
        // The error text must name the X error the server sent, BadAccess.
        EXPECT_NE(refused.error().find("BadAccess"), std::string::npos) << refused.error();

        // Unregistered, the combination is free for others again.
        ASSERT_TRUE(shortcuts.unregister_shortcut(chase));
        // A second unregistration of the same accelerator reports false.
        EXPECT_FALSE(shortcuts.unregister_shortcut(chase));
        // The other client can only grab D once our grab is gone; the press that follows goes to
        // it, and sync flushes the requests so that a stray delivery would land before the final
        // count.
        EXPECT_EQ(other.grab_key("d", x_mod4 | x_shift), 0);
        other.press_keys({"Super_L", "Shift_L"}, "d");
        other.sync();
        EXPECT_TRUE(shortcuts.unregister_all());
    });
    // Still two after drive returns: the last press reached the other client's grab and not our
    // handler.
    std::lock_guard lock(mutex);
    EXPECT_EQ(delivered.size(), 2U) << "nothing after the unregistration";
}

TEST(XTestInput, TrustFollowsTheServersXtestAndThePointerMovesForReal)
{
    auto shell = LinuxShell::create(probe_setup(), platform::ShellHooks{});
    ASSERT_TRUE(shell) << shell.error();
    auto app = (*shell)->app();
    drive(**shell, [&] {
        EXPECT_TRUE(app->platform().accessibility->is_trusted());
        EXPECT_TRUE(app->platform().accessibility->is_trusted_with_prompt());
        auto controller = app->platform().pointer_factory->create();
        ASSERT_TRUE(controller) << controller.error();
        XProbe probe;
        // move_to goes through XTest, and the probe reads the server's real pointer position to
        // confirm it.
        ASSERT_TRUE((*controller)->move_to(321, 123));
        EXPECT_TRUE(eventually([&] {
            const auto at = probe.pointer();
            return at.x == 321 && at.y == 123;
        }));

        // Samples: Control and the left button as a user holds them.
        probe.key("Control_L", true);
        probe.button(1, true);
        probe.move_pointer(400, 300);
        auto& sampler = *app->platform().input_sampler;
        EXPECT_TRUE(eventually([&] {
            const auto held = sampler.sample();
            // Exact float comparison holds because the pointer was moved to whole-pixel positions.
            return held.control && held.left_button && held.cursor_x == 400.0F && held.cursor_y == 300.0F;
        }));
        probe.button(1, false);
        probe.key("Control_L", false);
        EXPECT_TRUE(eventually([&] {
            const auto free = sampler.sample();
            return !free.control && !free.left_button;
        }));
        // A pointer warped by another client sends no input event; the
        // samples still catch up.
        probe.warp_pointer(10, 20);
        EXPECT_TRUE(eventually([&] { return sampler.sample().cursor_x == 10.0F; }));
    });

    // The -extension XTEST argument makes this server start without XTEST.
    XServer without({{"-extension", "XTEST"}, false});
    ASSERT_FALSE(without.display().empty());
    auto trust = std::make_shared<XTestAccessibility>(without.display());
    EXPECT_FALSE(trust->is_trusted());
    EXPECT_FALSE(trust->is_trusted_with_prompt());
    XTestPointerFactory factory(without.display(), trust, 1);
    const auto refused = factory.create();
    ASSERT_FALSE(refused);
    // The refusal message is compared in full.
    EXPECT_EQ(refused.error(), "the application does not have the permission to simulate input");
}

} // namespace
} // namespace lumbo::linux_test
