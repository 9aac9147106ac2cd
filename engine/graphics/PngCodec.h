// PNG through libspng (decoding) and a direct writer over libdeflate (encoding): the save path
// writes unfiltered rows at a fast compression level, which keeps a large flat colour layer quick.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/graphics/RgbaImage.h"

namespace engine {

class PngCodec {
public:
    // Throws ImageCodecError for a broken or oversized file.
    static RgbaImage Decode(std::span<const uint8_t> file);
    // An 8-bit RGBA PNG of `image`.
    static std::vector<uint8_t> Encode(const RgbaImage& image);
};

}  // namespace engine
