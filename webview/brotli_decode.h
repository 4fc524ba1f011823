#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace lumbo {

// The whole decompressed stream, or none when the data is damaged, cut
// short or followed by anything else.
std::optional<std::vector<std::uint8_t>> brotli_decompress(std::span<const std::uint8_t> compressed);

} // namespace lumbo
