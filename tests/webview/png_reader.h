/*
 * Walks a PNG chunk by chunk. It checks each CRC, takes the size from IHDR, gathers the IDAT data
 * and records every chunk type in order. It then inflates the gathered data with zlib and drops
 * each row's filter byte to leave plain RGBA. Every failure returns nullopt rather than throwing.
 */
#pragma once

// A strict reader of the PNGs the build writes, for the tests: 8-bit RGBA,
// not interlaced, filter type 0 on every row, every chunk's CRC checked.

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lumbo::test {

// The pixels are width*height*4 bytes, row-major. chunk_types lists every chunk seen in order,
// known or not.
struct DecodedPng {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;
    std::vector<std::string> chunk_types;
};

// Big-endian, as PNG stores integers. The caller must ensure four bytes exist at 'at'.
inline std::uint32_t read_u32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return (std::uint32_t{bytes[at]} << 24U) | (std::uint32_t{bytes[at + 1]} << 16U) |
           (std::uint32_t{bytes[at + 2]} << 8U) | std::uint32_t{bytes[at + 3]};
}

inline std::optional<DecodedPng> read_png(std::span<const std::uint8_t> png)
{
    static constexpr std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (png.size() < 8 || !std::equal(std::begin(signature), std::end(signature), png.begin())) {
        return std::nullopt;
    }
    DecodedPng decoded;
    std::vector<std::uint8_t> idat;
    std::size_t at = 8;
    // Each chunk adds 12 bytes: length, type and CRC. The loop stops when fewer remain, and any
    // leftover bytes are refused after it.
    while (at + 12 <= png.size()) {
        const std::uint32_t length = read_u32(png, at);
        if (at + 12 + length > png.size()) {
            return std::nullopt;
        }
        const std::string type(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               png.begin() + static_cast<std::ptrdiff_t>(at + 8));
        // The CRC covers the type and data but not the length field.
        const auto crc = crc32(0L, png.data() + at + 4, length + 4);
        if (crc != read_u32(png, at + 8 + length)) {
            return std::nullopt;
        }
        const auto data = png.subspan(at + 8, length);
        if (type == "IHDR") {
            // IHDR is 13 bytes. Bytes 8 to 12 must be bit depth 8, colour type 6 (RGBA), and
            // compression, filter and interlace all 0.
            if (length != 13 || data[8] != 8 || data[9] != 6 || data[10] != 0 || data[11] != 0 || data[12] != 0) {
                return std::nullopt;
            }
            decoded.width = read_u32(data, 0);
            decoded.height = read_u32(data, 4);
        } else if (type == "IDAT") {
            idat.insert(idat.end(), data.begin(), data.end());
        }
        decoded.chunk_types.push_back(type);
        at += 12 + length;
    }
    if (at != png.size()) {
        return std::nullopt;
    }
    const std::size_t stride = std::size_t{decoded.width} * 4;
    // Each row is a filter byte plus width*4 bytes: a 44x44 picture needs 177 * 44 = 7788.
    std::vector<std::uint8_t> raw((stride + 1) * decoded.height);
    uLongf raw_size = raw.size();
    // The inflated size must match exactly, so short or overlong data fails.
    if (uncompress(raw.data(), &raw_size, idat.data(), idat.size()) != Z_OK || raw_size != raw.size()) {
        return std::nullopt;
    }
    for (std::uint32_t y = 0; y < decoded.height; ++y) {
        const auto row = raw.begin() + static_cast<std::ptrdiff_t>((stride + 1) * y);
        // Only filter 0 is accepted, so each row's bytes are the pixels as they stand.
        if (*row != 0) {
            return std::nullopt;
        }
        decoded.pixels.insert(decoded.pixels.end(), row + 1, row + 1 + static_cast<std::ptrdiff_t>(stride));
    }
    return decoded;
}

} // namespace lumbo::test
