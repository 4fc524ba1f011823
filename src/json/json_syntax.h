#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumbo::json {

// What one JSON text holds, told in text order.
class JsonEvents {
public:
    virtual ~JsonEvents() = default;
    virtual void null_value() = 0;
    virtual void boolean(bool value) = 0;
    // Digits alone that fit 64 bits.
    virtual void unsigned_integer(std::uint64_t value) = 0;
    // A minus sign and digits that fit 64 bits.
    virtual void signed_integer(std::int64_t value) = 0;
    // Every other number: the nearest double, infinite beyond the double
    // range and zero below it; `token` is the number's text.
    virtual void decimal(double value, std::string_view token) = 0;
    virtual void string(std::string value) = 0;
    virtual void start_object() = 0;
    virtual void key(std::string key) = 0;
    virtual void end_object() = 0;
    virtual void start_array() = 0;
    virtual void end_array() = 0;
};

// Reads `text` as one JSON value by RFC 8259: whitespace is space, tab, LF
// and CR only, nothing but whitespace may follow the value, strings are
// UTF-8. A \u escape of a lone surrogate is well-formed but has no UTF-8
// form: it reads as U+FFFD, as the web's text encoders have it. Nesting is
// read without recursion, to any depth. The refusal text, for the user, or
// none; events told before a refusal are to be thrown away.
std::optional<std::string> read_json_text(std::string_view text, JsonEvents& events);

} // namespace lumbo::json
