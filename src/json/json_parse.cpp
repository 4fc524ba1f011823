#include "json/json_parse.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "json/json_syntax.h"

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
double exact_for_float32(double parsed, std::string_view token)
{
    float nearest = 0.0F;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), nearest);
    if (result.ec != std::errc{} || to_float32(parsed) == nearest) {
        return parsed; // out of the float range, the double says which way
    }
    return std::nextafter(parsed, static_cast<double>(nearest));
}

} // namespace

// Builds nlohmann's tree from the events of a text, recording repeated keys
// instead of overwriting.
class DocumentBuilder final : public JsonEvents {
public:
    using json = nlohmann::json;

    DocumentBuilder(ParsedJson& document, DecimalNumbers decimals) : document_(document), decimals_(decimals) {}

    void null_value() override { place(json(nullptr)); }
    void boolean(bool value) override { place(json(value)); }
    void unsigned_integer(std::uint64_t value) override { place(json(value)); }
    void signed_integer(std::int64_t value) override { place(json(value)); }
    void decimal(double value, std::string_view token) override
    {
        if (decimals_ == DecimalNumbers::Float32Exact) {
            value = exact_for_float32(value, token);
        }
        place(json(value));
    }
    void string(std::string value) override { place(json(std::move(value))); }

    void start_object() override { open_.push_back(place(json(json::value_t::object))); }
    void key(std::string key) override
    {
        auto& members = open_.back()->get_ref<json::object_t&>();
        auto [at, inserted] = members.emplace(key, json());
        if (inserted) {
            pending_ = &at->second;
            return;
        }
        if (document_.repeats_.empty()) {
            document_.first_repeat_ = key;
        }
        document_.repeats_.emplace(object_id(*open_.back()), std::move(key));
        pending_ = &document_.discarded_.emplace_back();
    }
    void end_object() override { open_.pop_back(); }
    void start_array() override { open_.push_back(place(json(json::value_t::array))); }
    void end_array() override { open_.pop_back(); }

private:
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
    ParsedJson document;
    DocumentBuilder builder(document, decimals);
    if (auto refusal = read_json_text(text, builder)) {
        return unexpected(std::move(*refusal));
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
