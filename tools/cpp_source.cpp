/*
 * Turns bytes and text into C++ source for generated files: a constexpr byte array and an escaped
 * string literal.
 */
#include "cpp_source.h"

#include <cstdio>

namespace lumbo::tools {

std::string cpp_byte_array(std::string_view name, std::span<const std::uint8_t> bytes)
{
    std::string text = "constexpr std::array<std::uint8_t, " + std::to_string(bytes.size()) + "> " + std::string(name) +
                       " = {";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02x,", bytes[i]);
        // A newline and indent start every sixteenth element, so 20 bytes give lines of 16 and 4;
        // an empty span gives "= {" followed by "};" on the next line.
        text += i % 16 == 0 ? "\n    " : " ";
        text += hex;
    }
    text += "\n};\n";
    return text;
}

std::string cpp_string_literal(std::string_view text)
{
    std::string literal = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            literal += '\\';
            literal += c;
        } else if (byte >= 0x20 && byte < 0x7f) {
            literal += c;
        } else {
            // Octal escapes end after three digits, unlike hex ones.
            char escape[8];
            // For example, 0x0a becomes "\012" and 0xc3 becomes "\303"; %03o always gives exactly
            // three digits because a byte is at most 0377.
            std::snprintf(escape, sizeof escape, "\\%03o", byte);
            literal += escape;
        }
    }
    return literal + "\"";
}

} // namespace lumbo::tools
