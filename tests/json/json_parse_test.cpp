#include "json/json_parse.h"

#include <gtest/gtest.h>

namespace lumbo {
namespace {

TEST(StrictJson, RefusesARepeatedKeyAtAnyDepth)
{
    const auto parsed = json::parse_json_strict(R"({"a":[{"b":1}],"c":"d"})");
    ASSERT_TRUE(parsed.has_value()) << parsed.error();
    EXPECT_EQ(parsed->dump(), R"({"a":[{"b":1}],"c":"d"})");
    for (const char* text : {R"({"a":1,"a":1})", R"({"a":[{"b":1,"b":2}]})", R"([{},{"x":{"y":0,"y":0}}])"}) {
        SCOPED_TRACE(text);
        const auto refused_text = json::parse_json_strict(text);
        ASSERT_FALSE(refused_text.has_value());
        EXPECT_TRUE(refused_text.error().starts_with("chave repetida `")) << refused_text.error();
    }
    for (const char* text : {"", "{", "{}\n]", "\xEF\xBB\xBF{}", "\f1"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(json::parse_json_strict(text).has_value());
    }
}

TEST(StrictJson, RepeatsAreTiedToTheirOwnObject)
{
    // The first value of a repeated key stays; the later one, parked aside,
    // keeps its address, so no later object is mistaken for it.
    const auto document = json::parse_json_document(R"({"a":{"k":1,"k":2},"a":{"k":3},"b":{"k":4}})");
    ASSERT_TRUE(document.has_value());
    const auto& root = document->value();
    EXPECT_TRUE(document->key_repeated(root, "a"));
    EXPECT_FALSE(document->key_repeated(root, "b"));
    EXPECT_FALSE(document->key_repeated(root["b"], "k"));
    EXPECT_TRUE(document->key_repeated(root["a"], "k"));
}

} // namespace
} // namespace lumbo
