// The common kind of PNG, 8 bits a sample and not interlaced, decoded straight to RGBA: the whole
// image data inflated at once by libdeflate (Adler-32 checked) into the picture's own buffer, then
// each row unfiltered and expanded there, top row first or, for a texture, bottom row first. The
// header and the chunks before the image data are read by the caller, who hands over what they say.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/graphics/RgbaImage.h"

namespace engine {

class PngImageData;

class PngDecoder {
public:
    enum class ColorType : uint8_t { Gray = 0, Rgb = 2, Palette = 3, GrayAlpha = 4, Rgba = 6 };

    struct Layout {
        int width = 0;
        int height = 0;
        int bitDepth = 8;
        ColorType colorType = ColorType::Rgba;
        bool interlaced = false;
        // Palette pictures: the r, g, b, a of every index, the transparency chunk applied.
        std::array<uint8_t, 256 * 4> palette{};
        // Gray and RGB pictures: the sample values shown transparent (gray in the first), if any.
        std::optional<std::array<uint8_t, 3>> transparent;
    };

    // Whether Decode reads this picture exactly as libspng does: 8-bit samples, no interlacing,
    // and a zlib window no smaller than the distances the rows can reach.
    static bool Handles(const Layout& layout, const PngImageData& data);
    static int Channels(ColorType colorType);
    // Throws ImageCodecError for damaged image data. With `keepGrey`, a grey picture (with or
    // without alpha) comes as its grey levels alone, a byte a pixel, and so does an RGB or RGBA one
    // whose every pixel is grey (red, green and blue the same; its alpha goes).
    static RgbaImage Decode(const PngImageData& data, const Layout& layout, bool bottomRowFirst, bool keepGrey = false);
};

}  // namespace engine
