#pragma once

#include <cstdint>

namespace lumbo {

// An accelerator as the global shortcut facility reads it. Every comparison
// of combinations compares ids. (The shortcut layer fills in the parser.)
struct ParsedShortcut {
    std::uint32_t modifiers = 0;
    std::uint32_t key = 0;
    std::uint32_t id = 0;

    friend bool operator==(const ParsedShortcut& a, const ParsedShortcut& b) { return a.id == b.id; }
};

} // namespace lumbo
