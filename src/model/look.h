#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumbo {

// The fifteen colour ids in table order; the first is the default.
extern const std::array<std::string_view, 15> color_ids;

struct AccessoryEntry {
    std::string_view id;
    std::string_view slot;
};

// The twelve accessory ids with their body slots, in table order.
extern const std::array<AccessoryEntry, 12> accessory_table;

// The text when it is a colour id (exact match), otherwise "amarelo".
std::string normalize_color(std::string_view color);

// The slot of an accessory id, or none.
std::optional<std::string_view> accessory_slot(std::string_view id);

// Only accessory ids, at most one per slot; a later item of a slot wins.
std::vector<std::string> sanitize_accessories(const std::vector<std::string>& accessories);

// The duck's appearance as the pages see it.
struct Look {
    std::string color;
    std::vector<std::string> accessories;

    friend bool operator==(const Look&, const Look&) = default;
};

std::string serialize_look(const Look& look);

} // namespace lumbo
