/*
 * Reads the settings record from JSON text, and checks command arguments by the same rules. The
 * text is parsed by parse_json_document into an nlohmann tree. ConfigReader walks that tree and
 * stores each known member into a Config that starts from the defaults. Each refusal is prefixed
 * with where it happened. The parsed document is kept beside the tree so that repeated keys, which
 * the tree holds only once, can be refused; the argument readers pass no document and skip that
 * check.
 */
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "json/json_parse.h"
#include "model/config.h"

namespace lumbo {

namespace {

using Json = nlohmann::json;

// The keys of Config in field order, which is also the order of its array form.
constexpr std::array<std::string_view, 9> config_keys = {
    "version", "mood", "shortcuts", "accessibilityExplained", "firstRunDone", "color", "accessories", "freeRoam", "home",
};

template <typename T>
using Read = Expected<T, std::string>;

// A short description of the given value for refusals; only numbers show their own text.
std::string describe(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "o número " + value.dump();
    case Json::value_t::string: return "uma string";
    case Json::value_t::array: return "uma lista";
    case Json::value_t::object: return "um objeto";
    default: return "um valor de outro tipo";
    }
}

std::string refusal(std::string_view expected, const Json& given)
{
    return "esperava " + std::string(expected) + ", recebeu " + describe(given);
}

std::string backquoted(std::string_view key) { return "`" + std::string(key) + "`"; }

Read<std::uint32_t> read_version(const Json& value)
{
    // Only digits without sign, fraction or exponent come as unsigned.
    if (value.is_number_unsigned()) {
        // A number above 4294967295, such as 4294967296, falls through to the refusal; a negative
        // or fractional number never comes here as unsigned.
        const auto number = value.get<std::uint64_t>();
        if (number <= std::numeric_limits<std::uint32_t>::max()) {
            return static_cast<std::uint32_t>(number);
        }
    }
    return unexpected(refusal("um inteiro de 0 a 4294967295", value));
}

Read<bool> read_bool(const Json& value)
{
    if (!value.is_boolean()) {
        return unexpected(refusal("true ou false", value));
    }
    return value.get<bool>();
}

Read<std::string> read_string(const Json& value)
{
    if (!value.is_string()) {
        return unexpected(refusal("uma string", value));
    }
    return value.get_ref<const std::string&>();
}

Read<std::vector<std::string>> read_strings(const Json& value)
{
    if (!value.is_array()) {
        return unexpected(refusal("uma lista de strings", value));
    }
    std::vector<std::string> texts;
    // The first bad element stops the read, and its index goes into the text, as in "elemento 2:
    // esperava uma string, recebeu null".
    for (std::size_t i = 0; i < value.size(); ++i) {
        auto text = read_string(value[i]);
        if (!text) {
            return unexpected("elemento " + std::to_string(i) + ": " + text.error());
        }
        texts.push_back(std::move(*text));
    }
    return texts;
}

Read<float> read_coordinate(const Json& value)
{
    switch (value.type()) {
    // Integers become the nearest float, so large values lose precision without being refused.
    case Json::value_t::number_unsigned: return static_cast<float>(value.get<std::uint64_t>());
    case Json::value_t::number_integer: return static_cast<float>(value.get<std::int64_t>());
    // A decimal arrives as a double and is narrowed by json::to_float32.
    case Json::value_t::number_float: return json::to_float32(value.get<double>());
    // The writer's form of a coordinate that is not finite; refusing it would
    // set aside a file the program wrote itself.
    case Json::value_t::null: return std::numeric_limits<float>::quiet_NaN();
    default: return unexpected(refusal("um número", value));
    }
}

Read<std::optional<Point>> read_home(const Json& value)
{
    // null means no home point, not a refusal.
    if (value.is_null()) {
        return std::optional<Point>{};
    }
    if (!value.is_array()) {
        return unexpected(refusal("null ou uma lista de dois números", value));
    }
    // Exactly two elements: [x, y].
    if (value.size() != 2) {
        return unexpected("esperava dois números, recebeu " + std::to_string(value.size()) + " elementos");
    }
    auto x = read_coordinate(value[0]);
    if (!x) {
        return unexpected("x: " + x.error());
    }
    auto y = read_coordinate(value[1]);
    if (!y) {
        return unexpected("y: " + y.error());
    }
    return std::optional<Point>(Point{*x, *y});
}

// Stores a read value into the record's field, or passes the refusal on.
template <typename T, typename Field>
Read<void> store(Read<T> read, Field& field)
{
    // On a refusal the field keeps its earlier value.
    if (!read) {
        return unexpected(std::move(read.error()));
    }
    field = std::move(*read);
    return {};
}

// The typed reading on top of a parsed tree. With the parsed document at
// hand it also refuses keys that the tree has folded into one.
class ConfigReader {
public:
    explicit ConfigReader(const json::ParsedJson* document) : document_(document) {}

