#pragma once

namespace lumbo {

// A logical point of the desktop's global space: origin at the top-left of
// the main display, y growing downward.
struct Point {
    float x = 0.0F;
    float y = 0.0F;

    friend bool operator==(const Point&, const Point&) = default;
};

} // namespace lumbo
