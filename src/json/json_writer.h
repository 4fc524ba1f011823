#pragma once

#include <string>
#include <string_view>

namespace lumbo::json {

// The program's own writer: its number and string forms are part of the
// contract with the pages and the settings file.

// A quoted string: only '"' and '\' are escaped by a backslash; characters
// below 0x20 as \b \t \n \f \r or \u00XX; everything else as it is.
void append_string(std::string& out, std::string_view text);

// The shortest decimal that reads back as the same float: plain notation
// from 1e-6 up to 1e13 (300.0, 0.25), otherwise 1e+30 / 1.5e-7; null when not
// finite.
void append_float32(std::string& out, float value);

inline void append_bool(std::string& out, bool value) { out += value ? "true" : "false"; }

} // namespace lumbo::json
