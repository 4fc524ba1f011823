/*
 * Tests the look model. normalize_color keeps only exact colour ids and falls back to "amarelo".
 * sanitize_accessories keeps one item per slot. accessory_slot names an id's slot. serialize_look
 * writes color then accessories as compact JSON.
 */
#include "model/look.h"

#include <gtest/gtest.h>

namespace lumbo {
namespace {

using Ids = std::vector<std::string>;

TEST(NormalizeColor, KeepsOnlyExactColourIds)
{
    EXPECT_EQ(normalize_color("azul"), "azul");
    EXPECT_EQ(normalize_color("turquesa"), "turquesa");
    // Matching is case- and whitespace-sensitive, so these near misses, and empty text, all fall
    // back to the default colour.
    for (const char* other : {"Azul", " azul", "", "azul ", "amarel"}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(normalize_color(other), "amarelo");
    }
}

TEST(SanitizeAccessories, KeepsTheLastItemOfEachSlotAtItsOwnPlace)
{
    struct Case {
        Ids input;
        Ids expected;
    };
    const Ids all_twelve = {"peruca-ruiva", "peruca-curta", "chapeu-festa", "coroa", "cartola", "chapeu-seletor",
                            "oculos", "oculos-escuros", "fones", "laco", "flor", "varinha"};
    // In the first case coroa and cartola share a slot: the later cartola wins and keeps its own
    // position after oculos. Unknown ids, wrong case and empty text are dropped. The twelve known
    // ids reduce to six.
    const Case cases[] = {
        {{"coroa", "oculos", "cartola"}, {"oculos", "cartola"}},
        {{"fones", "laco", "fones"}, {"laco", "fones"}},
        {{"coroa", "coroa"}, {"coroa"}},
        {{"chapeu", "flor"}, {"flor"}},
        {{"varinha", "Varinha"}, {"varinha"}},
        {all_twelve, {"chapeu-seletor", "oculos-escuros", "fones", "laco", "flor", "varinha"}},
        {{}, {}},
        {{"x", "COROA", ""}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sanitize_accessories(c.input), c.expected);
    }
}

TEST(AccessorySlot, NamesTheSlotOrNone)
{
    EXPECT_EQ(accessory_slot("fones"), "orelha");
    EXPECT_EQ(accessory_slot("chapeu-seletor"), "cabeca");
    // "chapeu" is not a known id, so it has no slot.
    EXPECT_FALSE(accessory_slot("chapeu").has_value());
}

TEST(SerializeLook, WritesCompactJson)
{
    EXPECT_EQ(serialize_look({"amarelo", {}}), R"({"color":"amarelo","accessories":[]})");
    // The quote inside the colour is escaped, as in the config writer.
    EXPECT_EQ(serialize_look({"a\"b", {"coroa", "laco"}}), R"({"color":"a\"b","accessories":["coroa","laco"]})");
}

} // namespace
} // namespace lumbo
