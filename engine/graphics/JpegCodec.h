// JPEG through TurboJPEG. Warnings (a truncated stream, bad data) count as errors: a picture that
// decodes only in part is refused rather than shown grey.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/graphics/RgbaImage.h"

namespace engine {

class JpegCodec {
public:
    // `bottomRowFirst` gives the rows bottom-up, as a texture holds them.
    static RgbaImage Decode(std::span<const uint8_t> file, bool bottomRowFirst = false);
    // `quality` 1..100 (clamped); alpha is dropped.
    static std::vector<uint8_t> Encode(const RgbaImage& image, int quality);
};

}  // namespace engine
