#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumbo::tools {

// The whole file, or none when it does not exist or cannot be read.
std::optional<std::string> read_whole_file(const std::filesystem::path& path);

// Writes through a temporary file beside the target and renames it over
// the target, so a reader (or an interrupted build) never sees half a file.
// Leaves an unchanged file alone, so its time stamp does not trigger
// rebuilds. Throws std::runtime_error on failure.
void write_file_in_place(const std::filesystem::path& path, std::string_view bytes);

} // namespace lumbo::tools
