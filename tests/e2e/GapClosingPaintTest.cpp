// Closing the gaps of a drawing's lines, as the painting screen opens and fills it.
#include <gtest/gtest.h>

#include <cmath>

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
        auto art = engine::Texture2D::Create(kSize, kSize, engine::TextureFormat::RGBA32, "ring");
        std::vector<Color32> pixels(size_t(kSize) * kSize, kWhite);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const bool gap = (y == 63 || y == 64) && x > 96;
                if (!gap && std::abs(std::hypot(x + 0.5 - 64, y + 0.5 - 64) - 40) <= 1.5)
                    pixels[size_t(y) * kSize + x] = Color32(0, 0, 0, 255);
            }
        art->SetPixels32(pixels);
        art->Apply();
        auto item = Await(layout.databaseController->SaveOriginalArtworkAsync(art));
        engine::Destroy(art);
        return item;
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
