// The bucket's fill on two pixel arrays, without textures or scene: the working copy of the line
// art (CodedPixel: its red and the region code), and the colour layer. One tap fills the region
// under it: its pixels are coded FILLED and painted, and the widening paints expandSize pixels
// around them, under the grey rim of the lines.
//
// Pixels are classified lazily, only when the walk asks about them, by one rule (IsFillable). The
// fill remembers which columns of each row its last resetting fill coded, so the next one resets
// only those: a tap costs what its region costs.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/graphics/Color.h"
#include "tessery/other/BucketFillRows.h"
#include "tessery/other/CodedPixel.h"
#include "tessery/other/PixelBox.h"
#include "tessery/other/UtilitiesPixel.h"

namespace tessery {

class BucketFill {
public:
    // The rows are worked on with the widest vector path the processor has unless told otherwise.
    explicit BucketFill(BucketFillRows::Path path = BucketFillRows::Available().back()) : rows_(path) {}

    // The arrays a fill works on, both `width` x `height`, row-major; the colour layer may hold
    // fewer rows, which the fill then leaves alone.
    struct Pixels {
        int width = 0, height = 0;
        std::span<CodedPixel> codes;       // the working copy
        std::span<engine::Color32> layer;  // the colour layer
    };

    // The code an UNANALIZED pixel of line art gets: EMPTY (paper) when its red is within
    // `tolerance` of white (UtilitiesColor::IsProbablyWhite), BORDER otherwise.
    static uint8_t RegionCode(uint8_t red, int tolerance);
    // The one fill rule: whether the pixel is paper the fill may cover, classifying it first
    // when it is UNANALIZED.
    static bool IsFillable(CodedPixel& pixel, int tolerance) {
        if (pixel.a == UtilitiesPixel::UNANALIZED) pixel.a = RegionCode(pixel.r, tolerance);
        return pixel.a == UtilitiesPixel::EMPTY;
    }
    // Writes `code` as the code of every pixel.
    static void SetAllCodes(std::span<CodedPixel> codes, uint8_t code);

    // Fills from `click` (truncated toward zero) and gives the number of pixels coded FILLED.
    // With `resetCodes` every code is UNANALIZED first, as if SetAllCodes had run. A click off
    // the picture but inside the arrays runs on into the neighbouring rows; one outside the
    // arrays fills nothing. A negative expandSize paints only the FILLED pixels.
    int64_t Fill(const Pixels& pixels, engine::Vector2 click, engine::Color32 colour, int tolerance, int expandSize,
                 bool resetCodes);

    // What the last Fill changed in the colour layer (to upload only that).
    const PixelBox& LayerChanged() const { return layerChanged_; }

    // The codes were written other than by Fill, or the arrays are new: the next resetting fill
    // resets every code.
    void ForgetCodes() { codedColumns_.clear(); }
    // Every code of the width x height arrays is UNANALIZED: the next resetting fill resets nothing
    // outside what it codes.
    void CodesAreUnanalized(int width, int height);

private:
    // The centre pixels x = first .. last of row y of squares the widening paints.
    struct FilledSpan {
        int y, first, last;
    };
    // A point the walk will start a run from, with the run of the neighbouring row that seeded it
    // (first > last for the start): those pixels are FILLED, so seeding skips them.
    struct Seed {
        int x, y;
        int parentY, parentFirst, parentLast;
    };
    int64_t FillInside(engine::Vector2Int start, engine::Color32 colour, int tolerance, int expandSize,
                       bool resetCodes);
    int64_t FillAnywhere(engine::Vector2Int start, engine::Color32 colour, int tolerance, int expandSize,
                         int layerRows);
    void AddWidenedSpan(int first, int last, int y, int expandSize);
    void PaintWidened(engine::Color32 colour, int expandSize, int layerRows);

    BucketFillRows rows_;
    Pixels pixels_;  // those of the fill under way
    // Scratch kept between fills so a tap allocates nothing.
    std::vector<FilledSpan> filledSpans_;
    std::vector<Seed> seedQueue_;
    std::vector<int> seedsAbove_, seedsBelow_;
    std::vector<uint8_t> rowsReset_;
    std::vector<std::pair<int, int>> widenedColumns_;
    // Per row, the columns [first, second] the last resetting fill coded (empty when first >
    // second); outside them every code is UNANALIZED. Empty while unknown. codingColumns_ is the
    // same for the fill under way.
    std::vector<std::pair<int, int>> codedColumns_, codingColumns_;
    int codedWidth_ = 0;
    PixelBox layerChanged_;
};

}  // namespace tessery
