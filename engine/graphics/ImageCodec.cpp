/*
 * Tells PNG from JPEG by the first bytes and hands the file to the matching codec, reads a PNG's
 * size from its header alone, and holds the limits on picture size. The pixel cap is one atomic
 * value shared by all threads, and CheckSize tests the sides before the total.
 */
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

std::optional<Vector2Int> ImageCodec::PngSize(std::span<const uint8_t> head) {
    // The signature, then the IHDR chunk: its length, its type, the big-endian width and height.
    if (!IsPng(head) || head.size() < kPngHeadBytes || !std::equal(head.begin() + 12, head.begin() + 16, "IHDR"))
        return std::nullopt;
    auto bigEndian = [&](size_t at) {
        // Widened before shifting, since a byte of 0x80 or more shifted by 24 does not fit an int.
        // Bytes 00 00 02 80 give 640.
        return (uint32_t(head[at]) << 24) | (uint32_t(head[at + 1]) << 16) | (uint32_t(head[at + 2]) << 8) |
               uint32_t(head[at + 3]);
    };
    const uint32_t width = bigEndian(16), height = bigEndian(20);
    // Compared while unsigned: a value of 2^31 or more would turn negative as an int and slip
    // under the upper limit.
    if (width < 1 || height < 1 || width > uint32_t(kMaxSide) || height > uint32_t(kMaxSide)) return std::nullopt;
    return Vector2Int(int(width), int(height));
}

bool ImageCodec::IsJpeg(std::span<const uint8_t> file) {
    return file.size() >= 3 && file[0] == 0xFF && file[1] == 0xD8 && file[2] == 0xFF;
}

RgbaImage ImageCodec::Decode(std::span<const uint8_t> file, bool bottomRowFirst, bool keepGrey) {
    if (IsPng(file)) return PngCodec::Decode(file, bottomRowFirst, keepGrey);
    // keepGrey has no effect on a JPEG.
    if (IsJpeg(file)) return JpegCodec::Decode(file, bottomRowFirst);
    throw ImageCodecError("not a PNG or JPEG file");
}

namespace {
std::atomic<size_t> maxPixels{ImageCodec::kDefaultMaxPixels};
// Rounded to the nearest million, for messages only: 1,499,999 pixels read as 1, 1,500,000 as 2.
std::string Megapixels(size_t pixels) { return std::to_string((pixels + 500'000) / 1'000'000); }
}  // namespace

size_t ImageCodec::MaxPixels() { return maxPixels; }
void ImageCodec::SetMaxPixels(size_t pixels) { maxPixels = pixels ? pixels : kDefaultMaxPixels; }

void ImageCodec::CheckSize(int width, int height) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        throw ImageCodecError("picture size " + size + " is outside 1.." + std::to_string(kMaxSide));
    // Multiplied after the side check, so both factors are positive. The cap matters even within
    // the side limit: 8192x8192 is 67,108,864 pixels, over the default of 64,000,000.
    const size_t pixels = size_t(width) * size_t(height);
    if (pixels > MaxPixels())
        throw ImageCodecError("a picture of " + size + " (" + Megapixels(pixels) + " megapixels) is larger than the " +
                              Megapixels(MaxPixels()) + " megapixels a picture may have");
}

}  // namespace engine
