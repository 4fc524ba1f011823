#pragma once

#include <cstdint>

#include "pixel_grid.h"

namespace lumbo::tools {

// The picture `factor` times as wide and as high, every pixel a factor ×
// factor block of its colour (nearest-neighbour), so pixel art stays crisp.
// Throws std::invalid_argument for a factor of 0 or a picture whose size
// does not match its pixels.
RgbaPicture enlarge_picture(const RgbaPicture& picture, std::uint32_t factor);

} // namespace lumbo::tools
