#pragma once

#include <cstdint>
#include <vector>

#include "pixel_grid.h"

namespace lumbo::tools {

// A PNG of one IHDR, one IDAT and one IEND chunk: 8-bit RGBA (colour type
// 6), not interlaced, every row with filter type 0, the image data deflated
// at zlib's best compression. Throws std::runtime_error when zlib fails.
std::vector<std::uint8_t> encode_png(const RgbaPicture& picture);

} // namespace lumbo::tools
