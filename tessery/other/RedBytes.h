// The red byte of each pixel of a picture, which is all the ink and paper tests of a line art read:
// every fourth byte of RGBA pixels, every byte of a grey (Grey8) picture. A view: the pixels stay
// where they are and must outlive it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/graphics/Color.h"

namespace engine {
class Texture2D;
}

namespace tessery {

class RedBytes {
public:
    // Not explicit: an RGBA array is read as it is wherever red bytes are asked for.
    RedBytes(std::span<const engine::Color32> pixels)
        : bytes_(reinterpret_cast<const uint8_t*>(pixels.data())), size_(pixels.size()), stride_(4) {}
    RedBytes(const std::vector<engine::Color32>& pixels) : RedBytes(std::span<const engine::Color32>(pixels)) {}
    // An RGBA32 or Grey8 texture's pixels in place; throws std::logic_error for another format.
    static RedBytes Of(const engine::Texture2D& texture);

    size_t size() const { return size_; }
    // 1 (grey) or 4 (RGBA): how far apart the red bytes of neighbouring pixels lie.
    size_t stride() const { return stride_; }
    const uint8_t* data() const { return bytes_; }
    uint8_t operator[](size_t i) const { return bytes_[i * stride_]; }

private:
    RedBytes(const uint8_t* bytes, size_t size, size_t stride) : bytes_(bytes), size_(size), stride_(stride) {}

    const uint8_t* bytes_;
    size_t size_;
    size_t stride_;
};

}  // namespace tessery
