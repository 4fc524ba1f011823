/*
 * Draws pseudo-random numbers from a 64-bit state that the caller keeps. Each next_u64 adds a
 * fixed step to the state and folds together the high and low halves of a 128-bit product. The
 * float draws scale the top 63 bits of a draw into [0, 1).
 */
#include "sim/random.h"

#include <chrono>

namespace lumbo {

namespace {
__extension__ using Product = unsigned __int128;
} // namespace

std::uint64_t next_u64(std::uint64_t& state)
{
    state += 0x2d358dccaa6c78a5ULL;
    const Product product = static_cast<Product>(state) * static_cast<Product>(state ^ 0x8bb84b93962eacc9ULL);
    return static_cast<std::uint64_t>(product >> 64) ^ static_cast<std::uint64_t>(product);
}

double next_f64(std::uint64_t& state)
{
    for (;;) {
        // The largest 63-bit values round to exactly 2^63, which scales to 1.0, so that draw is
        // made again.
        const double value = static_cast<double>(next_u64(state) >> 1) * 0x1p-63;
        if (value < 1.0) {
            return value;
        }
    }
}

float next_f32(std::uint64_t& state)
{
    for (;;) {
        const float value = static_cast<float>(next_u64(state) >> 1) * 0x1p-63F;
        if (value < 1.0F) {
            return value;
        }
    }
}

std::uint64_t seed_from_wall_clock()
{
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    if (since_epoch.count() < 0) {
        return 7;
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since_epoch);
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch - seconds);
    return static_cast<std::uint64_t>(seconds.count()) * 1'000'000'000ULL + static_cast<std::uint64_t>(nanos.count());
}

} // namespace lumbo
