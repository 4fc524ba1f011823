/*
 * Tests build_front_end on a small site of two pages, two page modules with their stylesheets, and
 * a shared module. The tests cover output order and content-hashed asset names. They also cover
 * rewriting of the pages' src and href attributes and the modules' relative imports, script hashes
 * and their order, and missing or unlisted sources. The output positions checked here are 0 index,
 * 1 settings, 2 duck.js, 3 duck.css, 4 settings.js, 5 settings.css, 6 sprites.js. Most tests index
 * output.files by those positions.
 */
#include "front_end.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

namespace lumbo::tools {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

const std::string index_html =
    "<!doctype html>\n<html lang=\"pt-BR\">\n<head>\n"
    "<script type=\"module\" crossorigin src=\"/assets/duck.js\"></script>\n"
    "<link rel=\"modulepreload\" crossorigin href=\"/assets/sprites.js\" />\n"
    "<link rel=\"stylesheet\" crossorigin href=\"/assets/duck.css\" />\n"
    "</head>\n<body><canvas id=\"duck\" width=\"32\" height=\"32\"></canvas></body>\n</html>\n";
const std::string settings_html =
    "<!doctype html>\n<html lang=\"pt-BR\">\n<head>\n"
    "<script type=\"module\" crossorigin src=\"/assets/settings.js\"></script>\n"
    "<link rel=\"modulepreload\" crossorigin href=\"/assets/sprites.js\" />\n"
    "<link rel=\"stylesheet\" crossorigin href=\"/assets/settings.css\" />\n"
    "</head>\n<body><main id=\"app\"></main></body>\n</html>\n";
const std::string duck_js = "import { moodTable } from './sprites.js';\nexport const duck = moodTable;\n";
// This module spreads its import over several lines and uses double quotes, so import rewriting
// must handle both forms.
const std::string settings_js = "import {\n  colorTable,\n} from \"./sprites.js\";\nexport const settings = colorTable;\n";
const std::string sprites_js = "export const moodTable = {};\nexport const colorTable = [];\n";

std::vector<SourceFile> all_sources()
{
    // Listed in the same order as the output, so an input index and an output index name the same
    // file.
    return {{"index.html", index_html},
            {"settings.html", settings_html},
            {"assets/duck.js", duck_js},
            {"assets/duck.css", "canvas { image-rendering: pixelated; }\n"},
            {"assets/settings.js", settings_js},
            {"assets/settings.css", "body { margin: 0; }\n"},
            {"assets/sprites.js", sprites_js}};
}

std::vector<std::string> keys_of(const FrontEndOutput& output)
{
    std::vector<std::string> keys;
    for (const auto& file : output.files) {
        keys.push_back(file.key);
    }
    return keys;
}

TEST(ContentHash, IsTheFirstEightHexDigitsOfTheSha256)
{
    // hashed_key puts these eight digits between the stem and the extension with a hyphen, and
    // adds a leading slash.
    EXPECT_EQ(content_hash("export const x = 1;\n"), "b40dedde");
    EXPECT_EQ(hashed_key("assets/duck.js", "export const x = 1;\n"), "/assets/duck-b40dedde.js");
    // The CSP form is the base64 of the whole 32-byte digest wrapped in 'sha256-…', unlike the
    // short hex used in names.
    EXPECT_EQ(csp_script_hash("abc"), "'sha256-ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0='");
}

TEST(FrontEnd, NamesEveryFileInTableOrderWithEightCharacterHashes)
{
    const auto output = build_front_end(all_sources());
    const std::regex hashed(R"(/assets/(duck|settings|sprites)-[0-9a-f]{8}\.(js|css))");
    const auto keys = keys_of(output);
    ASSERT_EQ(keys.size(), 7U);
    EXPECT_EQ(keys[0], "/index.html");
    EXPECT_EQ(keys[1], "/settings.html");
    const char* stems[] = {"/assets/duck-", "/assets/duck-", "/assets/settings-", "/assets/settings-",
                           "/assets/sprites-"};
    const char* extensions[] = {".js", ".css", ".js", ".css", ".js"};
    for (std::size_t i = 2; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_TRUE(std::regex_match(keys[i], hashed));
        EXPECT_TRUE(keys[i].starts_with(stems[i - 2]));
        EXPECT_TRUE(keys[i].ends_with(extensions[i - 2]));
    }
    EXPECT_TRUE(output.warnings.empty());
}

TEST(FrontEnd, NamesAreStableAndFollowTheContent)
{
    const auto first = build_front_end(all_sources());
    // Building twice from the same input must give the same keys, or cached names would never
    // match.
    EXPECT_EQ(keys_of(build_front_end(all_sources())), keys_of(first));

    auto changed_css = all_sources();
    changed_css[3].bytes += "/* one more line */\n";
    const auto after_css = build_front_end(changed_css);
    EXPECT_NE(after_css.files[3].key, first.files[3].key) << "a stale name would be cached";
    EXPECT_TRUE(after_css.files[3].key.ends_with(".css"));
    // These files neither are duck.css nor name it, so their keys stay put. Only index.html refers
    // to it, through the rewritten href.
    for (const std::size_t i : {2U, 4U, 5U, 6U}) {
        SCOPED_TRACE(first.files[i].key);
        EXPECT_EQ(after_css.files[i].key, first.files[i].key) << "an unchanged file keeps its name";
    }
    // The page's bytes must carry the stylesheet's new name.
    EXPECT_THAT(after_css.files[0].bytes, HasSubstr(after_css.files[3].key));

    // The modules' bytes hold the shared module's name, so a change to it
    // renames them too.
    auto changed_shared = all_sources();
    changed_shared[6].bytes += "export const more = 1;\n";
    const auto after_shared = build_front_end(changed_shared);
    // Both page modules import sprites.js, so their rewritten bytes change, and so do their hashes
    // and keys.
    for (const std::size_t i : {2U, 4U, 6U}) {
        SCOPED_TRACE(first.files[i].key);
        EXPECT_NE(after_shared.files[i].key, first.files[i].key);
    }
    // duck.css names no other file, so a change elsewhere leaves its key alone.
    EXPECT_EQ(after_shared.files[3].key, first.files[3].key);
}

TEST(FrontEnd, RewritesDocumentsAndModuleImports)
{
    const auto output = build_front_end(all_sources());
    const auto& index = output.files[0].bytes;
    const auto& duck_module = output.files[2].key;
    const auto& duck_css = output.files[3].key;
    const auto& sprites = output.files[6].key;
    EXPECT_THAT(index, HasSubstr("src=\"" + duck_module + "\""));
    EXPECT_THAT(index, HasSubstr("href=\"" + sprites + "\""));
    EXPECT_THAT(index, HasSubstr("href=\"" + duck_css + "\""));
    EXPECT_THAT(index, Not(HasSubstr("/assets/duck.js")));
    EXPECT_THAT(output.files[1].bytes, HasSubstr("src=\"" + output.files[4].key + "\""));

    // Imports are relative to /assets/, so a key such as /assets/sprites-1234abcd.js is expected
    // as './sprites-1234abcd.js'.
    const std::string relative_sprites = "./" + sprites.substr(std::string("/assets/").size());
    EXPECT_EQ(output.files[2].bytes,
              "import { moodTable } from '" + relative_sprites + "';\nexport const duck = moodTable;\n");
    EXPECT_THAT(output.files[4].bytes, HasSubstr("} from \"" + relative_sprites + "\";"));
    // The shared module and the stylesheet import nothing, so they come out byte for byte as
    // written.
    EXPECT_EQ(output.files[6].bytes, sprites_js);
    EXPECT_EQ(output.files[3].bytes, all_sources()[3].bytes);
}

TEST(FrontEnd, HashesTheScriptsAsServedInTheOrderDuckSettingsShared)
{
    const auto output = build_front_end(all_sources());
    ASSERT_EQ(output.script_hashes.size(), 3U);
    // Each hash is taken over the rewritten module bytes that are served, not over the source.
    EXPECT_EQ(output.script_hashes[0], csp_script_hash(output.files[2].bytes));
    EXPECT_EQ(output.script_hashes[1], csp_script_hash(output.files[4].bytes));
    EXPECT_EQ(output.script_hashes[2], csp_script_hash(output.files[6].bytes));
    for (const auto& hash : output.script_hashes) {
        EXPECT_EQ(hash.size(), 53U);
    }
}

TEST(FrontEnd, LeavesOutMissingSourcesAndWarnsOfDanglingReferences)
{
    auto sources = all_sources();
    // The shared module and the settings page are removed. A file the table does not list is
    // added; it is dropped and adds no warning of its own.
    std::erase_if(sources, [](const SourceFile& source) {
        return source.path == "assets/sprites.js" || source.path == "settings.html";
    });
    sources.push_back({"assets/unlisted.js", "export {};\n"});
    const auto output = build_front_end(sources);
    // Five files remain: index, duck.js, duck.css, settings.js and settings.css. Positions shift,
    // so duck.js is now at index 1.
    ASSERT_EQ(output.files.size(), 5U);
    EXPECT_EQ(output.files[0].key, "/index.html");
    EXPECT_TRUE(output.files[1].key.starts_with("/assets/duck-"));
    EXPECT_EQ(output.script_hashes.size(), 2U);
    // Dangling references are left as written rather than removed.
    EXPECT_THAT(output.files[0].bytes, HasSubstr("href=\"/assets/sprites.js\""));
    EXPECT_THAT(output.files[1].bytes, HasSubstr("'./sprites.js'"));
    EXPECT_EQ(output.warnings.size(), 3U) << "the two modules' imports and the document's preload";

    // Empty input gives no files.
    EXPECT_TRUE(build_front_end({}).files.empty());
}

} // namespace
} // namespace lumbo::tools
