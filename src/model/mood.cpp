/*
 * Maps each Mood to its lowercase name and back, and steps through the moods in enum order.
 */
#include "model/mood.h"

#include <array>

namespace lumbo {

namespace {
constexpr std::array<std::string_view, mood_count> mood_names = {"feliz", "raiva", "triste", "sozinho", "sono"};
}

std::string_view mood_name(Mood mood) { return mood_names.at(static_cast<std::size_t>(mood)); }

// Wraps with modulo: Sono (4) gives (4 + 1) % 5 = 0, which is Feliz.
Mood next_mood(Mood mood) { return static_cast<Mood>((static_cast<int>(mood) + 1) % mood_count); }

Expected<Mood, std::string> mood_from_name(std::string_view name)
{
    for (std::size_t i = 0; i < mood_names.size(); ++i) {
        if (mood_names[i] == name) {
            return static_cast<Mood>(i);
        }
    }
    std::string message = "variante desconhecida `";
    message += name;
    message += "`, esperava uma de ";
    for (std::size_t i = 0; i < mood_names.size(); ++i) {
        // No separator before the first name, " ou " before the last and commas otherwise, giving
        // `feliz`, `raiva`, `triste`, `sozinho` ou `sono`.
        message += i == 0 ? "" : (i + 1 == mood_names.size() ? " ou " : ", ");
        message += '`';
        message += mood_names[i];
        message += '`';
    }
    return unexpected(std::move(message));
}

} // namespace lumbo
