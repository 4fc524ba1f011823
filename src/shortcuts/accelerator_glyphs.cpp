#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "shortcuts/accelerator.h"
#include "shortcuts/accelerator_text.h"

namespace lumbo {

namespace {

struct GlyphRule {
    std::string_view glyph;
    std::vector<std::string_view> names;
};

// In output order. Names match exactly, letter case included.
const std::array<GlyphRule, 4>& modifier_glyphs()
{
    static const std::array<GlyphRule, 4> rules{{
        {"⌃", {"Control", "Ctrl"}},
        {"⌥", {"Alt", "Option"}},
        {"⇧", {"Shift"}},
        {"⌘", {"CommandOrControl", "CmdOrCtrl", "Command", "Cmd", "Super"}},
    }};
    return rules;
}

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
    for (const auto& rule : modifier_glyphs()) {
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
