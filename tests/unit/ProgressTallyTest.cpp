// The progress kept by rows: after any rows are counted again it is the share a whole count gives.
#include <gtest/gtest.h>

#include <vector>

#include "tessery/other/PaintingProgress.h"
#include "tessery/other/ProgressTally.h"

namespace tessery {
namespace {

using engine::Color32;

TEST(ProgressTallyTest, RowsCountedAgainAfterAChangeGiveTheWholeCountsShare) {
    constexpr int kWidth = 13, kHeight = 11, kTolerance = 40;
    std::vector<Color32> lineArt(kWidth * kHeight), layer(kWidth * kHeight, Color32(255, 255, 255, 255));
    for (size_t i = 0; i < lineArt.size(); ++i) {
        const auto grey = uint8_t(i % 7 == 0 ? 20 : 250 - i % 30);  // lines, and paper near the tolerance
        lineArt[i] = Color32(grey, grey, grey, 255);
    }
    ProgressTally tally;
    tally.CountAll(lineArt, layer, kWidth, kTolerance);
    EXPECT_EQ(tally.Share(), 0.f);
    // Each change paints a block of rows and counts those rows again; some reach past the picture.
    struct Change {
        int first, last;
        Color32 colour;
    } changes[] = {{2, 4, {200, 0, 0, 255}},   {0, 0, {0, 0, 200, 255}},  {3, 3, {255, 255, 255, 255}},
                   {-5, 2, {10, 10, 10, 255}}, {9, 20, {0, 200, 0, 255}}, {0, kHeight - 1, {1, 2, 3, 255}}};
    for (const Change& c : changes) {
        SCOPED_TRACE(::testing::Message() << "rows " << c.first << " to " << c.last);
        for (int y = std::max(c.first, 0); y <= std::min(c.last, kHeight - 1); ++y)
            for (int x = y % 3; x < kWidth; x += 2) layer[size_t(y) * kWidth + x] = c.colour;
        tally.CountRows(lineArt, layer, c.first, c.last);
        EXPECT_EQ(tally.Share(),
                  PaintingProgress::ShareOf(PaintingProgress::Count(lineArt, layer, kTolerance, 0, lineArt.size())));
    }
    EXPECT_GT(tally.Share(), 0.f);
}

}  // namespace
}  // namespace tessery
