#pragma once

#include "model/point.h"

namespace lumbo {

// The simulation's plane arithmetic, all in 32-bit floats. A Point serves
// as a vector too (velocities, offsets).

inline Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
inline Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
inline Point operator*(Point v, float k) { return {v.x * k, v.y * k}; }
inline Point operator*(float k, Point v) { return {v.x * k, v.y * k}; }

float length(Point v);
inline float distance(Point a, Point b) { return length(b - a); }

// v over its length; (0, 0) when the length is below 0.000001.
Point normalise(Point v);

// Moves `velocity` towards `desired` by at most `limit`, as a vector.
Point approach(Point velocity, Point desired, float limit);

// An area of the desktop: x to x + width, y to y + height.
struct Rect {
    float x = 0.0F;
    float y = 0.0F;
    float width = 0.0F;
    float height = 0.0F;

    friend bool operator==(const Rect&, const Rect&) = default;
};

// p moved into rect. A rectangle the clamp cannot serve (a negative or
// non-finite size, a non-finite corner) keeps the point on its corner side:
// a negative or non-finite size counts as 0, a non-finite corner as 0, and a
// non-finite coordinate of p goes to the lower bound. The result is finite
// whenever the corner is.
Point clamp_to_rect(const Rect& rect, Point p);

} // namespace lumbo
