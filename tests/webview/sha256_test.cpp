/*
 * Checks sha256 against known digests. The messages run from the empty message through multi-block
 * ones, including lengths on either side of where padding needs another block.
 */
#include "sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace lumbo::tools {
namespace {

std::string hex(const Sha256Digest& digest)
{
    // Each byte becomes two lower-case digits, high nibble first: 0xba gives "ba".
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (const auto byte : digest) {
        text += digits[byte >> 4U];
        text += digits[byte & 15U];
    }
    return text;
}

std::string sha256_hex(const std::string& message)
{
    return hex(sha256({reinterpret_cast<const std::uint8_t*>(message.data()), message.size()}));
}

TEST(Sha256, KnownVectors)
{
    struct Case {
        const char* name;
        std::string message;
        const char* digest;
    };
    // At 64 bytes the message fills a block, so padding and length take a whole second block. A
    // million bytes runs 15625 full blocks before the padding.
    const Case cases[] = {
        {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"two blocks (FIPS 180-2)", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        // Around the padding boundary: 55 bytes fit one block with the
        // length, 56 need a second one.
        {"55 bytes", std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {"56 bytes", std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {"64 bytes", std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {"a million", std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sha256_hex(c.message), c.digest);
    }
}

} // namespace
} // namespace lumbo::tools
