/*
 * Turns strings and floats into the program's JSON text by appending to a caller's buffer.
 * append_string escapes byte by byte and never decodes UTF-8. append_float32 takes the shortest
 * round-trip digits from std::to_chars in scientific form, then lays them out again in plain or
 * exponent notation.
 */
#include "json/json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "platform/check.h"

namespace lumbo::json {

void append_string(std::string& out, std::string_view text)
{
    static constexpr char hex_digits[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\f': out += "\\f"; break;
        case '\r': out += "\\r"; break;
        default:
            // The test is on the unsigned byte, so bytes 0x80 and above, including every byte of a
            // multi-byte UTF-8 sequence, pass through unchanged.
            if (byte < 0x20) {
                out += "\\u00";
                out += hex_digits[byte >> 4];
                out += hex_digits[byte & 0x0F];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void append_float32(std::string& out, float value)
{
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // The sign is written apart so the digit split below sees only a positive value; negative zero
    // comes out as "-0.0".
    if (std::signbit(value)) {
        out += '-';
        value = -value;
    }
    if (value == 0.0F) {
        out += "0.0";
        return;
    }

    // Shortest round-trip digits, as d.ddde±x; split into digits and exponent.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    LUMBO_CHECK(result.ec == std::errc{}, "float formatting");
    const std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e_at = scientific.find('e');
    std::string digits;
    for (const char c : scientific.substr(0, e_at)) {
        if (c != '.') {
            digits += c;
        }
    }
    // For example, "3e+02" gives digits "3" and exponent 2, and "1.25e+01" gives "125" and 1.
    const int exponent = std::atoi(std::string(scientific.substr(e_at + 1)).c_str());

    // Plain form for exponents -6 to 12. For 300, digits "3" and exponent 2 give integral 3,
    // padded to "300.0". For 12.5, "125" splits into "12" and "5".
    if (exponent >= -6 && exponent <= 12) {
        if (exponent >= 0) {
            const auto integral = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= integral) {
                out += digits;
                out.append(integral - digits.size(), '0');
                out += ".0";
            } else {
                out.append(digits, 0, integral);
                out += '.';
                out.append(digits, integral);
            }
        } else {
            // For 0.25, digits "25" with exponent -1 give "0." with no zeros, then "25". An
            // exponent of -3 puts two zeros before the digits.
            out += "0.";
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        }
        return;
    }

    // Outside that range, 1e30 gives "1e+30" and 1.5e-7 gives "1.5e-7"; the sign is always
    // written, with no leading zeros in the exponent.
    out += digits[0];
    if (digits.size() > 1) {
        out += '.';
        out.append(digits, 1);
    }
    out += 'e';
    out += exponent < 0 ? '-' : '+';
    out += std::to_string(std::abs(exponent));
}

} // namespace lumbo::json
