// The text backend: UTF-8 text rasterised by SDL2_ttf into white glyphs on transparent pixels, so a
// tint gives the text its colour. Fonts are TrueType files under assets/fonts/ or, for a name not
// found there, in the system's /usr/share/fonts/truetype/*/; opened once per pixel size and kept
// for the run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::ttf {

enum class LineAlignment { Left, Center, Right };

struct RasterizedText {
    int width = 0, height = 0;
    // RGBA, row 0 at the bottom (texture order).
    std::vector<uint8_t> pixels;
};

class FontRasterizer {
public:
    // `wrapWidth` > 0 breaks lines at that many pixels; empty text or a missing font gives an
    // empty result (the font's absence is logged once).
    static RasterizedText Render(const std::string& fontName, int pixelSize, const std::string& utf8, int wrapWidth,
                                 LineAlignment alignment);
    // Pixel width and height of one line of text, without wrapping; zero for a missing font.
    static std::pair<int, int> Measure(const std::string& fontName, int pixelSize, const std::string& utf8);
};

}  // namespace engine::ttf
