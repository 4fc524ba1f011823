/*
 * Checks and builds UTF-8 byte sequences. One function measures the well-formed sequence at a
 * position and returns zero for anything RFC 3629 rejects. The other encodes one code point and
 * stops the program through LUMBO_CHECK on a surrogate or a value above U+10FFFF.
 */
#include "json/utf8.h"

#include "platform/check.h"

namespace lumbo {

std::size_t utf8_sequence_length(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    // The allowed range of the second byte only; it is narrowed for the leads where the first
    // continuation byte decides overlong, surrogate or too-large forms.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 needs A0..BF, else the sequence is an overlong three-byte form. ED stops at 9F, since
        // ED A0..BF would encode surrogates D800..DFFF.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // F0 needs 90 or more, to rule out overlong forms; F4 stops at 8F, so nothing goes above
        // U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        // Refused leads: C0 and C1, which only begin overlong forms, lone continuation bytes
        // 80..BF, and F5..FF.
        return 0;
    }
    // A sequence cut short by the end of the text is refused; `at` itself must be inside the text.
    if (text.size() - at < length) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        const unsigned char min = k == 1 ? low : 0x80;
        const unsigned char max = k == 1 ? high : 0xBF;
        if (next < min || next > max) {
            return 0;
        }
    }
    return length;
}

void append_utf8(std::string& out, char32_t code_point)
{
    LUMBO_CHECK(code_point <= 0x10FFFF && (code_point < 0xD800 || code_point > 0xDFFF),
                "a UTF-8 text holds no surrogate and nothing above U+10FFFF");
    if (code_point < 0x80) {
        out += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        // For example, U+00E9 gives C3 A9.
        out += static_cast<char>(0xC0 | (code_point >> 6));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        out += static_cast<char>(0xE0 | (code_point >> 12));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code_point >> 18));
        out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    }
}

} // namespace lumbo
