// The table the build embedded from web/. The pages are written alongside
// this code, so the checks hold for whichever of them exist.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "file_io.h"
#include "front_end.h"
#include "webview/embedded_assets.h"

namespace lumbo {
namespace {

// Checks the asset table built into the program. Its keys must come in a fixed order, asset names
// must carry an 8-digit hash, and each key must have a known content type. Each entry must
// decompress to the matching file under LUMBO_DIST_DIR. Every asset a page or module names must be
// a listed key. Each page's script hashes must equal hashes recomputed from the served scripts.
// keys() reads the listed keys afresh from embedded_asset_table() on each call, and every test
// walks that list.
std::string text_of(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Only the keys are kept; the compressed data listed beside each key is ignored here.
std::vector<std::string> keys()
{
    std::vector<std::string> listed;
    for (const auto& [key, compressed] : embedded_asset_table().list_assets()) {
        listed.emplace_back(key);
    }
    return listed;
}

TEST(EmbeddedTable, KeysFollowTheTableOrderAndNaming)
{
    const std::regex hashed(R"(/assets/(duck|settings|sprites)-[0-9a-f]{8}\.(js|css))");
    const std::vector<std::string> order = {"/index.html", "/settings.html", "/assets/duck-", "/assets/duck-",
                                            "/assets/settings-", "/assets/settings-", "/assets/sprites-"};
    const std::vector<std::string> extensions = {".html", ".html", ".js", ".css", ".js", ".css", ".js"};
    std::size_t slot = 0;
    for (const auto& key : keys()) {
        SCOPED_TRACE(key);
        // The slot only moves forward. A key may skip slots, as when a page is absent, but never
        // go back. After a match the slot moves on too, so a second duck .js key finds no later
        // slot and fails.
        while (slot < order.size() && !(key.starts_with(order[slot]) && key.ends_with(extensions[slot]))) {
            ++slot;
        }
        ASSERT_LT(slot, order.size()) << "out of table order";
        if (key.starts_with("/assets/")) {
            EXPECT_TRUE(std::regex_match(key, hashed));
        }
        // An extension with no known type would be served as octet-stream, so each key must map to
        // something else.
        EXPECT_NE(asset_content_type(key), "application/octet-stream");
        ++slot;
    }
}

TEST(EmbeddedTable, DecompressesToTheBuiltFilesByteForByte)
{
    for (const auto& key : keys()) {
        SCOPED_TRACE(key);
        const auto served = embedded_asset_table().lookup_asset(key);
        ASSERT_TRUE(served.has_value());
        // Keys begin with '/', so appending one to the dist directory gives the built file's path.
        const auto built = tools::read_whole_file(std::string(LUMBO_DIST_DIR) + key);
        ASSERT_TRUE(built.has_value());
        EXPECT_EQ(text_of(*served), *built);
    }
}

TEST(EmbeddedTable, ReferencesNameOnlyFilesOfTheTable)
{
    const auto listed = keys();
    const std::set<std::string> known(listed.begin(), listed.end());
    // The capture is an absolute key, such as /assets/duck-0123abcd.js, looked up unchanged; only
    // double-quoted src and href values are matched.
    const std::regex document_reference(R"((?:src|href)="(/assets/[^"]*)\")");
    // Modules import siblings as './name', so the capture is prefixed with /assets/ to form the
    // key.
    const std::regex module_import(R"(from\s*['"]\./([^'"]*)['"])");
    for (const auto& key : listed) {
        SCOPED_TRACE(key);
        const auto text = text_of(*embedded_asset_table().lookup_asset(key));
        if (key.ends_with(".html")) {
            for (std::sregex_iterator at(text.begin(), text.end(), document_reference), end; at != end; ++at) {
                EXPECT_TRUE(known.contains((*at)[1].str())) << (*at)[1].str();
            }
        } else if (key.ends_with(".js")) {
            for (std::sregex_iterator at(text.begin(), text.end(), module_import), end; at != end; ++at) {
                EXPECT_TRUE(known.contains("/assets/" + (*at)[1].str())) << (*at)[1].str();
            }
        }
    }
}

TEST(EmbeddedTable, ScriptHashesAreRecomputedFromTheServedScripts)
{
    std::vector<std::string> expected;
    for (const auto& key : keys()) {
        if (key.ends_with(".js")) {
            expected.push_back(tools::csp_script_hash(text_of(*embedded_asset_table().lookup_asset(key))));
        }
    }
    // Every page, including one that is not in the table, must get the same list: the hashes of
    // all scripts in key order.
    for (const char* page : {"/index.html", "/settings.html", "/not-a-page.html"}) {
        SCOPED_TRACE(page);
        std::vector<std::string> hashes;
        for (const auto& hash : embedded_asset_table().script_hashes_for(page)) {
            // A quoted 'sha256-…' source is 53 characters: 8 for the opening quote and prefix, 44
            // base64 characters for 32 bytes, and 1 closing quote.
            EXPECT_EQ(hash.source.size(), 53U);
            hashes.emplace_back(hash.source);
        }
        EXPECT_EQ(hashes, expected);
    }
}

TEST(EmbeddedTable, ServesNothingUnderOtherKeys)
{
    // Lookup is exact. A missing leading slash, different case, an unhashed name or a
    // dist-prefixed path all miss.
    for (const char* key : {"index.html", "/Index.html", "/assets/duck.js", "/assets/sprites.js", "/dist/index.html"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(embedded_asset_table().lookup_asset(key), std::nullopt);
    }
}

} // namespace
} // namespace lumbo
