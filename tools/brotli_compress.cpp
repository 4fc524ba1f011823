/*
 * Compresses text with Brotli in one call into a buffer sized by the encoder's worst-case bound,
 * then shrinks it to the bytes actually written.
 */
#include "brotli_compress.h"

#include <brotli/encode.h>

#include <stdexcept>

namespace lumbo::tools {

std::vector<std::uint8_t> brotli_compress(std::string_view bytes)
{
    std::vector<std::uint8_t> compressed(BrotliEncoderMaxCompressedSize(bytes.size()));
    std::size_t size = compressed.size();
    const bool done = BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, bytes.size(),
                                            reinterpret_cast<const std::uint8_t*>(bytes.data()), &size,
                                            compressed.data()) == BROTLI_TRUE;
    if (!done) {
        throw std::runtime_error("brotli compression failed");
    }
    // The encoder changed size from the buffer's capacity to the compressed length, so resizing
    // drops the unused tail.
    compressed.resize(size);
    return compressed;
}

} // namespace lumbo::tools
