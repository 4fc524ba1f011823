/*
 * Reads one JSON value in a single pass, reporting each scalar, key and container boundary to a
 * JsonEvents sink in text order. Scanner keeps the open brackets in a vector instead of recursing,
 * so nesting depth costs no call stack. Integer tokens that fit 64 bits go out as unsigned or
 * signed, and all other numbers as a double along with their token. Tokens beyond the double's
 * range become a signed infinity or zero, and lone surrogate escapes become U+FFFD. The first
 * error stops reading and yields a message with the 1-based byte position; events sent before it
 * are not withdrawn.
 */
#include "json/json_syntax.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "json/utf8.h"

namespace lumbo::json {

namespace {

// Stands in for any surrogate escape that does not form a high-low pair.
constexpr char32_t replacement_character = 0xFFFD;

// Only these four bytes count as space, both between tokens and after the value.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_high_surrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// A well-formed number token that no double can hold: infinite when its
// magnitude is above the range, zero when below, with the token's sign.
double beyond_double_range(std::string_view token)
{
    // Called only on a token number() has already accepted, so the token is non-empty and any
    // exponent has at least one digit.
    const bool negative = token.front() == '-';
    const auto exponent_at = token.find_first_of("eE");
    const auto mantissa = token.substr(0, exponent_at);
    // The value is 0.d... times ten to `order`, d being the first digit
    // other than zero.
    long long order = 0;
    // Examples: in "123.4", the three digits before the point give order 3, that is 0.1234×10^3.
    // In "0.005", the two zeros after the point give order -2, that is 0.5×10^-2.
    bool before_point = true;
    bool leading = true;
    for (const char c : mantissa) {
        if (c == '.') {
            before_point = false;
        } else if (is_digit(c)) {
            leading = leading && c == '0';
            if (before_point && !leading) {
                ++order;
            } else if (!before_point && leading) {
                --order;
            }
        }
    }
    // For example, "1e400" gives order 1 + 400 = 401.
    if (exponent_at != std::string_view::npos) {
        auto digits = token.substr(exponent_at + 1);
        const bool negative_exponent = digits.front() == '-';
        if (digits.front() == '-' || digits.front() == '+') {
            digits.remove_prefix(1);
        }
        // Far beyond any double's exponent either way; saturating keeps the
        // sum from overflowing.
        constexpr long long saturated = 1'000'000'000;
        long long exponent = 0;
        for (const char c : digits) {
            // With exponent capped at 10^9, exponent*10 plus a digit stays far inside long long.
            exponent = std::min(saturated, exponent * 10 + (c - '0'));
        }
        order += negative_exponent ? -exponent : exponent;
    }
    // Reached only when from_chars reported the token out of range. A positive order means a
    // magnitude of at least 1, hence overflow; anything else underflowed.
    const double magnitude = order > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -magnitude : magnitude;
}

// Holds one text and one sink; read is meant to run once per Scanner, since pos_ and open_ are
// never reset.
class Scanner {
public:
    Scanner(std::string_view text, JsonEvents& events) : text_(text), events_(events) {}

    std::optional<std::string> read()
    {
        // The three bytes are checked before anything else, so the sink gets no event at all.
        if (text_.starts_with("\xEF\xBB\xBF")) {
            return std::string("JSON inválido: marca de ordem de bytes (BOM) no início");
        }
        // Reads exactly one top-level value; only space may follow it.
        if (!values()) {
            return error_;
        }
        skip_space();
        if (!at_end()) {
            fail("texto depois do valor");
            return error_;
        }
        return std::nullopt;
    }

private:
    // What reading one value leaves to do.
    enum class Step { Failed, Complete, ValueDue };

    // The value and everything nested in it. An opened container stays on
    // `open_` until its closing bracket.
    bool values()
    {
        // True while a value must be read next: at the start, after a comma, or after a container
        // opened with content.
        bool value_due = true;
        for (;;) {
            skip_space();
            if (value_due) {
                const Step step = value();
                if (step == Step::Failed) {
                    return false;
                }
                // ValueDue means open() consumed a bracket, and for an object also the first key
                // and colon, so the loop must read the first element next.
                value_due = step == Step::ValueDue;
                continue;
            }
            // Nothing is due and no container is open, so the top-level value is finished.
            if (open_.empty()) {
                return true;
            }
            if (at_end()) {
                return fail("o texto acaba antes de fechar um objeto ou uma lista");
            }
            const bool in_object = open_.back() == '{';
            const char c = text_[pos_];
            if (c == ',') {
                ++pos_;
                // After a comma inside an object, the key and colon come before the value. That is
                // why "{\"a\":1,}" fails in member_key, while "[1,]" fails when value() finds `]`.
                if (in_object && !member_key()) {
                    return false;
                }
                value_due = true;
            } else if (c == (in_object ? '}' : ']')) {
                ++pos_;
                close();
            } else {
                return fail(in_object ? "esperava `,` ou `}`" : "esperava `,` ou `]`");
            }
        }
    }

