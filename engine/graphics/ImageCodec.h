// Decoding and encoding of PNG and JPEG files. Files come from outside (downloads, user storage):
// anything truncated, corrupt, larger than kMaxSide on a side or than MaxPixels() in all is
// refused with ImageCodecError saying why, before its pixels are allocated, never read out of
// bounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include "engine/core/Math.h"
#include "engine/graphics/RgbaImage.h"

namespace engine {

class ImageCodecError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ImageCodec {
public:
    static constexpr int kMaxSide = 8192;
    // The default cap on width x height: what a decoded picture may cost in memory.
    static constexpr size_t kDefaultMaxPixels = 64'000'000;
    static size_t MaxPixels();
    // Sets the cap for every decode from now on, on any thread; 0 restores the default.
    static void SetMaxPixels(size_t pixels);

    // A PNG or JPEG picture, told apart by its signature. `bottomRowFirst` gives the rows bottom-up,
    // as a texture holds them; `keepGrey` an 8-bit PNG of greys as its grey levels (see
    // PngDecoder::Decode and RgbaImage).
    static RgbaImage Decode(std::span<const uint8_t> file, bool bottomRowFirst = false, bool keepGrey = false);
    static bool IsPng(std::span<const uint8_t> file);
    // The width and height in a PNG file's header, read from its first kPngHeadBytes bytes or more,
    // without decoding; none for a file that is not a PNG or a size outside 1..kMaxSide.
    static constexpr size_t kPngHeadBytes = 24;
    static std::optional<Vector2Int> PngSize(std::span<const uint8_t> head);
    static bool IsJpeg(std::span<const uint8_t> file);

    // Throws ImageCodecError when the size is not a picture this codec writes.
    static void CheckSize(int width, int height);
};

}  // namespace engine
