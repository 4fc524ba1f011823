/*
 * Checks base64_encode against the RFC 4648 vectors, which cover no padding, one '=' and two '=',
 * and checks that the top two alphabet indices map to '+' and '/'.
 */
#include "base64.h"

#include <gtest/gtest.h>

#include <string>

namespace lumbo::tools {
namespace {

std::string encode(const std::string& text)
{
    return base64_encode({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

TEST(Base64, Rfc4648Vectors)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(encode(plain), encoded);
    }
}

TEST(Base64, UsesTheStandardAlphabetForHighBytes)
{
    const std::uint8_t bytes[] = {0xfb, 0xff, 0xbf};
    // The bits of 0xfb 0xff 0xbf split into the 6-bit groups 62, 63, 62, 63, so every output
    // character comes from the last two alphabet slots.
    EXPECT_EQ(base64_encode(bytes), "+/+/");
}

} // namespace
} // namespace lumbo::tools
