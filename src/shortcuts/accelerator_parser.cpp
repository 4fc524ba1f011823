#include <array>
#include <utility>

#include "shortcuts/accelerator.h"
#include "shortcuts/accelerator_text.h"
#include "shortcuts/key_codes.h"

namespace lumbo {

namespace {

constexpr std::array<std::pair<std::string_view, std::uint16_t>, 12> modifier_names{{
    {"Shift", modifier_shift},
    {"Control", modifier_control},
    {"Ctrl", modifier_control},
    {"Alt", modifier_alt},
    {"Option", modifier_alt},
    {"Command", modifier_command},
    {"Cmd", modifier_command},
    {"Super", modifier_command},
    // These mean Command, as on the system the names come from.
    {"CommandOrControl", modifier_command},
    {"CommandOrCtrl", modifier_command},
    {"CmdOrCtrl", modifier_command},
    {"CmdOrControl", modifier_command},
}};

std::optional<std::uint16_t> modifier_of(std::string_view name)
{
    for (const auto& [modifier_name, bit] : modifier_names) {
        if (equals_ignoring_case(modifier_name, name)) {
            return bit;
        }
    }
    return std::nullopt;
}

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && is_blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

std::optional<ParsedShortcut> parse_accelerator(std::string_view accelerator)
{
    const auto parts = split_accelerator(accelerator);
    if (parts.size() == 1) {
        const auto key = key_code_from_name(parts.front());
        if (!key) {
            return std::nullopt;
        }
        return ParsedShortcut::of(0, *key);
    }

    std::uint16_t modifiers = 0;
    std::optional<std::uint16_t> key;
    for (const auto raw_part : parts) {
        const auto part = trimmed(raw_part);
        if (part.empty() || key) {
            return std::nullopt;
        }
        if (const auto modifier = modifier_of(part)) {
            modifiers |= *modifier;
            continue;
        }
        key = key_code_from_name(part);
        if (!key) {
            return std::nullopt;
        }
    }
    if (!key) {
        return std::nullopt;
    }
    return ParsedShortcut::of(modifiers, *key);
}

} // namespace lumbo
