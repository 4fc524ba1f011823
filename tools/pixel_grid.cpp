/*
 * Parses a picture written as text into straight RGBA bytes. Lines are read one at a time: "color"
 * lines add a letter to a palette, and "row" lines append one pixel per letter. Each letter
 * therefore has to be declared on a line before any row that uses it. Blank lines and lines
 * starting with "#" are skipped. Every error carries its line number, and read_pixel_grid_file
 * adds the file path in front.
 */
#include "pixel_grid.h"

#include <array>
#include <map>
#include <stdexcept>

#include "file_io.h"

namespace lumbo::tools {

namespace {

[[noreturn]] void fail(std::size_t line_number, const std::string& what)
{
    throw std::runtime_error("line " + std::to_string(line_number) + ": " + what);
}

// Returns the digit's value for hex letters of either case and -1 for anything else, which the
// caller treats as a malformed colour.
int hex_value(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

RgbaPicture parse_pixel_grid(std::string_view text)
{
    std::map<char, std::array<std::uint8_t, 4>> palette;
    RgbaPicture picture;
    std::size_t line_number = 0;
    while (!text.empty()) {
        ++line_number;
        const auto newline = text.find('\n');
        auto line = text.substr(0, newline);
        // The last line may lack a newline, in which case the whole rest is consumed and the loop
        // ends.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        // Strips a trailing carriage return so files with CRLF line ends parse the same.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.starts_with("color ")) {
            const auto value = line.substr(6);
            // After "color " the value must be a letter, a space and eight hex digits; for
            // example, "d FFCC00FF" is ten characters.
            if (value.size() != 10 || value[1] != ' ') {
                fail(line_number, "expected \"color <letter> RRGGBBAA\"");
            }
            std::array<std::uint8_t, 4> rgba{};
            for (std::size_t i = 0; i < 4; ++i) {
                const int high = hex_value(value[2 + 2 * i]);
                const int low = hex_value(value[3 + 2 * i]);
                if (high < 0 || low < 0) {
                    fail(line_number, "bad hexadecimal colour");
                }
                // For example, "CC" gives 12 * 16 + 12 = 204.
                rgba[i] = static_cast<std::uint8_t>(high * 16 + low);
            }
            if (!palette.emplace(value[0], rgba).second) {
                fail(line_number, "letter declared twice");
            }
        } else if (line.starts_with("row ")) {
            const auto row = line.substr(4);
            // The first row sets the width, and each later row must match it.
            if (row.empty() || (picture.height > 0 && row.size() != picture.width)) {
                fail(line_number, "rows must be non-empty and of equal length");
            }
            picture.width = static_cast<std::uint32_t>(row.size());
            for (const char letter : row) {
                const auto colour = palette.find(letter);
                if (colour == palette.end()) {
                    fail(line_number, std::string("undeclared letter '") + letter + "'");
                }
                // Each pixel appends four bytes, so pixels ends up width * height * 4 long.
                picture.pixels.insert(picture.pixels.end(), colour->second.begin(), colour->second.end());
            }
            ++picture.height;
        } else {
            fail(line_number, "expected a comment, \"color\" or \"row\"");
        }
    }
    // A file holding only colours and comments is rejected.
    if (picture.height == 0) {
        throw std::runtime_error("no rows");
    }
    return picture;
}

RgbaPicture read_pixel_grid_file(const std::filesystem::path& path)
{
    const auto text = read_whole_file(path);
    if (!text) {
        throw std::runtime_error("cannot read " + path.string());
    }
    try {
        return parse_pixel_grid(*text);
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(path.string() + ": " + error.what());
    }
}

} // namespace lumbo::tools
