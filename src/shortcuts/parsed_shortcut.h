#pragma once

#include <cstdint>

namespace lumbo {

// Modifier bits of a ParsedShortcut. "CommandOrControl" and its spellings
// mean Command, which is the Super key on X11.
inline constexpr std::uint16_t modifier_shift = 1U << 0;
inline constexpr std::uint16_t modifier_control = 1U << 1;
inline constexpr std::uint16_t modifier_alt = 1U << 2;
inline constexpr std::uint16_t modifier_command = 1U << 3;

// An accelerator as the global shortcut facility reads it: the modifier set,
// the key code (named by key_code_name) and an id made of those two alone,
// modifier bits high and key code low. Equal combinations have equal ids,
// whatever names, order or letter case their texts use; every comparison of
// combinations compares ids.
struct ParsedShortcut {
    std::uint16_t modifiers = 0;
    std::uint16_t key = 0;
    std::uint32_t id = 0;

    static constexpr ParsedShortcut of(std::uint16_t modifiers, std::uint16_t key)
    {
        return ParsedShortcut{modifiers, key, (static_cast<std::uint32_t>(modifiers) << 16U) | key};
    }

    constexpr bool has(std::uint16_t modifier) const { return (modifiers & modifier) != 0; }

    friend constexpr bool operator==(const ParsedShortcut& a, const ParsedShortcut& b) { return a.id == b.id; }
};

} // namespace lumbo
