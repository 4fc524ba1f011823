/*
 * Tests AssetTable over a small table whose data the fixture owns. Entries map exact paths to
 * Brotli-compressed bytes. lookup_asset decompresses a matching entry into a new buffer or returns
 * nullopt, and list_assets exposes the stored compressed bytes in table order. script_hashes_for
 * returns the global script hashes followed by any listed for the page. Two damaged entries, one
 * truncated and one with a trailing byte, must yield nothing, and the free functions map a path's
 * extension to a content type.
 */
#include "webview/asset_table.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <thread>

#include "brotli_compress.h"

namespace lumbo {
namespace {

using ::testing::ElementsAre;

std::vector<std::uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

// A small table over data the fixture owns, laid out as the build lays out
// the embedded one.
class SmallTable : public ::testing::Test {
protected:
    // Members initialize in declaration order: the texts come before the buffers that compress
    // them, and module_ before truncated_ (its bytes minus the last 3) and trailing_ (a copy to
    // which one zero byte is appended).
    SmallTable()
        : index_(tools::brotli_compress(index_html)), module_(tools::brotli_compress(duck_js)),
          truncated_(module_.begin(), module_.end() - 3), trailing_(module_)
    {
        trailing_.push_back(0x00);
        // list_assets hands back the fixture's own data pointer, so table_ refers to these
        // buffers; it is declared last and therefore destroyed first.
        entries_ = {{
            {"/index.html", index_},
            {"/assets/duck-0123abcd.js", module_},
            {"/assets/cut-0123abcd.js", truncated_},
            {"/assets/long-0123abcd.js", trailing_},
        }};
        table_ = AssetTable(entries_, CspScriptHashes{global_, per_page_});
    }

    const std::string index_html = "<!doctype html><title>Lumbo</title>\n";
    const std::string duck_js = std::string(4000, 'x') + "export const duck = 1;\n";
    std::vector<std::uint8_t> index_;
    std::vector<std::uint8_t> module_;
    std::vector<std::uint8_t> truncated_;
    std::vector<std::uint8_t> trailing_;
    std::array<AssetEntry, 4> entries_;
    std::array<CspHash, 2> global_ = {{{CspHashKind::Script, "'sha256-first'"}, {CspHashKind::Script, "'sha256-second'"}}};
    std::array<CspHash, 1> own_ = {{{CspHashKind::Script, "'sha256-own'"}}};
    // /index.html has an empty list of its own, and /other.html has one extra hash.
    std::array<PageScriptHashes, 2> per_page_ = {{{"/index.html", {}}, {"/other.html", own_}}};
    AssetTable table_;
};

TEST_F(SmallTable, LooksUpByExactKeyAndDecompresses)
{
    EXPECT_EQ(table_.lookup_asset("/index.html"), bytes_of(index_html));
    EXPECT_EQ(table_.lookup_asset("/assets/duck-0123abcd.js"), bytes_of(duck_js));
}

TEST_F(SmallTable, AnswersNothingForKeysThatOnlyResembleOne)
{
    // Matching is exact and case-sensitive: no missing slash is added, nothing is trimmed, no
    // query is stripped, and unhashed names are not resolved.
    for (const char* key : {"index.html", "/Index.html", "/index.html ", "/index.html?x=1", "/assets/duck.js",
                            "/assets/duck-0123abcd.JS", "", "/"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(table_.lookup_asset(key), std::nullopt);
    }
}

TEST_F(SmallTable, NeverAnswersPartOfADamagedValue)
{
    EXPECT_EQ(table_.lookup_asset("/assets/cut-0123abcd.js"), std::nullopt);
    EXPECT_EQ(table_.lookup_asset("/assets/long-0123abcd.js"), std::nullopt);
}

TEST_F(SmallTable, DecodesAfreshIntoABufferOfItsOwnOnEveryThread)
{
    auto first = table_.lookup_asset("/index.html");
    ASSERT_TRUE(first.has_value());
    // Overwriting the returned buffer must not change what a later lookup of the same key returns.
    first->assign(first->size(), 'z');
    EXPECT_EQ(table_.lookup_asset("/index.html"), bytes_of(index_html));

    std::vector<std::thread> readers;
    std::array<bool, 4> matched{};
    for (std::size_t i = 0; i < matched.size(); ++i) {
        // Each reader writes only its own slot of matched, and the test reads the slots only after
        // every join.
        readers.emplace_back([this, &matched, i] {
            bool all = true;
            for (int round = 0; round < 20; ++round) {
                all = all && table_.lookup_asset("/assets/duck-0123abcd.js") == bytes_of(duck_js);
            }
            matched[i] = all;
        });
    }
    for (auto& reader : readers) {
        reader.join();
    }
    EXPECT_THAT(matched, ::testing::Each(true));
}

TEST_F(SmallTable, ListsTheCompressedEntriesInTableOrder)
{
    const auto listed = table_.list_assets();
    ASSERT_EQ(listed.size(), 4U);
    EXPECT_EQ(listed[0].first, "/index.html");
    EXPECT_EQ(listed[0].second.data(), index_.data()) << "the stored bytes, not a copy";
    EXPECT_EQ(listed[0].second.size(), index_.size());
    EXPECT_EQ(listed[3].first, "/assets/long-0123abcd.js");
}

TEST_F(SmallTable, ScriptHashesAreTheGlobalOnesThenThePagesOwn)
{
    auto sources = [this](std::string_view page) {
        std::vector<std::string_view> texts;
        for (const auto& hash : table_.script_hashes_for(page)) {
            EXPECT_EQ(hash.kind, CspHashKind::Script);
            texts.push_back(hash.source);
        }
        return texts;
    };
    EXPECT_THAT(sources("/index.html"), ElementsAre("'sha256-first'", "'sha256-second'"));
    // A page that is not listed still gets the global hashes.
    EXPECT_THAT(sources("/missing.html"), ElementsAre("'sha256-first'", "'sha256-second'"));
    EXPECT_THAT(sources("/other.html"), ElementsAre("'sha256-first'", "'sha256-second'", "'sha256-own'"));
}

TEST(AssetContentType, FollowsTheExtension)
{
    EXPECT_EQ(asset_content_type("/index.html"), "text/html; charset=utf-8");
    EXPECT_EQ(asset_content_type("/assets/duck-0123abcd.js"), "text/javascript; charset=utf-8");
    EXPECT_EQ(asset_content_type("/assets/duck-0123abcd.css"), "text/css; charset=utf-8");
    EXPECT_EQ(asset_content_type("/assets/other.bin"), "application/octet-stream");
    EXPECT_TRUE(is_page_document("/settings.html"));
    EXPECT_FALSE(is_page_document("/assets/duck-0123abcd.js"));
}

TEST(AssetTable, AnEmptyTableServesNothing)
{
    // A default-constructed table has no entries and no hashes.
    const AssetTable empty;
    EXPECT_EQ(empty.lookup_asset("/index.html"), std::nullopt);
    EXPECT_TRUE(empty.list_assets().empty());
    EXPECT_TRUE(empty.script_hashes_for("/index.html").empty());
}

} // namespace
} // namespace lumbo
