/*
 * Reads and writes whole files in binary mode; the writer reads the current contents through the
 * reader first and replaces the file only when they differ.
 */
#include "file_io.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace lumbo::tools {

std::optional<std::string> read_whole_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only a badbit failure turns the result into nullopt; an empty file yields an empty string.
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

void write_file_in_place(const std::filesystem::path& path, std::string_view bytes)
{
    // A missing or unreadable target counts as changed, so it gets written.
    if (const auto current = read_whole_file(path); current && *current == bytes) {
        return;
    }
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path());
    }
    auto temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing before checking the stream catches a failed flush at close, so a partial
        // temporary file is removed instead of being renamed over the target.
        out.close();
        if (!out) {
            std::filesystem::remove(temporary);
            throw std::runtime_error("cannot write " + temporary.string());
        }
    }
    std::filesystem::rename(temporary, path);
}

} // namespace lumbo::tools
