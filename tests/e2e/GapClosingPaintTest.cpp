// Closing the gaps of a drawing's lines, as the painting screen opens and fills it.
#include <gtest/gtest.h>

#include <cmath>

#include "tessery/brushes/FloodFillBrush.h"
#include "tests/support/PaintLayoutTest.h"

namespace tessery::testing {
namespace {

using engine::Color32;

const Color32 kWhite{255, 255, 255, 255};
const Color32 kTeal{0, 128, 128, 255};
constexpr int kSize = 128;

class GapClosingPaintTest : public PaintLayoutTest {
protected:
    // A ring of radius 40, three pixels wide, with two rows missing on its right side (x 103-105).
    engine::Ref<DrawingItem> RingWithGap() {
        return NewDrawing("ring", kSize, [](int x, int y) {
            const bool gap = (y == 63 || y == 64) && x > 96;
            return !gap && std::abs(std::hypot(x + 0.5 - 64, y + 0.5 - 64) - 40) <= 1.5;
        });
    }
};

TEST_F(GapClosingPaintTest, AGapClosedForTheBucketNeverShows) {
    auto item = RingWithGap();
    EXPECT_EQ(item->closeGaps, DrawingItem::kCloseGapsForSize) << "the user's own drawings close gaps";
    item->closeGaps = 3;
    Open(item);
    EXPECT_FALSE(item->gapJoins.empty());
    ASSERT_TRUE(Tap(64, 64, kTeal));
    EXPECT_EQ(Layer(64, 64), kTeal);
    EXPECT_EQ(Layer(5, 5), kWhite) << "the fill leaked through the gap";

    // The composite shows the real lines: where the gap was, only the colour layer.
    auto composite = paint->GenerateModfifiedDrawingTexture();
    for (int x = 103; x <= 105; ++x) EXPECT_EQ(composite->GetPixel32(x, 63), Layer(x, 63)) << "x " << x;
    engine::Destroy(composite);
}

TEST_F(GapClosingPaintTest, TheBucketBoundWhileTheSearchRanHoldsItsJoins) {
    auto item = RingWithGap();
    item->closeGaps = 3;
    Open(item);
    ASSERT_FALSE(item->gapJoins.empty());
    auto bucket = std::dynamic_pointer_cast<FloodFillBrush>(layout.brushFactory->SelectedBrush());
    ASSERT_TRUE(bucket && bucket->IsBound()) << "the bucket in hand binds as the drawing opens";
    const std::vector<CodedPixel> opened = bucket->blackAndWhiteAlphaFilledTexture;
    EXPECT_EQ(opened[size_t(63) * kSize + 104].r, 0) << "no join drawn across the gap";
    // Bound afresh with the joins known, the bucket draws them as it makes its copy: the same pixels.
    bucket->ResetBrush();
    bucket->PrepareForDrawing(paint->CurrentDrawingSpriteRenderer(), paint->originalArtworkClone(), item);
    EXPECT_TRUE(bucket->blackAndWhiteAlphaFilledTexture == opened);
}

TEST_F(GapClosingPaintTest, ClosingOffFillsAsTheLinesAreDrawn) {
    auto item = RingWithGap();
    item->closeGaps = 0;
    Open(item);
    EXPECT_TRUE(item->gapJoins.empty());
    ASSERT_TRUE(Tap(64, 64, kTeal));
    EXPECT_EQ(Layer(5, 5), kTeal);
}

}  // namespace
}  // namespace tessery::testing
