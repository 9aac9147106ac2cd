// PNG in and out. Decoding: libspng reads the header and the chunks before the image data; the
// common kind of picture (8 bits a sample, not interlaced) is then decoded directly (PngDecoder),
// any other through libspng. Encoding: a direct writer, rows filtered Up, deflated as runs of one
// byte when the picture is made of them (a flat colour layer: fast and small), otherwise through
// libdeflate at a fast level.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/graphics/RgbaImage.h"

namespace engine {

class PngCodec {
public:
    // Throws ImageCodecError for a broken or oversized file. `bottomRowFirst` gives the rows
    // bottom-up, as a texture holds them; `keepGrey` an 8-bit picture of greys as its grey levels
    // (see PngDecoder::Decode), which libspng's kinds never are.
    static RgbaImage Decode(std::span<const uint8_t> file, bool bottomRowFirst = false, bool keepGrey = false);
    // The same through libspng alone, which is what Decode does for the pictures PngDecoder does
    // not handle.
    static RgbaImage DecodeWithLibspng(std::span<const uint8_t> file, bool bottomRowFirst = false);
    // An 8-bit RGBA PNG of `image`.
    static std::vector<uint8_t> Encode(const RgbaImage& image);
    // The same from `width` x `height` RGBA pixels; `bottomRowFirst` when the rows lie bottom-up,
    // as a texture's do, which spares the caller a flipped copy.
    static std::vector<uint8_t> Encode(int width, int height, std::span<const uint8_t> pixels, bool bottomRowFirst);
};

}  // namespace engine
