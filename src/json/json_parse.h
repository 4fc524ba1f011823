#pragma once

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/expected.h"

namespace lumbo::json {

// How the reader keeps decimal numbers.
enum class DecimalNumbers {
    // As the nearest double.
    Double,
    // As a double whose conversion to float gives the nearest 32-bit float
    // of the text; differs from Double only where rounding twice would land
    // on the other float.
    Float32Exact,
};

// A JSON text read in full, with a note of every key that occurred more
// than once in the same object. nlohmann's tree keeps one value per key, so
// the repeats are recorded while parsing; a repeated key's later values are
// parked in `discarded`, which keeps every object address of the text unique.
class ParsedJson {
public:
    const nlohmann::json& value() const { return value_; }
    nlohmann::json& value() { return value_; }

    // Whether `key` occurred more than once in `object`, a node of value().
    bool key_repeated(const nlohmann::json& object, std::string_view key) const;
    bool any_key_repeated() const { return !repeats_.empty(); }
    // One repeated key, for a refusal text.
    const std::string& first_repeated_key() const;

private:
    friend class DocumentBuilder;
    // An object is named by the address of its member map, which stays put
    // while value_ lives even when the node holding it moves.
    using ObjectKey = std::pair<std::uintptr_t, std::string>;

    nlohmann::json value_;
    std::set<ObjectKey> repeats_;
    std::string first_repeat_;
    std::deque<nlohmann::json> discarded_;
};

// The nearest float of a double; infinite beyond the float range.
float to_float32(double value);

// A JSON text by read_json_text's rules (json_syntax.h): a number beyond the
// double range reads as an infinite double, a lone surrogate as U+FFFD.
// Repeated keys are allowed and recorded. The refusal text is for the user.
Expected<ParsedJson, std::string> parse_json_document(std::string_view text,
                                                      DecimalNumbers decimals = DecimalNumbers::Double);

// As parse_json_document, and a key repeated in any object is refused.
Expected<nlohmann::json, std::string> parse_json_strict(std::string_view text);

} // namespace lumbo::json
