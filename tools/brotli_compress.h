#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace lumbo::tools {

// Brotli at its best quality: compressed once, when the program is built.
// Throws std::runtime_error when the encoder fails.
std::vector<std::uint8_t> brotli_compress(std::string_view bytes);

} // namespace lumbo::tools
