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
#include "tessery/other/PixelBox.h"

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
    // The same for an ink map: one byte a pixel, 1 ink, 0 paper, as MarkInk writes it.
    static std::vector<Join> FindJoinsInInk(std::vector<uint8_t> ink, int width, int height, int maxGap);
    // Writes 1 into `ink` for each pixel that is ink at `tolerance`, 0 for paper.
    static void MarkInk(std::span<const engine::Color32> pixels, int tolerance, uint8_t* ink);

    // Draws each join as black ink `thickness` pixels wide into the colour channels of `lineArt`;
    // alpha bytes stay as they are.
    static void DrawJoins(std::span<engine::Color32> lineArt, int width, int height, std::span<const Join> joins,
                          int thickness);
    // The pixels DrawJoins may change for one join, within the width x height picture.
    static PixelBox Covered(const Join& join, int thickness, int width, int height);

    // How wide a join is drawn for a fill that widens by `expandSize`: the widening of the regions
    // on either side meets in its middle, so neither colour shows across it and no paper is left.
    static int JoinThickness(int expandSize) { return std::max(1, 2 * expandSize); }

    // The gap closed by default for line art of this width that names none: 3 pixels at 1024.
    static int DefaultMaxGap(int width) { return std::max(1, (3 * width + 512) / 1024); }
};

}  // namespace tessery
