#include "engine/graphics/ImageCodec.h"

#include <algorithm>
#include <atomic>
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

namespace {
std::atomic<size_t> maxPixels{ImageCodec::kDefaultMaxPixels};
std::string Megapixels(size_t pixels) { return std::to_string((pixels + 500'000) / 1'000'000); }
}  // namespace

size_t ImageCodec::MaxPixels() { return maxPixels; }
void ImageCodec::SetMaxPixels(size_t pixels) { maxPixels = pixels ? pixels : kDefaultMaxPixels; }

void ImageCodec::CheckSize(int width, int height) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        throw ImageCodecError("picture size " + size + " is outside 1.." + std::to_string(kMaxSide));
    const size_t pixels = size_t(width) * size_t(height);
    if (pixels > MaxPixels())
        throw ImageCodecError("a picture of " + size + " (" + Megapixels(pixels) + " megapixels) is larger than the " +
                              Megapixels(MaxPixels()) + " megapixels a picture may have");
}

}  // namespace engine