    Read<Mood> mood(const Json& value) const
    {
        // A string is the mood's name. The other accepted form is an object with one member, whose
        // key is the name and whose value must be null.
        if (value.is_string()) {
            return mood_from_name(value.get_ref<const std::string&>());
        }
        if (!value.is_object()) {
            return unexpected(refusal("o nome de um humor", value));
        }
        const auto& members = value.get_ref<const Json::object_t&>();
        // For {"Feliz":null,"Feliz":null} the tree holds one member, so the size check passes and
        // only the document shows the repeat.
        if (members.size() != 1 || repeated(value, members.begin()->first)) {
            return unexpected(std::string("esperava um objeto com exatamente um membro, o nome de um humor"));
        }
        const auto& [name, payload] = *members.begin();
        auto mood = mood_from_name(name);
        // The payload is checked only for a known name; an unknown name returns mood_from_name's
        // own refusal.
        if (mood && !payload.is_null()) {
            return unexpected("o humor " + backquoted(name) + " não leva valor, " + refusal("null", payload));
        }
        return mood;
    }

    Read<ShortcutsConfig> shortcuts(const Json& value) const
    {
        // In the list form, element 0 is toggleChase and element 1 is cycleMood.
        if (value.is_array()) {
            if (value.size() != 2) {
                return unexpected("esperava uma lista de exatamente duas strings, recebeu "
                                  + std::to_string(value.size()) + " elementos");
            }
            return shortcut_pair(value[0], value[1]);
        }
        if (!value.is_object()) {
            return unexpected(refusal("um objeto ou uma lista de duas strings", value));
        }
        // In the object form, both keys are required and any other key is ignored: only these two
        // are looked up.
        const Json* found[2] = {};
        const std::string_view keys[2] = {"toggleChase", "cycleMood"};
        for (int i = 0; i < 2; ++i) {
            if (repeated(value, keys[i])) {
                return unexpected("chave repetida " + backquoted(keys[i]));
            }
            const auto at = value.find(keys[i]);
            if (at == value.end()) {
                return unexpected("falta o campo " + backquoted(keys[i]));
            }
            found[i] = &*at;
        }
        return shortcut_pair(*found[0], *found[1]);
    }

