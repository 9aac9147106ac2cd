// A picture as it lies in an image file: 8-bit r, g, b, a, rows from the top of the picture down
// (or bottom-up, as a texture holds them, where a decoder was asked for that).
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes
};

}  // namespace engine
