/*
 * Nearest-neighbour enlargement: each output pixel copies the four bytes of the source pixel at (x
 * / factor, y / factor), appended in row order into a buffer reserved for the whole result.
 */
#include "pixel_scale.h"

#include <stdexcept>

namespace lumbo::tools {

RgbaPicture enlarge_picture(const RgbaPicture& picture, std::uint32_t factor)
{
    const std::size_t stride = std::size_t{picture.width} * 4;
    // The size check keeps every source offset read below inside the pixels, and a factor of 0
    // would divide by zero in the row and column lookups.
    if (factor == 0 || picture.pixels.size() != stride * picture.height) {
        throw std::invalid_argument("cannot enlarge: no factor, or the size does not match the pixels");
    }
    RgbaPicture enlarged{picture.width * factor, picture.height * factor, {}};
    enlarged.pixels.reserve(stride * factor * enlarged.height);
    for (std::uint32_t y = 0; y < enlarged.height; ++y) {
        // With a factor of 3, output rows 0, 1 and 2 all read source row 0, and output row 3 reads
        // source row 1.
        const auto row = picture.pixels.begin() + static_cast<std::ptrdiff_t>(stride * (y / factor));
        for (std::uint32_t x = 0; x < enlarged.width; ++x) {
            const auto pixel = row + static_cast<std::ptrdiff_t>(std::size_t{x / factor} * 4);
            enlarged.pixels.insert(enlarged.pixels.end(), pixel, pixel + 4);
        }
    }
    return enlarged;
}

} // namespace lumbo::tools
