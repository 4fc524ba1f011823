/*
 * Builds a template icon from another picture's alpha channel alone. The output is two pixels
 * wider and taller than the source. Each output pixel looks at the source pixel one step up and to
 * the left, and at that pixel's eight neighbours.
 */
#include "platform/linux/template_icon.h"

#include <algorithm>
#include <cstddef>

namespace lumbo::platform::linux_x11 {

namespace {

constexpr std::uint8_t shape_level = 0xf2;
constexpr std::uint8_t outline_level = 0x1e;

} // namespace

RgbaImage draw_template_icon(const RgbaImage& image)
{
    const auto width = static_cast<int>(image.width);
    const auto height = static_cast<int>(image.height);
    // Reads the alpha byte of RGBA pixel (x, y). Coordinates off the picture, or past the end of a
    // short pixel buffer, read as transparent, which lets the outline spill into the added border.
    const auto alpha_at = [&](int x, int y) -> std::uint8_t {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return 0;
        }
        const auto index = (static_cast<std::size_t>(y) * image.width + static_cast<std::size_t>(x)) * 4 + 3;
        return index < image.pixels.size() ? image.pixels[index] : 0;
    };
    RgbaImage drawn;
    drawn.width = image.width + 2;
    drawn.height = image.height + 2;
    drawn.pixels.assign(static_cast<std::size_t>(drawn.width) * drawn.height * 4, 0);
    for (int y = 0; y < static_cast<int>(drawn.height); ++y) {
        for (int x = 0; x < static_cast<int>(drawn.width); ++x) {
            const std::uint8_t own = alpha_at(x - 1, y - 1);
            std::uint8_t around = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    around = std::max(around, alpha_at(x - 1 + dx, y - 1 + dy));
                }
            }
            auto* pixel = &drawn.pixels[(static_cast<std::size_t>(y) * drawn.width + static_cast<std::size_t>(x)) * 4];
            // A pixel inside the shape keeps its own alpha at the light level. A transparent pixel
            // beside the shape takes the strongest neighbouring alpha at the dark level. For
            // example, a 1x1 opaque source gives a 3x3 result: a light centre ringed by eight dark
            // opaque pixels.
            if (own != 0) {
                pixel[0] = pixel[1] = pixel[2] = shape_level;
                pixel[3] = own;
            } else if (around != 0) {
                pixel[0] = pixel[1] = pixel[2] = outline_level;
                pixel[3] = around;
            }
        }
    }
    return drawn;
}

} // namespace lumbo::platform::linux_x11
