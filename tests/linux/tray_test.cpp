/*
 * Checks the AppIndicator tray host and the template icon drawer. The two tray tests build a shell
 * with the probe setup and do all tray work inside run_on_ui_and_wait from drive's side thread.
 * Tray calls therefore happen on the UI thread while the side thread waits for the answer. The
 * template test draws an icon directly, with no shell.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/linux/appindicator_tray.h"
#include "platform/linux/template_icon.h"
#include "platform/linux/testing/menu_driver.h"
#include "platform/linux/wait_for_ui.h"
#include "platform/tray_host.h"
#include "platform/ui_thread.h"
#include "shell_harness.h"

namespace lumbo::linux_test {
namespace {

using platform::MenuEntry;
using platform::RgbaImage;
using platform::TrayIconOptions;
using platform::linux_x11::draw_template_icon;
using platform::linux_x11::LinuxShell;
using platform::linux_x11::run_on_ui_and_wait;
using platform::linux_x11::testing::choose_menu_item;
using platform::linux_x11::testing::menu_entries;

// A 2 × 2 PNG: opaque red in the left column, transparent in the right.
const std::vector<std::uint8_t> tiny_png = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x12, 0x49,
    0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x44, 0x0c, 0x60, 0x12, 0xcc, 0x00, 0x00, 0x2b, 0xe6,
    0x03, 0xfd, 0x12, 0xa7, 0x8e, 0xa0, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

TEST(AppIndicatorTray, ChoicesReachTheCallbackAndProgrammaticChangesDoNot)
{
    auto shell = LinuxShell::create(probe_setup(), platform::ShellHooks{});
    ASSERT_TRUE(shell) << shell.error();
    auto app = (*shell)->app();
    auto tray_host = (*shell)->roles().tray;
    auto& ui = *app->platform().ui_thread;
    std::vector<std::string> chosen;
    // chosen is filled by the menu callback and read only after drive returns, once its side
    // thread has been joined.
    drive(**shell, [&] {
        const bool built = run_on_ui_and_wait(ui, [&] {
                               auto& tray = *app->platform().tray;
                               auto chase = *tray.create_check_item("chase", "Perseguir o mouse", false);
                               auto feliz = *tray.create_check_item("mood:feliz", "Feliz", true);
                               auto mood = *tray.create_submenu("mood", "Humor", {MenuEntry{feliz}});
                               auto quit = *tray.create_item("quit", "Sair");
                               // Four top-level entries: the check item, the submenu, a separator
                               // and quit.
                               auto menu = tray.create_menu(
                                   {MenuEntry{chase}, MenuEntry{mood}, MenuEntry{*tray.create_separator()}, MenuEntry{quit}});
                               if (!menu) {
                                   return false;
                               }
                               // quit already belongs to the first menu, so putting it in a second
                               // one is refused.
                               EXPECT_FALSE(tray.create_menu({MenuEntry{quit}})) << "an entry lives in one menu";
                               auto image = tray.decode_png(tiny_png);
                               EXPECT_TRUE(image);
                               TrayIconOptions options;
                               options.id = "main";
                               options.image = *image;
                               options.tooltip = "Lumbo";
                               options.menu = *menu;
                               // The callback receives the entry's id, not its label, so the
                               // choices are later checked as "mood:feliz", "chase" and "quit".
                               options.on_menu_event = [&](const std::string& id) { chosen.push_back(id); };
                               if (!tray.create_tray_icon(std::move(options))) {
                                   return false;
                               }
                               void* widget = tray_host->menu_widget();
                               EXPECT_TRUE(chase->set_checked(true));
                               EXPECT_TRUE(chase->set_text("Perseguir o mouse (⇧⌘D)"));
                               EXPECT_TRUE(feliz->set_checked(false));
                               // set_checked and set_text above change the menu without calling
                               // on_menu_event.
                               EXPECT_TRUE(chosen.empty()) << "programmatic changes are not choices";
                               const auto entries = menu_entries(widget);
                               // The separator counts as an entry, and the submenu counts as one
                               // entry holding its own child list.
                               EXPECT_EQ(entries.size(), 4U);
                               EXPECT_EQ(entries[0].label, "Perseguir o mouse (⇧⌘D)");
                               EXPECT_TRUE(entries[0].checked);
                               EXPECT_EQ(entries[1].submenu.size(), 1U);
                               EXPECT_TRUE(entries[2].is_separator);
                               // Choices are made by label, so the chase item is found under its
                               // new text.
                               EXPECT_TRUE(choose_menu_item(widget, "Feliz"));
                               EXPECT_TRUE(choose_menu_item(widget, "Perseguir o mouse (⇧⌘D)"));
                               EXPECT_TRUE(choose_menu_item(widget, "Sair"));
                               return true;
                           }).value_or(false);
        // An empty optional, meaning no answer came from the UI thread, counts as not built.
        EXPECT_TRUE(built);
    });
    EXPECT_EQ(chosen, (std::vector<std::string>{"mood:feliz", "chase", "quit"}));
}

TEST(AppIndicatorTray, RefusesWhatCannotBeAnIcon)
{
    auto shell = LinuxShell::create(probe_setup(), platform::ShellHooks{});
    ASSERT_TRUE(shell) << shell.error();
    auto app = (*shell)->app();
    drive(**shell, [&] {
        run_on_ui_and_wait(*app->platform().ui_thread, [&] {
            auto& tray = *app->platform().tray;
            auto cut = tiny_png;
            // Half the file, or no bytes at all, must fail to decode.
            cut.resize(cut.size() / 2);
            EXPECT_FALSE(tray.decode_png(cut));
            EXPECT_FALSE(tray.decode_png({}));
            const auto image = tray.decode_png(tiny_png);
            if (!image) {
                ADD_FAILURE() << image.error();
                return 0;
            }
            EXPECT_EQ(image->width, 2U);
            // RGBA, row by row: each row is one opaque red pixel followed by one fully transparent
            // pixel.
            EXPECT_EQ(image->pixels, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0}));
            TrayIconOptions options;
            options.id = "main";
            options.image = *image;
            // An icon with an image but no menu is refused.
            EXPECT_FALSE(tray.create_tray_icon(options)) << "no menu";
            // The 0 only gives the UI call a result to return.
            return 0;
        });
    });
}

TEST(TemplateIcon, DrawsTheShapeLightWithADarkOutlineFromAlphaAlone)
{
    // One opaque pixel of any colour in a 3 × 1 picture.
    RgbaImage image{3, 1, {0, 0, 0, 0, 10, 200, 30, 255, 0, 0, 0, 0}};
    // The output grows by one pixel on each side, 3 × 1 into 5 × 3, so the opaque input pixel at
    // (1, 0) lands at (2, 1).
    const auto drawn = draw_template_icon(image);
    ASSERT_EQ(drawn.width, 5U);
    ASSERT_EQ(drawn.height, 3U);
    const auto pixel = [&](unsigned x, unsigned y) {
        const auto at = (y * drawn.width + x) * 4;
        return std::vector<std::uint8_t>(drawn.pixels.begin() + at, drawn.pixels.begin() + at + 4);
    };
    // The shape is drawn light grey 0xf2 with full alpha, whatever its own colour was.
    EXPECT_EQ(pixel(2, 1), (std::vector<std::uint8_t>{0xf2, 0xf2, 0xf2, 255}));
    // The outline covers every pixel touching the shape, diagonals included. This holds whether a
    // pixel came from a transparent input pixel, such as (0, 0) becoming (1, 1), or from the added
    // border.
    for (const auto& [x, y] : std::vector<std::pair<unsigned, unsigned>>{{1, 0}, {3, 2}, {1, 1}, {3, 1}, {2, 0}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        EXPECT_EQ(pixel(x, y), (std::vector<std::uint8_t>{0x1e, 0x1e, 0x1e, 255}));
    }
    // Pixels two steps from the shape stay transparent, so the outline is one pixel wide.
    EXPECT_EQ(pixel(0, 1)[3], 0);
    EXPECT_EQ(pixel(4, 0)[3], 0);
}

} // namespace
} // namespace lumbo::linux_test