    // A scalar, or a container's opening up to its first value.
    Step value()
    {
        const auto done = [](bool ok) { return ok ? Step::Complete : Step::Failed; };
        if (at_end()) {
            return done(fail("esperava um valor"));
        }
        switch (text_[pos_]) {
        case '{':
        // Either Complete, for an empty container, or ValueDue.
        case '[': return open();
        case '"': {
            std::string text;
            if (!string_token(text)) {
                return Step::Failed;
            }
            events_.string(std::move(text));
            return Step::Complete;
        }
        // literal checks only the prefix. In "trux" it fails, but "truex" reads true and the
        // caller then fails on the `x`.
        case 't': return done(literal("true", [this] { events_.boolean(true); }));
        case 'f': return done(literal("false", [this] { events_.boolean(false); }));
        case 'n': return done(literal("null", [this] { events_.null_value(); }));
        // Anything else is handed to number(), which fails with the same "value expected" text
        // when no digit starts.
        default: return done(number());
        }
    }

    // An empty container is a whole value; otherwise its first element, or
    // its first member after the key, is due.
    Step open()
    {
        const bool object = text_[pos_] == '{';
        open_.push_back(text_[pos_]);
        ++pos_;
        if (object) {
            // The start event goes out before the empty check, so an empty container sends its
            // start and end events back to back.
            events_.start_object();
        } else {
            events_.start_array();
        }
        skip_space();
        if (!at_end() && text_[pos_] == (object ? '}' : ']')) {
            ++pos_;
            close();
            return Step::Complete;
        }
        // A non-empty object needs its first key and colon before the value loop continues.
        if (object && !member_key()) {
            return Step::Failed;
        }
        return Step::ValueDue;
    }

    void close()
    {
        if (open_.back() == '{') {
            events_.end_object();
        } else {
            events_.end_array();
        }
        open_.pop_back();
    }

    bool member_key()
    {
        skip_space();
        // Only a quoted string may be a key; bare words and numbers are refused here.
        if (at_end() || text_[pos_] != '"') {
            return fail("esperava uma chave entre aspas");
        }
        std::string key;
        if (!string_token(key)) {
            return false;
        }
        skip_space();
        if (at_end() || text_[pos_] != ':') {
            return fail("esperava `:`");
        }
        ++pos_;
        // The key event is sent only once the colon has been seen.
        events_.key(std::move(key));
        return true;
    }

    template <typename Tell>
    bool literal(std::string_view word, Tell tell)
    {
        // pos_ is below the size here, because value() checked at_end first.
        if (!text_.substr(pos_).starts_with(word)) {
            return fail("esperava um valor");
        }
        pos_ += word.size();
        tell();
        return true;
    }

    bool number()
    {
        // Kept both to cut out the token and to rewind, so the error points at the number's first
        // byte.
        const std::size_t start = pos_;
        const auto digits = [this] {
            const std::size_t first = pos_;
            while (!at_end() && is_digit(text_[pos_])) {
                ++pos_;
            }
            return pos_ > first;
        };
        if (!at_end() && text_[pos_] == '-') {
            ++pos_;
        }
        // A bare "-" or a "-" followed by a non-digit fails.
        if (at_end() || !is_digit(text_[pos_])) {
            pos_ = start;
            return fail("esperava um valor");
        }
        // A leading 0 stands alone: in "01" the number ends after the 0 and the `1` then fails as
        // unexpected text.
        if (text_[pos_] == '0') {
            ++pos_;
        } else {
            digits();
        }
        // A fraction or exponent makes the token decimal even if its value is whole, so "1.0" and
        // "1e2" go out as doubles.
        bool integral = true;
        if (!at_end() && text_[pos_] == '.') {
            ++pos_;
            integral = false;
            if (!digits()) {
                return fail("número malformado");
            }
        }
        if (!at_end() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            ++pos_;
            integral = false;
            if (!at_end() && (text_[pos_] == '+' || text_[pos_] == '-')) {
                ++pos_;
            }
            if (!digits()) {
                return fail("número malformado");
            }
        }
        const std::string_view token = text_.substr(start, pos_ - start);
        const char* const first = token.data();
        const char* const last = token.data() + token.size();
        // Non-negative tokens try uint64 and negative ones int64, so "-0" is reported as a signed
        // zero. A token beyond 64 bits, such as "18446744073709551616", fails from_chars and falls
        // through to the double path.
        if (integral) {
            if (token.front() != '-') {
                std::uint64_t value = 0;
                if (std::from_chars(first, last, value).ec == std::errc{}) {
                    events_.unsigned_integer(value);
                    return true;
                }
            } else {
                std::int64_t value = 0;
                if (std::from_chars(first, last, value).ec == std::errc{}) {
                    events_.signed_integer(value);
                    return true;
                }
            }
        }
        double value = 0.0;
        // The token is already well formed, so failure here means out of range, for example
        // "1e400" or "1e-400".
        if (std::from_chars(first, last, value).ec != std::errc{}) {
            value = beyond_double_range(token);
        }
        // The token goes along with the double so the sink can reread the exact text.
        events_.decimal(value, token);
        return true;
    }

