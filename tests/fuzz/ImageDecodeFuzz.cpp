// The picture decoders: any bytes decode within the caps or are refused with ImageCodecError.
#include <cstdlib>

#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/JpegCodec.h"
#include "engine/graphics/PngCodec.h"
#include "tests/fuzz/FuzzTarget.h"

namespace tessery::fuzz {

namespace {

// Only ImageCodecError counts as a refusal. Any other exception leaves the function and ends the
// run as a fault.
template <class Decode>
int DecodeOrRefuse(const uint8_t* data, size_t size, Decode decode) {
    try {
        const engine::RgbaImage image = decode(std::span<const uint8_t>(data, size));
        // Both sides are widened before multiplying, so a large picture cannot wrap round in int
        // and slip under the cap.
        const size_t pixels = size_t(image.width) * size_t(image.height);
        // Four bytes a pixel: a 2 by 3 picture must hold exactly 24.
        if (pixels > engine::ImageCodec::MaxPixels() || image.pixels.size() != pixels * 4) std::abort();
    } catch (const engine::ImageCodecError&) {}
    return 0;
}

}  // namespace

int FuzzPngDecode(const uint8_t* data, size_t size) {
    return DecodeOrRefuse(data, size, [](auto bytes) { return engine::PngCodec::Decode(bytes); });
}

int FuzzJpegDecode(const uint8_t* data, size_t size) {
    return DecodeOrRefuse(data, size, [](auto bytes) { return engine::JpegCodec::Decode(bytes); });
}

}  // namespace tessery::fuzz
