#pragma once

#include <cstdint>

namespace lumbo {

// wyrand over a 64-bit state. Each draw advances the state; the float draws
// redraw the rare 1.0 that rounding can give, so they stay in [0, 1).
std::uint64_t next_u64(std::uint64_t& state);
double next_f64(std::uint64_t& state);
float next_f32(std::uint64_t& state);

// The generator's seed: the wall clock in nanoseconds since 1970, wrapping;
// 7 for a clock before 1970.
std::uint64_t seed_from_wall_clock();

} // namespace lumbo
