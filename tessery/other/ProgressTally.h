// How much of an open page is coloured (PaintingProgress), kept row by row, so that after a change
// only the rows it reached are counted again: a tap costs what its region costs, not a pass over the picture.
#pragma once

#include <span>
#include <vector>

#include "engine/graphics/Color.h"
#include "tessery/other/PaintingProgress.h"
#include "tessery/other/RedBytes.h"

namespace tessery {

class ProgressTally {
public:
    // Counts every row of pictures `width` pixels wide at `tolerance`.
    void CountAll(RedBytes lineArt, std::span<const engine::Color32> colourLayer, int width, int tolerance);
    // Counts rows first .. last again (those outside the pictures are left alone), the pictures'
    // size and the tolerance as CountAll had them.
    void CountRows(RedBytes lineArt, std::span<const engine::Color32> colourLayer, int first, int last);
    float Share() const { return PaintingProgress::ShareOf(total_); }

private:
    std::vector<PaintingProgress::Counts> rows_;
    PaintingProgress::Counts total_;
    int width_ = 0, tolerance_ = 0;
};

}  // namespace tessery
