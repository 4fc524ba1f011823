#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lumbo {

// The length of the UTF-8 sequence that starts at `at`, or 0 when the bytes
// there are not one. Valid as RFC 3629 has it: no overlong forms, no
// surrogates, nothing above U+10FFFF.
std::size_t utf8_sequence_length(std::string_view text, std::size_t at);

// Appends the UTF-8 form of a code point that is not a surrogate.
void append_utf8(std::string& out, char32_t code_point);

} // namespace lumbo
