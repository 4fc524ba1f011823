#include "asset_table_source.h"

#include "brotli_compress.h"
#include "cpp_source.h"

namespace lumbo::tools {

std::string asset_table_source(const FrontEndOutput& output)
{
    std::string source =
        "// Generated when the program is built from the pages in web/; do not edit.\n"
        "#include <array>\n"
        "#include <cstdint>\n\n"
        "#include \"webview/embedded_assets.h\"\n\n"
        "namespace lumbo {\n\n"
        "namespace {\n\n";

    std::string entries;
    std::string page_lists;
    std::size_t documents = 0;
    for (std::size_t i = 0; i < output.files.size(); ++i) {
        const auto& file = output.files[i];
        const auto name = "compressed_" + std::to_string(i);
        source += "// " + file.key + ", " + std::to_string(file.bytes.size()) + " bytes before compression\n";
        source += cpp_byte_array(name, brotli_compress(file.bytes));
        entries += "    AssetEntry{" + cpp_string_literal(file.key) + ", " + name + "},\n";
        if (file.kind == AssetKind::Document) {
            page_lists += "    PageScriptHashes{" + cpp_string_literal(file.key) + ", {}},\n";
            ++documents;
        }
    }

    std::string hashes;
    for (const auto& hash : output.script_hashes) {
        hashes += "    CspHash{CspHashKind::Script, " + cpp_string_literal(hash) + "},\n";
    }

    source += "\nconstexpr std::array<AssetEntry, " + std::to_string(output.files.size()) + "> entries = {{\n" +
              entries + "}};\n\n";
    source += "constexpr std::array<CspHash, " + std::to_string(output.script_hashes.size()) +
              "> global_hashes = {{\n" + hashes + "}};\n\n";
    source += "const std::array<PageScriptHashes, " + std::to_string(documents) + "> page_hashes = {{\n" + page_lists +
              "}};\n\n";
    source +=
        "} // namespace\n\n"
        "const AssetTable& embedded_asset_table()\n"
        "{\n"
        "    static const AssetTable table(entries, CspScriptHashes{global_hashes, page_hashes});\n"
        "    return table;\n"
        "}\n\n"
        "} // namespace lumbo\n";
    return source;
}

} // namespace lumbo::tools
