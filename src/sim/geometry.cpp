/*
 * Vector arithmetic for the simulation in 32-bit floats; approach caps the change per step, and
 * clamping tolerates degenerate or non-finite rectangles and points.
 */
#include "sim/geometry.h"

#include <cmath>

namespace lumbo {

namespace {
constexpr float tiny_length = 0.000001F;

// One axis of clamp_to_rect.
float clamp_axis(float lower, float size, float value)
{
    if (!std::isfinite(lower)) {
        lower = 0.0F;
    }
    if (!std::isfinite(size) || size < 0.0F) {
        size = 0.0F;
    }
    float upper = lower + size;
    // An overflowing upper edge collapses the range onto its lower edge.
    if (!std::isfinite(upper)) {
        upper = lower;
    }
    // A NaN value fails this comparison and goes to the lower edge.
    if (!(value >= lower)) {
        return lower;
    }
    return value > upper ? upper : value;
}
} // namespace

float length(Point v) { return std::sqrt(v.x * v.x + v.y * v.y); }

Point normalise(Point v)
{
    const float len = length(v);
    // Written as a negation so that a NaN length also gives (0, 0).
    if (!(len >= tiny_length)) {
        return {0.0F, 0.0F};
    }
    return {v.x / len, v.y / len};
}

Point approach(Point velocity, Point desired, float limit)
{
    const Point change = desired - velocity;
    const float len = length(change);
    // Velocity (0, 0) towards (100, 0) with limit 32 gives (32, 0); within the limit, desired is
    // returned exactly.
    if (len <= limit || len < tiny_length) {
        return desired;
    }
    return velocity + change * (limit / len);
}

Point clamp_to_rect(const Rect& rect, Point p)
{
    return {clamp_axis(rect.x, rect.width, p.x), clamp_axis(rect.y, rect.height, p.y)};
}

} // namespace lumbo
