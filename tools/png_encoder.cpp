/*
 * Encodes an RGBA picture as a minimal PNG byte stream. encode_png puts a filter byte before each
 * row, deflates the rows with zlib's compress2, then writes the eight-byte signature and the three
 * chunks. put_chunk frames each chunk as a big-endian length, the type, the data and a CRC-32, and
 * uses put_u32 for every big-endian number.
 */
#include "png_encoder.h"

#include <zlib.h>

#include <stdexcept>
#include <string_view>

namespace lumbo::tools {

namespace {

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    // Most significant byte first, as PNG numbers are: 44 gives 00 00 00 2c.
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> static_cast<unsigned>(shift)));
    }
}

void put_chunk(std::vector<std::uint8_t>& out, std::string_view type, const std::vector<std::uint8_t>& data)
{
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    // type_at marks where the CRC's range begins, so the length just written stays out of it.
    const auto type_at = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    // The CRC covers the chunk type and its data.
    const auto crc = crc32(0L, out.data() + type_at, static_cast<uInt>(out.size() - type_at));
    put_u32(out, static_cast<std::uint32_t>(crc));
}

} // namespace

std::vector<std::uint8_t> encode_png(const RgbaPicture& picture)
{
    const std::size_t stride = std::size_t{picture.width} * 4;
    // An empty picture is refused too, since a PNG's width and height must not be zero.
    if (picture.width == 0 || picture.height == 0 || picture.pixels.size() != stride * picture.height) {
        throw std::runtime_error("picture size does not match its pixels");
    }
    std::vector<std::uint8_t> raw;
    raw.reserve((stride + 1) * picture.height);
    for (std::uint32_t y = 0; y < picture.height; ++y) {
        // Filter type 0 (None): the row's bytes follow unchanged.
        raw.push_back(0);
        const auto row = picture.pixels.begin() + static_cast<std::ptrdiff_t>(stride * y);
        raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(stride));
    }
    // compressBound is the most compress2 can need for this input, so the buffer is large enough;
    // compress2 writes the real size back, which trims the buffer below.
    uLongf deflated_size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> deflated(deflated_size);
    if (compress2(deflated.data(), &deflated_size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) !=
        Z_OK) {
        throw std::runtime_error("zlib compression failed");
    }
    deflated.resize(deflated_size);

    std::vector<std::uint8_t> header;
    put_u32(header, picture.width);
    put_u32(header, picture.height);
    // Bit depth 8, colour type 6, then compression, filter and interlace methods all 0.
    header.insert(header.end(), {8, 6, 0, 0, 0});

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    put_chunk(png, "IHDR", header);
    put_chunk(png, "IDAT", deflated);
    put_chunk(png, "IEND", {});
    return png;
}

} // namespace lumbo::tools
