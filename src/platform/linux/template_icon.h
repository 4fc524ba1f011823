#pragma once

#include "platform/tray_host.h"

namespace lumbo::platform::linux_x11 {

// A template picture made readable on light and dark panels alike, from its
// alpha alone: the shape in light grey, ringed by a one-pixel dark outline
// (the picture grows by one pixel on each side to hold it).
RgbaImage draw_template_icon(const RgbaImage& image);

} // namespace lumbo::platform::linux_x11
