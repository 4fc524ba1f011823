#include <algorithm>
#include <array>
#include <span>

#include "shortcuts/accelerator.h"
#include "shortcuts/accelerator_text.h"

namespace lumbo {

namespace {

struct GlyphRule {
    std::string_view glyph;
    std::span<const std::string_view> names;
};

// Constant tables, with nothing to destroy at exit: threads still running
// while the process ends (the simulation refreshing the tray) may read them.
constexpr std::string_view control_names[] = {"Control", "Ctrl"};
constexpr std::string_view alt_names[] = {"Alt", "Option"};
constexpr std::string_view shift_names[] = {"Shift"};
constexpr std::string_view command_names[] = {"CommandOrControl", "CmdOrCtrl", "Command", "Cmd", "Super"};

// In output order. Names match exactly, letter case included.
constexpr std::array<GlyphRule, 4> modifier_glyphs{{
    {"⌃", control_names},
    {"⌥", alt_names},
    {"⇧", shift_names},
    {"⌘", command_names},
}};

std::string_view key_glyph(std::string_view key)
{
    if (key == "ArrowUp") {
        return "↑";
    }
    if (key == "ArrowDown") {
        return "↓";
    }
    if (key == "ArrowLeft") {
        return "←";
    }
    if (key == "ArrowRight") {
        return "→";
    }
    return key;
}

} // namespace

std::string accelerator_glyphs(std::string_view accelerator)
{
    const auto parts = split_accelerator(accelerator);
    const auto modifier_parts = std::span(parts).first(parts.size() - 1);
    std::string label;
    for (const auto& rule : modifier_glyphs) {
        const bool present = std::ranges::any_of(modifier_parts, [&](std::string_view part) {
            return std::ranges::find(rule.names, part) != rule.names.end();
        });
        if (present) {
            label += rule.glyph;
        }
    }
    label += key_glyph(parts.back());
    return label;
}

} // namespace lumbo
