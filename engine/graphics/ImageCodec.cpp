#include "engine/graphics/ImageCodec.h"

#include <algorithm>
#include <string>

#include "engine/graphics/JpegCodec.h"
#include "engine/graphics/PngCodec.h"

namespace engine {

bool ImageCodec::IsPng(std::span<const uint8_t> file) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return file.size() >= 8 && std::equal(kSignature, kSignature + 8, file.begin());
}

bool ImageCodec::IsJpeg(std::span<const uint8_t> file) {
    return file.size() >= 3 && file[0] == 0xFF && file[1] == 0xD8 && file[2] == 0xFF;
}

RgbaImage ImageCodec::Decode(std::span<const uint8_t> file, bool bottomRowFirst) {
    if (IsPng(file)) return PngCodec::Decode(file, bottomRowFirst);
    if (IsJpeg(file)) return JpegCodec::Decode(file, bottomRowFirst);
    throw ImageCodecError("not a PNG or JPEG file");
}

void ImageCodec::CheckSize(int width, int height) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        throw ImageCodecError("picture size " + std::to_string(width) + "x" + std::to_string(height) +
                              " is outside 1.." + std::to_string(kMaxSide));
}

}  // namespace engine
