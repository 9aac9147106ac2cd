// The splash's mask holds exactly the texels of the box that are FILLED or touch a FILLED texel,
// bit for bit, wherever the box lies (also past the picture's edges and across word boundaries).
#include <gtest/gtest.h>

#include <random>

#include "tessery/other/FreshFillMask.h"
#include "tessery/other/UtilitiesPixel.h"

namespace tessery {
namespace {

// The nine-texel test the shader made before the mask.
bool NearFilled(const std::vector<CodedPixel>& codes, int width, int height, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int px = std::clamp(x + dx, 0, width - 1), py = std::clamp(y + dy, 0, height - 1);
            if (codes[size_t(py) * width + px].a == UtilitiesPixel::FILLED) return true;
        }
    return false;
}

TEST(FreshFillMaskTest, EachBitSaysWhetherItsTexelOrANeighbourWasFilled) {
    const int width = 150, height = 40;
    std::mt19937 rng(7);
    std::vector<CodedPixel> codes(size_t(width) * height, CodedPixel{255, UtilitiesPixel::EMPTY});
    for (auto& c : codes)
        if (rng() % 9 == 0) c.a = UtilitiesPixel::FILLED;
    struct Case {
        const char* what;
        PixelBox box;
    };
    const Case cases[] = {
        {"inside, across two 64-bit lanes", {3, 5, 140, 30}},
        {"past every edge", {-1, -1, width, height}},
        {"one texel", {70, 20, 70, 20}},
        {"one word wide exactly", {10, 0, 41, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto mask = FreshFillMask::Build(codes, width, height, c.box);
        const int boxWidth = c.box.x1 - c.box.x0 + 1;
        const size_t rowBytes = size_t(FreshFillMask::WordsPerRow(boxWidth)) * 4;
        ASSERT_EQ(mask.size(), rowBytes * size_t(c.box.y1 - c.box.y0 + 1));
        for (int y = c.box.y0; y <= c.box.y1; ++y)
            for (int bx = 0; bx < int(rowBytes) * 8; ++bx) {
                const int x = c.box.x0 + bx;
                const bool in = (mask[size_t(y - c.box.y0) * rowBytes + size_t(bx / 8)] >> (bx % 8)) & 1;
                const bool expected = bx < boxWidth && x >= 0 && x < width && y >= 0 && y < height &&
                                      NearFilled(codes, width, height, x, y);
                ASSERT_EQ(in, expected) << x << ", " << y;
            }
    }
}

}  // namespace
}  // namespace tessery
