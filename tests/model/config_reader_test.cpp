/*
 * Table-driven tests of config_from_json_text, which turns text into a Config or into a message
 * saying why the text was refused. It takes either an object with named members or an array with
 * the members in order. Unknown object members only need to be well-formed, its own members may
 * appear once, and the syntax is strict JSON with nothing after the value. Other tests check float
 * rounding, the wording of refusals, and mood_from_arg and shortcuts_config_from_arg, which read
 * an already parsed nlohmann::json.
 */
#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "model/config.h"

namespace lumbo {
namespace {

using namespace std::literals;
using Change = std::function<void(Config&)>;

// expected is a change applied to default_config(); an empty function marks a refusal, which the
// loop tests with !c.expected.
struct Case {
    std::string_view text;
    // How the record differs from the defaults; empty when the text is refused.
    Change expected;
};

// Default-constructed, so it converts to false; defaults below is a callable that changes nothing,
// meaning the text reads as all defaults.
const Change refused;
const Change defaults = [](Config&) {};

TEST(ConfigReader, TextsAndTheirRecords)
{
    constexpr float infinity = std::numeric_limits<float>::infinity();
    // 310 digits: beyond the double range.
    const std::string huge(310, '9');
    // 310 nines are about 1e310, above the largest double near 1.8e308; here they sit in members
    // the reader skips, once as a value and once negated in an array.
    const std::string huge_skipped = R"({"x":)" + huge + R"(,"y":[-)" + huge + R"(],"freeRoam":true})";
    // As coordinates the same digits read as positive and negative infinity. In the table,
    // 16777217 reads as 16777216: a float holds 24 significant bits, so 2^24 + 1 lies halfway
    // between 2^24 and 2^24 + 2 and rounds to the even one.
    const std::string huge_home = R"({"home":[)" + huge + ",-" + huge + "]}";
    // As a version the same number is refused, like any value above 4294967295.
    const std::string huge_version = R"({"version":)" + huge + "}";
    // Rules the table pins: version takes only plain digits from 0 to 4294967295, which is 2^32 -
    // 1, so -0, 1.0 and 1e2 fail. Mood is a name or an object whose one member has a null value.
    // Shortcuts needs both names exactly once, or an array of two strings, while unknown members
    // beside them, duplicates included, are skipped. The ten-element array in the table is
    // refused.
    const Case cases[] = {
        // The two forms and their defaults.
        {"{}", defaults},
        {"[]", defaults},
        {" \t\r\n{}\n\n", defaults},
        {"[2]", [](Config& c) { c.version = 2; }},
        {R"([3,"sono",["a","b"],true,true,"verde",["coroa"],true,[1,2]])",
         [](Config& c) {
             // Aggregate initialisation in field order, matching the array's positions one to one.
             c = {3, Mood::Sono, {"a", "b"}, true, true, "verde", {"coroa"}, true, Point{1.0F, 2.0F}};
         }},
        {"[1,\"feliz\",[\"a\",\"b\"],false,false,\"amarelo\",[],false,null,0]", refused},
        {"null", refused},
        {"1", refused},
        {"\"{}\"", refused},
        {"true", refused},
        {"", refused},
        {"  \n ", refused},
        // Keys: exact match after escapes, unknown ones skipped, ours once only.
        {R"({"free\u0052oam":true})", [](Config& c) { c.free_roam = true; }},
        {R"({"FreeRoam":true})", defaults},
        {R"({"x":{"deep":[1,{"y":null}],"y":"z"},"firstRunDone":true})", [](Config& c) { c.first_run_done = true; }},
        {R"({"x":1,"x":2})", defaults},
        {R"({"x":{"k":1,"k":2}})", defaults},
        {R"({"x":[1,})", refused},
        // Skipped values only have to be well-formed: numbers beyond the
        // double range, lone surrogates.
        {R"({"x":1e400,"mood":"sono"})", [](Config& c) { c.mood = Mood::Sono; }},
        {R"({"x":[-1e400,1e-400,1E+99999999999999999999],"y":{"z":-0.5e-99999}})", defaults},
        {huge_skipped, [](Config& c) { c.free_roam = true; }},
        {R"({"x":"\ud800","y":{"\udc00":["a\uDBFF\u0041"]},"free\ud800Roam":1,"freeRoam":true})",
         [](Config& c) { c.free_roam = true; }},
        {R"({"freeRoam":true,"freeRoam":false})", refused},
        {R"({"home":null,"home":null})", refused},
        // version
        {R"({"version":7})", [](Config& c) { c.version = 7; }},
        {R"({"version":0})", [](Config& c) { c.version = 0; }},
        {R"({"version":4294967295})", [](Config& c) { c.version = 4294967295U; }},
        {R"({"version":4294967296})", refused},
        {R"({"version":-1})", refused},
        {R"({"version":-0})", refused},
        {R"({"version":1.5})", refused},
        {R"({"version":1.0})", refused},
        {R"({"version":1e2})", refused},
        {R"({"version":"1"})", refused},
        {R"({"version":1e400})", refused},
        {huge_version, refused},
        {R"({"version":null})", refused},
        // mood
        {R"({"mood":"triste"})", [](Config& c) { c.mood = Mood::Triste; }},
        {R"({"mood":{"raiva":null}})", [](Config& c) { c.mood = Mood::Raiva; }},
        {R"({"mood":"Triste"})", refused},
        {R"({"mood":"bravo"})", refused},
        {R"({"mood":null})", refused},
        {R"({"mood":2})", refused},
        {R"({"mood":{"raiva":1}})", refused},
        {R"({"mood":{"raiva":null,"sono":null}})", refused},
        {R"({"mood":{"raiva":null,"raiva":null}})", refused},
        {R"({"mood":{}})", refused},
        {R"({"mood":["raiva"]})", refused},
        // shortcuts
        {R"({"shortcuts":{"cycleMood":"B","toggleChase":"A","x":1,"x":2}})",
         [](Config& c) { c.shortcuts = {"A", "B"}; }},
        {R"({"shortcuts":["A","B"]})", [](Config& c) { c.shortcuts = {"A", "B"}; }},
        {R"({"shortcuts":{"toggleChase":"A"}})", refused},
        {R"({"shortcuts":{"toggleChase":"A","cycleMood":"B","toggleChase":"A"}})", refused},
        {R"({"shortcuts":{"toggleChase":"A","cycleMood":null}})", refused},
        {R"({"shortcuts":["A"]})", refused},
        {R"({"shortcuts":["A","B","C"]})", refused},
        {R"({"shortcuts":["A",1]})", refused},
        {R"({"shortcuts":null})", refused},
        // flags, colour, accessories
        {R"({"accessibilityExplained":true})", [](Config& c) { c.accessibility_explained = true; }},
        {R"({"firstRunDone":1})", refused},
        {R"({"freeRoam":null})", refused},
        {R"({"color":"AMARELO"})", [](Config& c) { c.color = "AMARELO"; }},
        {R"({"color":"\u00e7\/"})", [](Config& c) { c.color = "ç/"; }},
        {R"({"color":"\ud83e\udd86"})", [](Config& c) { c.color = "🦆"; }},
        // A lone surrogate has no UTF-8 form: it reads as U+FFFD.
        {R"({"color":"a\ud800b\udc00\ud800\ud83e\udd86"})", [](Config& c) { c.color = "a�b��🦆"; }},
        {R"({"color":null})", refused},
        {R"({"color":1})", refused},
        {R"({"accessories":["coroa","cartola","x"]})", [](Config& c) { c.accessories = {"coroa", "cartola", "x"}; }},
        {R"({"accessories":["coroa",null]})", refused},
        {R"({"accessories":"coroa"})", refused},
        {R"({"accessories":null})", refused},
        // home
        {R"({"home":null})", defaults},
        {R"({"home":[10,20.5]})", [](Config& c) { c.home = Point{10.0F, 20.5F}; }},
        {R"({"home":[-3,1E-1]})", [](Config& c) { c.home = Point{-3.0F, 0.1F}; }},
        {R"({"home":[1e39,-1e300]})", [](Config& c) { c.home = Point{infinity, -infinity}; }},
        {R"({"home":[-1e400,5]})", [](Config& c) { c.home = Point{-infinity, 5.0F}; }},
        {R"({"home":[1e400,0]})", [](Config& c) { c.home = Point{infinity, 0.0F}; }},
        {huge_home, [](Config& c) { c.home = Point{infinity, -infinity}; }},
        {R"({"home":[1e-400,-1e-400]})", [](Config& c) { c.home = Point{0.0F, 0.0F}; }},
        {R"({"home":[16777217,0.1e-50]})", [](Config& c) { c.home = Point{16777216.0F, 0.0F}; }},
        {R"({"home":[1,2,3]})", refused},
        {R"({"home":[1]})", refused},
        {R"({"home":["1",2]})", refused},
        {R"({"home":{"x":1,"y":2}})", refused},
        // Syntax: JSON whitespace only, nothing after the value, no BOM.
        {"{} x", refused},
        {"{}{}", refused},
        {"{}\n\0"sv, refused},
        {"\f{}", refused},
        {"{\xC2\xA0}", refused},
        {"\xEF\xBB\xBF{}", refused},
        {"{\"x\":1,}", refused},
        {"{\"x\":01}", refused},
        {"{\"x\":\"\x01\"}", refused},
        {"{/*c*/}", refused},
        {"{'x':1}", refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto read = config_from_json_text(c.text);
        // A refused text must give no value; its message is checked separately below.
        if (!c.expected) {
            EXPECT_FALSE(read.has_value());
            continue;
        }
        // ASSERT so that *read below is never reached on a refusal; the message is printed on
        // failure.
        ASSERT_TRUE(read.has_value()) << read.error();
        Config expected = default_config();
        c.expected(expected);
        EXPECT_EQ(*read, expected);
    }
}

TEST(ConfigReader, NullCoordinateReadsBackAsNotFinite)
{
    // The writer's own form of an infinite or NaN coordinate.
    const auto read = config_from_json_text(R"({"home":[null,5]})");
    ASSERT_TRUE(read.has_value()) << read.error();
    // Checked first so the NaN test never dereferences an empty home.
    ASSERT_TRUE(read->home.has_value());
    EXPECT_TRUE(std::isnan(read->home->x));
    EXPECT_EQ(read->home->y, 5.0F);
}

TEST(ConfigReader, DecimalsGetTheNearestFloat)
{
    // 1 + 2^-24 + 2^-60: the nearest double is 1 + 2^-24, the midpoint
    // between 1 and the next float, so a double detour rounds it down to 1.
    const auto read = config_from_json_text(R"({"home":[1.000000059604644776257986737988403547205962240695953369140625,)"
                                            R"(3.4028235e+38]})");
    ASSERT_TRUE(read.has_value()) << read.error();
    // The next float above 1 is 1 + 2^-23; the input lies 2^-60 above the midpoint 1 + 2^-24, so
    // rounding straight to float picks the upper one.
    EXPECT_EQ(read->home->x, std::nextafter(1.0F, 2.0F));
    // Under half a step above the largest float still rounds to it.
    EXPECT_EQ(read->home->y, std::numeric_limits<float>::max());
}

TEST(ConfigReader, RefusalsNameTheKeyAndTheReason)
{
    struct Message {
        std::string_view text;
        std::string_view message;
    };
    // Compared whole: each message names the member in backticks and, for a wrong value, what was
    // expected and what came; a refusal inside home also names the coordinate.
    const Message messages[] = {
        {R"({"freeRoam":true,"freeRoam":false})", "chave repetida `freeRoam`"},
        {R"({"version":-1})", "campo `version`: esperava um inteiro de 0 a 4294967295, recebeu o número -1"},
        {R"({"mood":"bravo"})",
         "campo `mood`: variante desconhecida `bravo`, esperava uma de `feliz`, `raiva`, `triste`, `sozinho` ou `sono`"},
        {R"({"shortcuts":{"toggleChase":"A"}})", "campo `shortcuts`: falta o campo `cycleMood`"},
        {R"({"home":[1,"2"]})", "campo `home`: y: esperava um número, recebeu uma string"},
        {"null", "esperava um objeto ou uma lista com a config, recebeu null"},
    };
    for (const auto& m : messages) {
        SCOPED_TRACE(m.text);
        const auto read = config_from_json_text(m.text);
        ASSERT_FALSE(read.has_value());
        EXPECT_EQ(read.error(), m.message);
    }
    const auto syntax = config_from_json_text("{} x");
    ASSERT_FALSE(syntax.has_value());
    // Syntax errors are checked by their prefix only; the rest of the message is not pinned here.
    EXPECT_TRUE(syntax.error().starts_with("JSON inválido")) << syntax.error();
}

TEST(CommandArguments, MoodIsANameOrAOneMemberObject)
{
    using nlohmann::json;
    // json("sozinho") is a string value, the bare-name form.
    EXPECT_EQ(mood_from_arg(json("sozinho")), Mood::Sozinho);
    EXPECT_EQ(mood_from_arg(json::parse(R"({"sono":null})")), Mood::Sono);
    for (const char* text : {R"("Feliz")", "null", "0", R"({"sono":0})", R"({"sono":null,"feliz":null})", "{}",
                             R"(["sono"])"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(mood_from_arg(json::parse(text)).has_value());
    }
    // The same wording as the mood refusal from the file reader, without the field prefix the file
    // reader puts before it.
    EXPECT_EQ(mood_from_arg(json("x")).error(),
              "variante desconhecida `x`, esperava uma de `feliz`, `raiva`, `triste`, `sozinho` ou `sono`");
}

TEST(CommandArguments, ShortcutsAreAnObjectOrAPair)
{
    using nlohmann::json;
    const ShortcutsConfig pair{"Alt+A", "Alt+B"};
    // An unknown member beside the two names is ignored here too.
    EXPECT_EQ(shortcuts_config_from_arg(json::parse(R"({"toggleChase":"Alt+A","cycleMood":"Alt+B","z":[]})")), pair);
    EXPECT_EQ(shortcuts_config_from_arg(json::parse(R"(["Alt+A","Alt+B"])")), pair);
    // A missing name, a one-element array, a non-string value, a bare string and null are each
    // refused.
    for (const char* text : {R"({"toggleChase":"Alt+A"})", R"({"cycleMood":"Alt+B"})", R"(["Alt+A"])",
                             R"({"toggleChase":1,"cycleMood":"Alt+B"})", R"("Alt+A")", "null"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(shortcuts_config_from_arg(json::parse(text)).has_value());
    }
}

} // namespace
} // namespace lumbo
