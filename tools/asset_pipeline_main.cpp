// Builds the front end: reads the page sources from a web folder, writes the
// output folder (content-hashed names, rewritten references) and the C++
// source of the embedded table.
//
//   lumbo_asset_pipeline <web folder> <output folder> <generated source>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "asset_table_source.h"
#include "file_io.h"
#include "front_end.h"

namespace {

namespace fs = std::filesystem;
using namespace lumbo::tools;

// The output folder is built beside the old one and swapped in, so the
// browser tests never serve a mix of two builds or a stale hashed file.
void replace_output_folder(const fs::path& folder, const FrontEndOutput& output)
{
    auto fresh = folder;
    fresh += ".new";
    auto old = folder;
    old += ".old";
    fs::remove_all(fresh);
    for (const auto& file : output.files) {
        write_file_in_place(fresh / file.key.substr(1), file.bytes);
    }
    fs::create_directories(fresh);
    fs::remove_all(old);
    if (fs::exists(folder)) {
        fs::rename(folder, old);
    }
    fs::rename(fresh, folder);
    fs::remove_all(old);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <web folder> <output folder> <generated source>\n", argv[0]);
        return 2;
    }
    try {
        const fs::path web = argv[1];
        std::vector<SourceFile> sources;
        for (const auto& entry : front_end_sources) {
            // A page that is not written yet is left out of the table.
            if (auto bytes = read_whole_file(web / entry.path)) {
                sources.push_back({std::string(entry.path), std::move(*bytes)});
            }
        }
        const auto output = build_front_end(sources);
        for (const auto& warning : output.warnings) {
            std::fprintf(stderr, "lumbo_asset_pipeline: warning: %s\n", warning.c_str());
        }
        replace_output_folder(argv[2], output);
        write_file_in_place(argv[3], asset_table_source(output));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lumbo_asset_pipeline: %s\n", error.what());
        return 1;
    }
    return 0;
}
