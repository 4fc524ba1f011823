#include "model/json_parse.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace lumbo::json {

namespace {

std::uintptr_t object_id(const nlohmann::json& object)
{
    return reinterpret_cast<std::uintptr_t>(&object.get_ref<const nlohmann::json::object_t&>());
}

// The double to keep for a decimal token so that its float is the nearest
// float of the text. Rounding the text to double and then to float goes wrong
// only when the double lands exactly on the midpoint of two floats; one step
// of the double towards the right float fixes that.
double exact_for_float32(double parsed, const std::string& token)
{
    float nearest = 0.0F;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), nearest);
    if (result.ec != std::errc{} || to_float32(parsed) == nearest) {
        return parsed; // out of the float range, the double says which way
    }
    return std::nextafter(parsed, static_cast<double>(nearest));
}

} // namespace

// nlohmann's SAX interface, building the tree as its own DOM parser does but
// recording repeated keys instead of overwriting.
class DocumentBuilder {
public:
    using json = nlohmann::json;

    DocumentBuilder(ParsedJson& document, DecimalNumbers decimals) : document_(document), decimals_(decimals) {}

    bool null() { return put(json(nullptr)); }
    bool boolean(bool value) { return put(json(value)); }
    bool number_integer(json::number_integer_t value) { return put(json(value)); }
    bool number_unsigned(json::number_unsigned_t value) { return put(json(value)); }
    bool number_float(json::number_float_t value, const json::string_t& token)
    {
        if (decimals_ == DecimalNumbers::Float32Exact) {
            value = exact_for_float32(value, token);
        }
        return put(json(value));
    }
    bool string(json::string_t& value) { return put(json(std::move(value))); }
    bool binary(json::binary_t& value) { return put(json::binary(std::move(value))); }

    bool start_object(std::size_t)
    {
        open_.push_back(place(json(json::value_t::object)));
        return true;
    }
    bool key(json::string_t& key)
    {
        auto& members = open_.back()->get_ref<json::object_t&>();
        auto [at, inserted] = members.emplace(key, json());
        if (inserted) {
            pending_ = &at->second;
            return true;
        }
        if (document_.repeats_.empty()) {
            document_.first_repeat_ = key;
        }
        document_.repeats_.emplace(object_id(*open_.back()), std::move(key));
        pending_ = &document_.discarded_.emplace_back();
        return true;
    }
    bool end_object()
    {
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t)
    {
        open_.push_back(place(json(json::value_t::array)));
        return true;
    }
    bool end_array()
    {
        open_.pop_back();
        return true;
    }

    bool parse_error(std::size_t position, const std::string& last_token, const nlohmann::detail::exception&)
    {
        error_ = "JSON inválido perto do byte " + std::to_string(position);
        if (!last_token.empty()) {
            error_ += " (lido: `" + last_token + "`)";
        }
        return false;
    }

    const std::string& error() const { return error_; }

private:
    bool put(json value)
    {
        place(std::move(value));
        return true;
    }

    // Where a value goes: the root, the end of the open array, or the member
    // whose key came last. Nodes of open containers do not move meanwhile.
    json* place(json value)
    {
        if (open_.empty()) {
            document_.value_ = std::move(value);
            return &document_.value_;
        }
        if (open_.back()->is_array()) {
            open_.back()->push_back(std::move(value));
            return &open_.back()->back();
        }
        *pending_ = std::move(value);
        return pending_;
    }

    ParsedJson& document_;
    DecimalNumbers decimals_;
    std::vector<json*> open_;
    json* pending_ = nullptr;
    std::string error_;
};

float to_float32(double value)
{
    constexpr double largest = std::numeric_limits<float>::max();
    if (std::fabs(value) <= largest || std::isnan(value)) {
        return static_cast<float>(value);
    }
    // Beyond the largest float, only values under half a step above it still
    // round to it; the rest become infinite.
    constexpr double overflow_at = largest + 0x1p103;
    const float magnitude = std::fabs(value) < overflow_at ? std::numeric_limits<float>::max()
                                                           : std::numeric_limits<float>::infinity();
    return std::signbit(value) ? -magnitude : magnitude;
}

bool ParsedJson::key_repeated(const nlohmann::json& object, std::string_view key) const
{
    return object.is_object() && repeats_.count({object_id(object), std::string(key)}) != 0;
}

const std::string& ParsedJson::first_repeated_key() const { return first_repeat_; }

Expected<ParsedJson, std::string> parse_json_document(std::string_view text, DecimalNumbers decimals)
{
    // nlohmann skips a byte-order mark on its own; a JSON text has none.
    if (text.starts_with("\xEF\xBB\xBF")) {
        return unexpected(std::string("JSON inválido: marca de ordem de bytes (BOM) no início"));
    }
    // nlohmann takes a NUL byte for the end of the input; in a JSON text it
    // can only be an error (inside a string it must be escaped).
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
        return unexpected("JSON inválido perto do byte " + std::to_string(nul + 1) + " (byte nulo)");
    }
    ParsedJson document;
    DocumentBuilder builder(document, decimals);
    const bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                                              /*strict=*/true, /*ignore_comments=*/false);
    if (!ok) {
        return unexpected(builder.error());
    }
    return document;
}

Expected<nlohmann::json, std::string> parse_json_strict(std::string_view text)
{
    auto document = parse_json_document(text);
    if (!document) {
        return unexpected(std::move(document.error()));
    }
    if (document->any_key_repeated()) {
        return unexpected("chave repetida `" + document->first_repeated_key() + "`");
    }
    return std::move(document->value());
}

} // namespace lumbo::json
