/*
 * Checks the config writer's two JSON forms against exact text. The pretty form uses two-space
 * indentation and puts each array element on its own line; the compact form has no whitespace
 * between tokens. Each test starts from default_config() and changes members, so the expected
 * strings fix every value and also the key order: version, mood, shortcuts,
 * accessibilityExplained, firstRunDone, color, accessories, freeRoam, home. The last test also
 * checks that the append functions add after existing content instead of replacing it.
 */
#include <limits>

#include <gtest/gtest.h>

#include "model/config.h"

namespace lumbo {
namespace {

// Pretty output for the defaults has fourteen lines. An empty accessories list stays on one line
// as [], and an unset home is written as null. The last line is the closing brace with no trailing
// newline.
constexpr std::string_view default_file = "{\n"
                                          "  \"version\": 1,\n"
                                          "  \"mood\": \"feliz\",\n"
                                          "  \"shortcuts\": {\n"
                                          "    \"toggleChase\": \"CommandOrControl+Shift+D\",\n"
                                          "    \"cycleMood\": \"CommandOrControl+Shift+M\"\n"
                                          "  },\n"
                                          "  \"accessibilityExplained\": false,\n"
                                          "  \"firstRunDone\": false,\n"
                                          "  \"color\": \"amarelo\",\n"
                                          "  \"accessories\": [],\n"
                                          "  \"freeRoam\": false,\n"
                                          "  \"home\": null\n"
                                          "}";

TEST(ConfigWriter, DefaultsMakeTheFourteenLineFile)
{
    // The comparison is byte for byte, so any change in indentation, key order or line ends fails
    // here.
    EXPECT_EQ(config_to_pretty_json(default_config()), default_file);
}

TEST(ConfigWriter, HomeAndAccessoriesStandOneValuePerLine)
{
    Config config = default_config();
    config.version = 7;
    config.mood = Mood::Sozinho;
    config.first_run_done = true;
    config.color = "azul";
    // A non-empty array opens on its key's line, puts each element on its own line indented by
    // four spaces, and closes at the key's indentation.
    config.accessories = {"coroa", "oculos"};
    config.free_roam = true;
    // A whole float such as 300 is written with ".0", and negative zero keeps its sign as "-0.0".
    config.home = Point{300.0F, -0.0F};
    EXPECT_EQ(config_to_pretty_json(config), "{\n"
                                             "  \"version\": 7,\n"
                                             "  \"mood\": \"sozinho\",\n"
                                             "  \"shortcuts\": {\n"
                                             "    \"toggleChase\": \"CommandOrControl+Shift+D\",\n"
                                             "    \"cycleMood\": \"CommandOrControl+Shift+M\"\n"
                                             "  },\n"
                                             "  \"accessibilityExplained\": false,\n"
                                             "  \"firstRunDone\": true,\n"
                                             "  \"color\": \"azul\",\n"
                                             "  \"accessories\": [\n"
                                             "    \"coroa\",\n"
                                             "    \"oculos\"\n"
                                             "  ],\n"
                                             "  \"freeRoam\": true,\n"
                                             "  \"home\": [\n"
                                             "    300.0,\n"
                                             "    -0.0\n"
                                             "  ]\n"
                                             "}");
}

TEST(ConfigWriter, CompactHasTheSameTokensWithoutSpaces)
{
    Config config = default_config();
    // This is the largest value a 32-bit unsigned integer holds, and it must be printed digit for
    // digit as given.
    config.version = 4294967295U;
    config.mood = Mood::Sono;
    // Double quotes and backslashes are escaped. The forward slash and the non-ASCII ç pass
    // through unescaped, as the raw expected string shows.
    config.shortcuts = {"Alt+\"Q\"", "Ctrl+\\/ç"};
    config.accessibility_explained = true;
    config.color = "a\x01\tb";
    config.accessories = {"laco"};
    // 1e30 is printed in exponent form as 1e+30. Infinity has no JSON form and is written as null.
    config.home = Point{1e30F, std::numeric_limits<float>::infinity()};
    EXPECT_EQ(config_to_compact_json(config),
              R"({"version":4294967295,"mood":"sono","shortcuts":{"toggleChase":"Alt+\"Q\"","cycleMood":"Ctrl+\\/ç"},)"
              R"("accessibilityExplained":true,"firstRunDone":false,"color":"a\u0001\tb","accessories":["laco"],)"
              R"("freeRoam":false,"home":[1e+30,null]})");

    std::string appended = "x";
    // Starting from "x" shows the call appends: the result must be that prefix followed by the
    // standalone compact text.
    append_config_compact(appended, default_config());
    EXPECT_EQ(appended, "x" + config_to_compact_json(default_config()));
    std::string shortcuts;
    // The shortcuts object is also written alone, with the same key order it has inside the full
    // config.
    append_shortcuts_config_compact(shortcuts, default_shortcuts());
    EXPECT_EQ(shortcuts, R"({"toggleChase":"CommandOrControl+Shift+D","cycleMood":"CommandOrControl+Shift+M"})");
}

} // namespace
} // namespace lumbo
