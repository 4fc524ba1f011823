/*
 * Checks the two built-in icons. The tray icon PNG is read with the strict test reader. It must be
 * a 44x44 picture of only opaque black and fully clear pixels, with a fixed count and extent of
 * opaque pixels. The default window icon must be 32x32 straight RGBA, carried unchanged by
 * build_webview_config. Its alpha must fall off toward the corners, and its opaque pixels must
 * fall into expected colour ranges.
 */
#include "webview/icons.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "png_reader.h"
#include "webview/webview_config.h"

namespace lumbo {
namespace {

using Rgba = std::array<std::uint8_t, 4>;

Rgba pixel_at(std::span<const std::uint8_t> pixels, std::uint32_t width, std::uint32_t x, std::uint32_t y)
{
    // Row-major with four bytes per pixel: in a 44-wide picture, (3,1) starts at (1*44+3)*4 = 188.
    // The y value is widened before multiplying.
    const auto at = (std::size_t{y} * width + x) * 4;
    return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}

TEST(TrayIcon, IsA44PixelTemplateDuckOfTwoPixelValues)
{
    const auto png = test::read_png(tray_icon_png());
    ASSERT_TRUE(png.has_value()) << "not a PNG of one IHDR, IDAT and IEND with filter type 0";
    EXPECT_THAT(png->chunk_types, ::testing::ElementsAre("IHDR", "IDAT", "IEND"));
    ASSERT_EQ(png->width, 44U);
    ASSERT_EQ(png->height, 44U);

    const Rgba opaque = {0, 0, 0, 255};
    const Rgba clear = {0, 0, 0, 0};
    std::size_t opaque_count = 0;
    // Bounds start inverted so the first opaque pixel sets all four.
    std::uint32_t top = 44, bottom = 0, left = 44, right = 0;
    for (std::uint32_t y = 0; y < 44; ++y) {
        for (std::uint32_t x = 0; x < 44; ++x) {
            const auto value = pixel_at(png->pixels, 44, x, y);
            // Any other value, such as grey or half-transparent black, fails at once.
            ASSERT_TRUE(value == opaque || value == clear) << "at " << x << "," << y;
            if (value == opaque) {
                ++opaque_count;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    // The exact count pins the drawing: any moved or added pixel changes it.
    EXPECT_EQ(opaque_count, 993U);
    EXPECT_EQ(top, 0U);
    EXPECT_EQ(bottom, 38U) << "rows 39 to 43 stay empty";
    EXPECT_EQ(left, 0U);
    EXPECT_EQ(right, 43U);
    // Facing right: the beak reaches the right edge near the top, the tail
    // the left edge.
    EXPECT_EQ(pixel_at(png->pixels, 44, 43, 8), opaque);
    // Row 30 at the right edge is clear, while row 8 there is opaque.
    EXPECT_EQ(pixel_at(png->pixels, 44, 43, 30), clear);
}

TEST(DefaultIcon, Is32PixelStraightRgba)
{
    const auto icon = default_window_icon();
    EXPECT_EQ(icon.width, 32U);
    EXPECT_EQ(icon.height, 32U);
    // 32 * 32 pixels * 4 bytes = 4096.
    EXPECT_EQ(icon.rgba.size(), 4096U);

    // An empty table is enough, since only the icon is checked.
    const auto config = build_webview_config(AssetTable{});
    EXPECT_EQ(config.default_icon.width, 32U);
    EXPECT_EQ(config.default_icon.height, 32U);
    EXPECT_TRUE(std::equal(config.default_icon.pixels.begin(), config.default_icon.pixels.end(), icon.rgba.begin(),
                           icon.rgba.end()));
}

TEST(DefaultIcon, IsAYellowDuckOnALightBlueTileWithFadingCorners)
{
    const auto icon = default_window_icon();
    for (const auto& [x, y] : {std::pair{0U, 0U}, {31U, 0U}, {0U, 31U}, {31U, 31U}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        EXPECT_EQ(pixel_at(icon.rgba, 32, x, y)[3], 0) << "corners fade to full transparency";
    }
    // Along the diagonal from a corner the opacity only grows.
    std::uint8_t previous = 0;
    for (std::uint32_t i = 0; i < 6; ++i) {
        const auto alpha = pixel_at(icon.rgba, 32, i, i)[3];
        EXPECT_GE(alpha, previous);
        previous = alpha;
    }
    // By (5,5) the tile is fully opaque.
    EXPECT_EQ(previous, 255);
    EXPECT_EQ(pixel_at(icon.rgba, 32, 16, 0)[3], 255) << "the edges between the corners are opaque";

    // Count the picture's colours by kind.
    std::map<std::string, int> kinds;
    for (std::uint32_t y = 0; y < 32; ++y) {
        for (std::uint32_t x = 0; x < 32; ++x) {
            const auto [r, g, b, a] = pixel_at(icon.rgba, 32, x, y);
            // An opaque pixel counts under the first kind whose ranges it meets. Pixels that meet
            // none, or are not fully opaque, go uncounted.
            if (a == 255 && b > 230 && r < 200 && g > 200) {
                ++kinds["light blue"];
            } else if (a == 255 && r > 230 && g > 190 && b < 100) {
                ++kinds["yellow"];
            } else if (a == 255 && r > 230 && g > 100 && g < 170 && b < 60) {
                ++kinds["orange"];
            } else if (a == 255 && r > 230 && g < 180 && b > 150) {
                ++kinds["pink"];
            }
        }
    }
    EXPECT_GT(kinds["light blue"], 400);
    EXPECT_GT(kinds["yellow"], 150);
    EXPECT_GT(kinds["orange"], 10) << "beak and feet";
    EXPECT_GT(kinds["pink"], 0) << "cheek";
    // Facing right: the beak lies right of the eye's column.
    EXPECT_THAT((pixel_at(icon.rgba, 32, 26, 10)), ::testing::ElementsAre(0xff, 0x8a, 0x1c, 0xff));
}

} // namespace
} // namespace lumbo
