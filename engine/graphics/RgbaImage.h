// A picture as it lies in an image file: 8-bit r, g, b, a, rows from the top of the picture down
// (or bottom-up, as a texture holds them, where a decoder was asked for that). A decoder asked to
// keep a grey picture grey gives it as one byte a pixel, the grey level, and says so in `grey`.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes (grey: width * height)
    bool grey = false;
};

}  // namespace engine
