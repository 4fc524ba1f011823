#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/mood.h"

namespace lumbo {

enum class DuckMode : std::uint8_t { Idle = 0, Walk = 1, Chase = 2, Grab = 3, Sleep = 4, Held = 5 };
enum class Pace : std::uint8_t { Still = 0, Slow = 1, Fast = 2 };
// The byte tells whether the duck faces right.
enum class Facing : std::uint8_t { Left = 0, Right = 1 };

std::string_view duck_mode_name(DuckMode mode);
std::string_view pace_name(Pace pace);
std::string_view facing_name(Facing facing);

// The duck's published view, written only by the simulation.
struct DuckView {
    DuckMode mode = DuckMode::Idle;
    Mood mood = Mood::Feliz;
    Facing facing = Facing::Left;
    Pace pace = Pace::Still;
    bool chasing = false;
    bool drag_enabled = false;

    friend bool operator==(const DuckView&, const DuckView&) = default;
};

// The view before the simulation's first publication.
DuckView initial_duck_view(Mood mood);

std::string serialize_duck_view(const DuckView& view);

// Where the simulation last placed the duck (its feet), for the Ctrl+drag
// watcher's hit box. Never leaves the native side.
struct DuckPosition {
    float x = 0.0F;
    float y = 0.0F;
    float scale = 0.0F;
    bool known = false;

    friend bool operator==(const DuckPosition&, const DuckPosition&) = default;
};

} // namespace lumbo
