// A picture as it lies in an image file: 8-bit r, g, b, a, rows from the top of the picture down.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes, top row first
};

}  // namespace engine
