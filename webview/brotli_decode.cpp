/*
 * Decompresses a whole Brotli stream with the streaming decoder, doubling the output buffer until
 * the stream ends. The decoder state is held by a unique_ptr, so every return destroys it.
 */
#include "webview/brotli_decode.h"

#include <brotli/decode.h>

#include <memory>

namespace lumbo {

std::optional<std::vector<std::uint8_t>> brotli_decompress(std::span<const std::uint8_t> compressed)
{
    const std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
    if (!decoder) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> out;
    // Page files shrink to about two fifths: start near the full size.
    out.resize(compressed.size() * 3 + 256);
    const std::uint8_t* next_in = compressed.data();
    std::size_t available_in = compressed.size();
    std::size_t produced = 0;
    for (;;) {
        std::uint8_t* next_out = out.data() + produced;
        std::size_t available_out = out.size() - produced;
        const auto result =
            BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
        // available_out counts the unused tail, so produced is the total written so far, which
        // carries across buffer growth.
        produced = out.size() - available_out;
        if (result == BROTLI_DECODER_RESULT_SUCCESS) {
            // Input left after the stream's end is trailing data and makes the whole result none.
            if (available_in != 0) {
                return std::nullopt;
            }
            out.resize(produced);
            return out;
        }
        if (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
            // After the buffer grows, the output pointer is recomputed from produced at the top of
            // the loop, so reallocation does not leave it dangling.
            out.resize(out.size() * 2);
            continue;
        }
        // Damaged data, or the input ran out before the stream's end.
        return std::nullopt;
    }
}

} // namespace lumbo
