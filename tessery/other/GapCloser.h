// Closes small gaps in line art, so that the bucket stops where a person sees a closed line.
//
// Only open line ends are joined: an end to a facing end, or an end along its own direction to the
// ink it meets, when at most `maxGap` pixels of paper lie between them. Lines that come close
// without ending (the arms of a spiral, a narrow waist) are never joined, and corners keep their
// shape. The joins are found once per drawing and drawn as ink into the bucket's working copy only;
// what the screen shows keeps the real lines.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/graphics/Color.h"
#include "tessery/other/CodedPixel.h"
#include "tessery/other/RedBytes.h"

namespace tessery {

class GapCloser {
public:
    // A straight join between two ink pixels.
    struct Join {
        engine::Vector2Int from, to;
        bool operator==(const Join&) const = default;
    };

    // The joins for `lineArt` (width x height, row-major). Ink is what the bucket does not fill at
    // `tolerance`: 255 - red > tolerance. Outside the picture counts as ink, so an end that points
    // at the border within `maxGap` is joined to it. No joins when maxGap <= 0.
    static std::vector<Join> FindJoins(const std::vector<engine::Color32>& lineArt, int width, int height,
                                       int tolerance, int maxGap);
    // Which pixels of a picture are ink, laid out as the search reads them: one byte a pixel, 1 ink,
    // 0 paper, each row with a byte of paper either side, a row of paper above and below the
    // picture, and one byte more.
    struct InkMap {
        int width = 0, height = 0;
        std::vector<uint8_t> cells;
        uint8_t At(int x, int y) const { return cells[size_t(x + 1) + size_t(y + 1) * size_t(width + 2)]; }
    };
    // The ink of `pixels` (width x height, row-major) at `tolerance`; throws std::invalid_argument
    // when they are fewer.
    static InkMap MarkInk(RedBytes pixels, int width, int height, int tolerance);
    // FindJoins for an ink map as MarkInk makes it; none for a map of another size.
    static std::vector<Join> FindJoinsInInk(InkMap ink, int maxGap);

    // Draws each join as black ink `thickness` pixels wide into the reds of the bucket's working
    // copy; codes stay as they are.
    static void DrawJoins(std::span<CodedPixel> workingCopy, int width, int height, std::span<const Join> joins,
                          int thickness);

    // How wide a join is drawn for a fill that widens by `expandSize`: the widening of the regions
    // on either side meets in its middle, so neither colour shows across it and no paper is left.
    static int JoinThickness(int expandSize) { return std::max(1, 2 * expandSize); }

    // The gap closed by default for line art of this width that names none: 3 pixels at 1024.
    static int DefaultMaxGap(int width) { return std::max(1, (3 * width + 512) / 1024); }
};

}  // namespace tessery