    // A string token from its opening quote, escapes resolved.
    bool string_token(std::string& out)
    {
        // The caller has checked that pos_ is at the opening quote.
        ++pos_;
        for (;;) {
            if (at_end()) {
                return fail("a string não termina");
            }
            const auto byte = static_cast<unsigned char>(text_[pos_]);
            if (byte == '"') {
                ++pos_;
                return true;
            }
            if (byte == '\\') {
                if (!escape(out)) {
                    return false;
                }
                continue;
            }
            // Raw bytes below 0x20 must arrive escaped; a literal newline inside a string is
            // refused.
            if (byte < 0x20) {
                return fail("caractere de controle sem escape numa string");
            }
            // A length of 0 marks an invalid sequence; valid multi-byte sequences are copied
            // unchanged.
            const std::size_t length = utf8_sequence_length(text_, pos_);
            if (length == 0) {
                return fail("UTF-8 inválido numa string");
            }
            out.append(text_.substr(pos_, length));
            pos_ += length;
        }
    }

    bool escape(std::string& out)
    {
        ++pos_;
        if (at_end()) {
            return fail("a string não termina");
        }
        // pos_ now stands past the escape letter; the default case steps back so the error
        // position names that letter.
        const char c = text_[pos_++];
        switch (c) {
        case '"':
        case '\\':
        case '/': out += c; return true;
        case 'b': out += '\b'; return true;
        case 'f': out += '\f'; return true;
        case 'n': out += '\n'; return true;
        case 'r': out += '\r'; return true;
        case 't': out += '\t'; return true;
        case 'u': break;
        default: --pos_; return fail("escape inválido numa string");
        }
        // Reads the four characters after `u`; the digits may be any mix of cases.
        const auto unit = hex_unit(pos_);
        if (!unit) {
            return fail("escape \\u sem quatro dígitos hexadecimais");
        }
        pos_ += 4;
        char32_t code_point = *unit;
        if (is_high_surrogate(*unit)) {
            // Only a low surrogate right after it makes a pair; anything
            // else leaves it alone and is read on its own.
            const auto low = text_.substr(pos_).starts_with("\\u") ? hex_unit(pos_ + 2) : std::nullopt;
            if (low && is_low_surrogate(*low)) {
                code_point = 0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00);
                // Skips the second escape's backslash, `u` and four digits.
                pos_ += 6;
            } else {
                // The next escape, if any, is left in place and is read as an escape of its own on
                // the next turn.
                code_point = replacement_character;
            }
        } else if (is_low_surrogate(*unit)) {
            code_point = replacement_character;
        }
        append_utf8(out, code_point);
        return true;
    }

    std::optional<char32_t> hex_unit(std::size_t at) const
    {
        if (text_.size() - at < 4) {
            return std::nullopt;
        }
        char32_t unit = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text_[at + k];
            // Builds the unit from the first digit down, four bits per digit.
            unit <<= 4;
            if (is_digit(c)) {
                unit |= static_cast<char32_t>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                unit |= static_cast<char32_t>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                unit |= static_cast<char32_t>(c - 'A' + 10);
            } else {
                return std::nullopt;
            }
        }
        return unit;
    }

    void skip_space()
    {
        while (!at_end() && is_space(text_[pos_])) {
            ++pos_;
        }
    }

    bool at_end() const { return pos_ >= text_.size(); }

    bool fail(std::string_view reason)
    {
        // pos_+1 makes the position 1-based. read() returns error_ as the refusal text.
        error_ = "JSON inválido perto do byte " + std::to_string(pos_ + 1) + ": " + std::string(reason);
        return false;
    }

    std::string_view text_;
    JsonEvents& events_;
    std::size_t pos_ = 0;
    // The open containers' brackets, innermost last.
    std::vector<char> open_;
    std::string error_;
};

} // namespace

std::optional<std::string> read_json_text(std::string_view text, JsonEvents& events)
{
    // A fresh Scanner per call, so every text starts at byte 0 with no open containers.
    return Scanner(text, events).read();
}

} // namespace lumbo::json
