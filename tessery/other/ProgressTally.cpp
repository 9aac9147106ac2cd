/*
 * Keeps a count for each row beside their running total. CountAll sizes the rows and zeroes
 * everything, then lets CountRows do the counting; until it has run there are no rows, and
 * CountRows does nothing.
 */
#include "tessery/other/ProgressTally.h"

#include <algorithm>

namespace tessery {

void ProgressTally::CountAll(RedBytes lineArt, std::span<const engine::Color32> colourLayer, int width, int tolerance) {
    width_ = std::max(width, 1);
    tolerance_ = tolerance;
    rows_.assign(std::min(lineArt.size(), colourLayer.size()) / size_t(width_), {});
    total_ = {};
    CountRows(lineArt, colourLayer, 0, int(rows_.size()) - 1);
}

void ProgressTally::CountRows(RedBytes lineArt, std::span<const engine::Color32> colourLayer, int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, int(rows_.size()) - 1);
    for (int y = first; y <= last; ++y) {
        auto& row = rows_[size_t(y)];
        // Taking the old counts out before adding the new keeps the total equal to the sum of the
        // rows: a row going from 10 coloured to 14 adds 4.
        total_.paper -= row.paper;
        total_.coloured -= row.coloured;
        const size_t at = size_t(y) * size_t(width_);
        row = PaintingProgress::Count(lineArt, colourLayer, tolerance_, at, at + size_t(width_));
        total_.paper += row.paper;
        total_.coloured += row.coloured;
    }
}

}  // namespace tessery
