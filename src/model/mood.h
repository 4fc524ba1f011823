#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/expected.h"

namespace lumbo {

// Written and read as its name; cycled in this order, wrapping.
enum class Mood : std::uint8_t { Feliz = 0, Raiva = 1, Triste = 2, Sozinho = 3, Sono = 4 };

inline constexpr int mood_count = 5;

std::string_view mood_name(Mood mood);

// The mood after `mood` in the cycle, "sono" wrapping to "feliz".
Mood next_mood(Mood mood);

// The Mood of that name (exact match), or a text that quotes the given name
// and lists the five names.
Expected<Mood, std::string> mood_from_name(std::string_view name);

} // namespace lumbo
