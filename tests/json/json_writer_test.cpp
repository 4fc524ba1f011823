/*
 * Checks the JSON writer's float and string output. append_float32 must print the shortest text
 * for each float, keep ".0" on whole numbers in plain notation, use exponent form where the cases
 * show, and write null for infinities and NaN. append_string must escape only the quote, the
 * backslash and control characters below 0x20.
 */
#include "json/json_writer.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace lumbo {
namespace {

std::string float_text(float value)
{
    std::string out;
    json::append_float32(out, value);
    return out;
}

TEST(JsonWriter, FloatsTakeTheShortestFormInTheirNotation)
{
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {300.0F, "300.0"},
        {0.25F, "0.25"},
        {0.001234F, "0.001234"},
        {10.0F, "10.0"},
        {20.5F, "20.5"},
        {1e30F, "1e+30"},
        {1.234e33F, "1.234e+33"},
        {1e-7F, "1e-7"},
        {1.5e-7F, "1.5e-7"},
        {0.000001F, "0.000001"},
        {1e13F, "1e+13"},
        {9999999000000.0F, "9999999000000.0"},
        {0.1F, "0.1"},
        {0.0F, "0.0"},
        {-0.0F, "-0.0"},
        {-12.75F, "-12.75"},
        {1e-45F, "1e-45"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::infinity(), "null"},
        {-std::numeric_limits<float>::infinity(), "null"},
        {std::nanf(""), "null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(float_text(c.value), c.text);
    }
}

TEST(JsonWriter, StringsEscapeOnlyWhatTheFormatRequires)
{
    std::string out;
    // Slash, DEL and non-ASCII bytes pass through unchanged.
    json::append_string(out, "a\"b\\c/d\b\t\n\f\r\x01\x1f\x7f é");
    EXPECT_EQ(out, "\"a\\\"b\\\\c/d\\b\\t\\n\\f\\r\\u0001\\u001f\x7f é\"");
}

} // namespace
} // namespace lumbo
