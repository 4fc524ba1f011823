/*
 * Tests the build's pixel-art tools: parse_pixel_grid and its error messages, encode_png read back
 * with the strict test reader, and enlarge_picture's block scaling and argument checks.
 * RgbaPicture holds width, height, then four bytes per pixel, row by row. All three tools take or
 * return that form.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "pixel_grid.h"
#include "pixel_scale.h"
#include "png_encoder.h"
#include "png_reader.h"

namespace lumbo::tools {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(PixelGrid, ReadsPaletteLettersIntoRgbaRows)
{
    // Lines are '#' comments, 'color <letter> <RRGGBBAA>' or 'row <letters>'. A CRLF ending on a
    // row is accepted.
    const auto picture = parse_pixel_grid(
        "# two by two\n"
        "color . 00000000\n"
        "color Y ffd23cff\n"
        "color c 10203040\n"
        "row .Y\r\n"
        "row c.\n");
    EXPECT_EQ(picture.width, 2U);
    EXPECT_EQ(picture.height, 2U);
    // Rows come out in order: '.' then 'Y', then 'c' then '.'.
    EXPECT_THAT(picture.pixels,
                ElementsAre(0, 0, 0, 0, 0xff, 0xd2, 0x3c, 0xff, 0x10, 0x20, 0x30, 0x40, 0, 0, 0, 0));
}

TEST(PixelGrid, NamesTheLineOfAFault)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"color . 00000000\nrow ..\nrow ...\n", "line 3"},
        {"color . 00000000\nrow .x\n", "undeclared letter 'x'"},
        {"color . 0000000g\n", "bad hexadecimal"},
        {"color . 00000000\ncolor . ffffffff\n", "declared twice"},
        {"colour . 00000000\n", "line 1"},
        {"color . 00000000\n", "no rows"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            (void)parse_pixel_grid(c.text);
            // Reaching here means the parser took bad input without throwing.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.message));
        }
    }
}

TEST(PngEncoder, WritesOneIhdrIdatAndIendThatDecodeToThePixels)
{
    RgbaPicture picture{3, 2, {}};
    // 3 * 2 * 4 = 24 bytes, valued 0 to 230 in steps of 10. All differ, so mixed-up rows or
    // channels show.
    for (std::uint8_t i = 0; i < 24; ++i) {
        picture.pixels.push_back(static_cast<std::uint8_t>(i * 10));
    }
    const auto png = encode_png(picture);
    const auto decoded = test::read_png(png);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_THAT(decoded->chunk_types, ElementsAre("IHDR", "IDAT", "IEND"));
    EXPECT_EQ(decoded->width, 3U);
    EXPECT_EQ(decoded->height, 2U);
    EXPECT_EQ(decoded->pixels, picture.pixels);
}

TEST(PngEncoder, RefusesPixelsThatDoNotMatchTheSize)
{
    // A 2x2 picture needs 16 bytes, and 15 is one short. A default picture is refused as well.
    EXPECT_THROW((void)encode_png(RgbaPicture{2, 2, std::vector<std::uint8_t>(15)}), std::runtime_error);
    EXPECT_THROW((void)encode_png(RgbaPicture{}), std::runtime_error);
}

TEST(PixelScale, MakesEverySourcePixelAUniformBlockInItsPlace)
{
    // Not square and every pixel different, so a swapped axis or a wrong
    // stride shows.
    RgbaPicture picture{3, 2, {}};
    for (std::uint8_t i = 0; i < 24; ++i) {
        // Values 1 to 24, none zero, so no stretch of unset output can pass as a match.
        picture.pixels.push_back(static_cast<std::uint8_t>(i + 1));
    }
    // Factor 1 must give back the picture unchanged.
    for (const std::uint32_t factor : {1U, 2U, 8U}) {
        SCOPED_TRACE("factor " + std::to_string(factor));
        const auto enlarged = enlarge_picture(picture, factor);
        ASSERT_EQ(enlarged.width, 3 * factor);
        ASSERT_EQ(enlarged.height, 2 * factor);
        ASSERT_EQ(enlarged.pixels.size(), std::size_t{enlarged.width} * enlarged.height * 4);
        const auto pixel = [&](std::uint32_t x, std::uint32_t y) {
            const auto at = static_cast<std::ptrdiff_t>((std::size_t{y} * enlarged.width + x) * 4);
            return std::vector<std::uint8_t>(enlarged.pixels.begin() + at, enlarged.pixels.begin() + at + 4);
        };
        // Each block is one colour; one pixel of each, block by block,
        // gives back the picture.
        std::vector<std::uint8_t> corners;
        // Walking the blocks in row order gives one pixel per source pixel in source order, e.g.
        // with factor 2 the block at (2,0) is source pixel (1,0).
        for (std::uint32_t top = 0; top < enlarged.height; top += factor) {
            for (std::uint32_t left = 0; left < enlarged.width; left += factor) {
                const auto corner = pixel(left, top);
                for (std::uint32_t y = top; y < top + factor; ++y) {
                    for (std::uint32_t x = left; x < left + factor; ++x) {
                        ASSERT_EQ(pixel(x, y), corner) << "at " << x << "," << y;
                    }
                }
                corners.insert(corners.end(), corner.begin(), corner.end());
            }
        }
        EXPECT_EQ(corners, picture.pixels);
    }
}

TEST(PixelScale, RefusesNoFactorAndPixelsThatDoNotMatchTheSize)
{
    // Factor 0 and a size mismatch both raise invalid_argument, unlike encode_png's runtime_error.
    EXPECT_THROW((void)enlarge_picture(RgbaPicture{1, 1, {1, 2, 3, 4}}, 0), std::invalid_argument);
    EXPECT_THROW((void)enlarge_picture(RgbaPicture{2, 2, std::vector<std::uint8_t>(15)}, 2), std::invalid_argument);
}

} // namespace
} // namespace lumbo::tools
