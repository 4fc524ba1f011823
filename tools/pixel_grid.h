#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lumbo::tools {

struct RgbaPicture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Straight alpha, rows top to bottom.
    std::vector<std::uint8_t> pixels;
};

// Reads a picture drawn as text:
//
//   # a comment
//   color . 00000000        one letter and its RGBA in hexadecimal
//   color Y ffd23cff
//   row ..YY..              one line per pixel row, one letter per pixel
//
// Every row has the same length and uses only declared letters. Throws
// std::runtime_error naming the line of the first fault.
RgbaPicture parse_pixel_grid(std::string_view text);

// The picture drawn in a file; the error of a file that cannot be read or
// parsed names the file.
RgbaPicture read_pixel_grid_file(const std::filesystem::path& path);

} // namespace lumbo::tools