    Read<Config> config(const Json& value) const
    {
        // Starts from the defaults, so a missing key keeps its default; {"freeRoam":true} changes
        // only free_roam.
        Config config = default_config();
        if (value.is_object()) {
            for (const auto& [key, member] : value.get_ref<const Json::object_t&>()) {
                const auto index = key_index(key);
                if (!index) {
                    // An unknown key is skipped before the repeat check, so it may appear any
                    // number of times.
                    continue; // not ours: skipped, once it has parsed
                }
                // Checked once for each occurrence of a key in the tree, which holds one entry per
                // key.
                if (repeated(value, key)) {
                    return unexpected("chave repetida " + backquoted(key));
                }
                if (auto stored = field(config, *index, member); !stored) {
                    return unexpected(std::move(stored.error()));
                }
            }
            return config;
        }
        if (value.is_array()) {
            // A shorter list fills a prefix: [1, "Feliz"] sets the version and the mood and leaves
            // every other field at its default.
            if (value.size() > config_keys.size()) {
                return unexpected("a config em forma de lista tem no máximo 9 elementos, recebeu "
                                  + std::to_string(value.size()));
            }
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (auto stored = field(config, i, value[i]); !stored) {
                    return unexpected(std::move(stored.error()));
                }
            }
            return config;
        }
        return unexpected(refusal("um objeto ou uma lista com a config", value));
    }

private:
    // With no document there is no repeat to see: the argument readers never refuse a repeated
    // key.
    bool repeated(const Json& object, std::string_view key) const
    {
        return document_ != nullptr && document_->key_repeated(object, key);
    }

    static std::optional<std::size_t> key_index(std::string_view key)
    {
        for (std::size_t i = 0; i < config_keys.size(); ++i) {
            if (config_keys[i] == key) {
                return i;
            }
        }
        return std::nullopt;
    }

    static Read<ShortcutsConfig> shortcut_pair(const Json& toggle_chase, const Json& cycle_mood)
    {
        ShortcutsConfig shortcuts;
        if (auto stored = store(read_string(toggle_chase), shortcuts.toggle_chase); !stored) {
            return unexpected("campo `toggleChase`: " + stored.error());
        }
        if (auto stored = store(read_string(cycle_mood), shortcuts.cycle_mood); !stored) {
            return unexpected("campo `cycleMood`: " + stored.error());
        }
        return shortcuts;
    }

    // The default case takes index 8, home. The callers pass only key_index results or i below the
    // list size, which is at most 9.
    Read<void> field(Config& config, std::size_t index, const Json& value) const
    {
        Read<void> stored;
        switch (index) {
        case 0: stored = store(read_version(value), config.version); break;
        case 1: stored = store(mood(value), config.mood); break;
        case 2: stored = store(shortcuts(value), config.shortcuts); break;
        case 3: stored = store(read_bool(value), config.accessibility_explained); break;
        case 4: stored = store(read_bool(value), config.first_run_done); break;
        case 5: stored = store(read_string(value), config.color); break;
        case 6: stored = store(read_strings(value), config.accessories); break;
        case 7: stored = store(read_bool(value), config.free_roam); break;
        default: stored = store(read_home(value), config.home); break;
        }
        if (!stored) {
            // The field name wraps the inner text, as in "campo `home`: x: esperava um número,
            // recebeu uma string".
            return unexpected("campo " + backquoted(config_keys[index]) + ": " + stored.error());
        }
        return {};
    }

    const json::ParsedJson* document_;
};

} // namespace

Expected<Config, std::string> config_from_json_text(std::string_view text)
{
    // A parse failure's text is passed on unchanged.
    auto document = json::parse_json_document(text, json::DecimalNumbers::Float32Exact);
    if (!document) {
        return unexpected(std::move(document.error()));
    }
    // The reader keeps a pointer to the document; both live only for this call.
    return ConfigReader(&*document).config(document->value());
}

// No document, so a repeated key inside an argument is not refused.
Expected<Mood, std::string> mood_from_arg(const nlohmann::json& value) { return ConfigReader(nullptr).mood(value); }

Expected<ShortcutsConfig, std::string> shortcuts_config_from_arg(const nlohmann::json& value)
{
    return ConfigReader(nullptr).shortcuts(value);
}

Expected<bool, std::string> bool_from_arg(const nlohmann::json& value) { return read_bool(value); }

Expected<std::string, std::string> string_from_arg(const nlohmann::json& value) { return read_string(value); }

Expected<std::vector<std::string>, std::string> strings_from_arg(const nlohmann::json& value)
{
    return read_strings(value);
}

} // namespace lumbo
