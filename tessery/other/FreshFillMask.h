// Which texels of a fresh fill's box the splash covers, one bit a texel: a texel is in when it or
// one of its eight neighbours was coded FILLED by the fill (the neighbours take in the widened rim
// under the lines). The drawing's shader reads it with one fetch a pixel instead of nine.
// Layout: the box's rows bottom-up, each as 32-texel words of four bytes (a texture texel each, the
// bytes r, g, b, a), bit i of a word (the low bit of r first) being the box's texel 32 w + i.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "tessery/other/CodedPixel.h"
#include "tessery/other/PixelBox.h"

namespace tessery {

class FreshFillMask {
public:
    static constexpr int kTexelsPerWord = 32;

    // Words a row of a box `boxWidth` texels wide takes.
    static int WordsPerRow(int boxWidth) { return (boxWidth + kTexelsPerWord - 1) / kTexelsPerWord; }
    // The mask of `box` (which may reach past the picture; texels outside it are out) over the
    // codes of a width x height picture, WordsPerRow(box width) words a row.
    static std::vector<uint8_t> Build(std::span<const CodedPixel> codes, int width, int height, const PixelBox& box);
};

}  // namespace tessery
