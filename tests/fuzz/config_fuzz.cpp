// Reads a Config from arbitrary text. Whatever is accepted must write back,
// in both layouts, to a text that reads again to the same record. Records
// are compared through their written text: a coordinate may be NaN.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "json/json_parse.h"
#include "model/config.h"

namespace {

[[noreturn]] void fail(const char* what, std::string_view text)
{
    std::fprintf(stderr, "config_fuzz: %s\n%.*s\n", what, static_cast<int>(text.size()), text.data());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // The strict parse accepts a subset of what the document parse accepts.
    const auto strict = lumbo::json::parse_json_strict(text);
    const auto document = lumbo::json::parse_json_document(text);
    if (strict && (!document || document->any_key_repeated())) {
        fail("strict parse accepted what the document parse refused", text);
    }

    const auto config = lumbo::config_from_json_text(text);
    if (!config) {
        return 0;
    }
    const std::string compact = lumbo::config_to_compact_json(*config);
    for (const std::string& written : {lumbo::config_to_pretty_json(*config), compact}) {
        const auto again = lumbo::config_from_json_text(written);
        if (!again) {
            fail(("written text refused: " + again.error()).c_str(), written);
        }
        if (lumbo::config_to_compact_json(*again) != compact) {
            fail("written text reads to another record", written);
        }
    }
    return 0;
}
