#pragma once

#include <cstdint>
#include <span>

namespace lumbo {

// The tray's template duck: a 44 × 44 RGBA PNG whose pixels are opaque
// black or fully transparent, so only its opacity counts.
std::span<const std::uint8_t> tray_icon_png();

struct IconPixels {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Straight-alpha RGBA, rows top to bottom.
    std::span<const std::uint8_t> rgba;
};

// The default window icon: 32 × 32, the yellow duck on a light-blue tile
// whose corners fade out.
IconPixels default_window_icon();

} // namespace lumbo
