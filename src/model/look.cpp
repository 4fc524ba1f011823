/*
 * Holds the fixed colour and accessory tables and checks a look's choices against them; a look is
 * written out as JSON.
 */
#include "model/look.h"

#include <algorithm>

#include "json/json_writer.h"

namespace lumbo {

const std::array<std::string_view, 15> color_ids = {
    "amarelo", "laranja", "branco", "cinza", "creme", "rosa", "menta", "azul",
    "marrom", "lavanda", "preto", "vermelho", "verde", "roxo", "turquesa",
};

const std::array<AccessoryEntry, 12> accessory_table = {{
    {"peruca-ruiva", "cabeca"},
    {"peruca-curta", "cabeca"},
    {"chapeu-festa", "cabeca"},
    {"coroa", "cabeca"},
    {"cartola", "cabeca"},
    {"chapeu-seletor", "cabeca"},
    {"oculos", "rosto"},
    {"oculos-escuros", "rosto"},
    {"fones", "orelha"},
    {"laco", "pescoco"},
    {"flor", "enfeite"},
    {"varinha", "mao"},
}};

std::string normalize_color(std::string_view color)
{
    const bool known = std::find(color_ids.begin(), color_ids.end(), color) != color_ids.end();
    // Unknown or differently cased text falls back to the first table entry.
    return std::string(known ? color : color_ids.front());
}

std::optional<std::string_view> accessory_slot(std::string_view id)
{
    for (const auto& entry : accessory_table) {
        if (entry.id == id) {
            return entry.slot;
        }
    }
    return std::nullopt;
}

std::vector<std::string> sanitize_accessories(const std::vector<std::string>& accessories)
{
    std::vector<std::string> worn;
    for (const auto& id : accessories) {
        const auto slot = accessory_slot(id);
        // Ids not in the accessory table are dropped.
        if (!slot) {
            continue;
        }
        // Dropping any earlier item of the same slot before appending means the later item wins
        // and moves to the end: "coroa", "oculos", "cartola" gives "oculos", "cartola", and a
        // repeated id keeps one copy.
        std::erase_if(worn, [&](const std::string& other) { return accessory_slot(other) == slot; });
        worn.push_back(id);
    }
    return worn;
}

std::string serialize_look(const Look& look)
{
    // Writes color and accessories exactly as given, without normalizing or sanitizing them.
    std::string out = "{\"color\":";
    json::append_string(out, look.color);
    out += ",\"accessories\":[";
    for (std::size_t i = 0; i < look.accessories.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        json::append_string(out, look.accessories[i]);
    }
    out += "]}";
    return out;
}

} // namespace lumbo
