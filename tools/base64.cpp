/*
 * Encodes bytes as standard Base64 by packing each run of up to three bytes into a 24-bit group
 * and emitting four six-bit characters from the alphabet, padding a short last group with "=".
 */
#include "base64.h"

#include <string_view>

namespace lumbo::tools {

std::string base64_encode(std::span<const std::uint8_t> bytes)
{
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        const std::size_t left = bytes.size() - at;
        std::uint32_t group = std::uint32_t{bytes[at]} << 16U;
        if (left > 1) {
            group |= std::uint32_t{bytes[at + 1]} << 8U;
        }
        if (left > 2) {
            group |= bytes[at + 2];
        }
        text += alphabet[(group >> 18U) & 63U];
        text += alphabet[(group >> 12U) & 63U];
        // With one byte left, such as 0xff, the group is 0xff0000 and the output is "/w==": two
        // real characters, then two pads.
        text += left > 1 ? alphabet[(group >> 6U) & 63U] : '=';
        text += left > 2 ? alphabet[group & 63U] : '=';
    }
    return text;
}

} // namespace lumbo::tools
