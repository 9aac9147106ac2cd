// The hint pulses the largest region not yet coloured, on screen only.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/graphics/Material.h"
#include "tessery/brushes/FloodFillBrush.h"
#include "tessery/other/UtilitiesPixel.h"
#include "tests/support/PaintLayoutTest.h"
#include "tests/support/ScreenshotFile.h"

namespace tessery::testing {
namespace {

using engine::Color32;

// Both tests read the bucket's per-pixel codes as well as the screen, because a hint leaves no
// trace in the colour layer or the saved picture.
class HintTest : public PaintLayoutTest {
protected:
    // A 64-pixel page split by a line at x = 40: a wide region on the left, a narrow one on the right.
    engine::Ref<DrawingItem> TwoRegions() {
        // The line takes columns 40 and 41, leaving 40 × 64 = 2560 pixels on the left and 22 × 64
        // = 1408 on the right, so the left region must be hinted first.
        return NewDrawing("two", 64, [](int x, int) { return x == 40 || x == 41; });
    }
    // Casting to a reference throws std::bad_cast when the brush in hand is another kind, so these
    // helpers only suit tests that keep the bucket selected.
    FloodFillBrush& Bucket() { return dynamic_cast<FloodFillBrush&>(*layout.brushFactory->SelectedBrush()); }
    bool Hinted(int x, int y) {
        // The codes lie row by row, and the fixed row length of 64 ties this helper to TwoRegions.
        return Bucket().blackAndWhiteAlphaFilledColors[size_t(y) * 64 + x].a == UtilitiesPixel::FILLED;
    }
};

TEST_F(HintTest, TheLargestRegionNotYetColouredPulsesAndNothingElseChanges) {
    Open(TwoRegions());
    ASSERT_TRUE(paint->ShowHint(1.f));
    EXPECT_TRUE(Hinted(10, 10)) << "the wide region, while nothing is coloured";
    EXPECT_FALSE(Hinted(50, 10));

    ASSERT_TRUE(Tap(10, 10, Color32(25, 118, 210, 255)));
    EXPECT_FALSE(paint->spriteMaterial->IsKeywordEnabled(FloodFillBrush::kHintKeyword)) << "a fill ends the hint";
    Step(90);  // the splash ends
    // The layer and the composite are taken before the hint starts, so each can be compared with
    // its state while the hint plays.
    const auto layer = paint->userPaintedTexture()->GetPixels32();
    auto before = paint->GenerateModfifiedDrawingTexture();
    ASSERT_TRUE(paint->ShowHint(1.f));
    EXPECT_TRUE(Hinted(50, 10)) << "the narrow one once the wide one is coloured";
    EXPECT_FALSE(Hinted(10, 10));
    EXPECT_TRUE(paint->spriteMaterial->IsKeywordEnabled(FloodFillBrush::kHintKeyword));
    EXPECT_EQ(paint->userPaintedTexture()->GetPixels32(), layer) << "the hint colours nothing";
    auto during = paint->GenerateModfifiedDrawingTexture();
    const auto finished = before->GetPixels32();
    EXPECT_EQ(during->GetPixels32(), finished) << "the pulse is never in the picture";
    engine::Destroy(before);
    engine::Destroy(during);
    paint->Show();
    Step(10);  // the first pulse at its brightest
    const auto shown = OnScreen(64);
    const auto at = [](const std::vector<Color32>& picture, int x, int y) { return picture[size_t(y) * 64 + x]; };
    // Both points lie right of column 41, the second near the region's far corner. Blank paper has
    // blue 255, so a value under 200 shows the tint.
    for (const auto& [x, y] : {std::pair{50, 10}, std::pair{62, 60}})
        EXPECT_LT(at(shown, x, y).b, 200) << x << "," << y << ": the hinted paper pulses in the accent";
    // Two points in the coloured region and one on the line must equal the composite exactly.
    for (const auto& [x, y] : {std::pair{10, 10}, std::pair{30, 50}, std::pair{40, 30}})
        EXPECT_EQ(at(shown, x, y), at(finished, x, y)) << x << "," << y << ": outside the hinted region as it is";
    engine::Destroy(CaptureScreenshotFile("hint"));
    Step(90);
    EXPECT_FALSE(paint->spriteMaterial->IsKeywordEnabled(FloodFillBrush::kHintKeyword)) << "idle again";

    ASSERT_TRUE(Tap(50, 10, Color32(25, 118, 210, 255)));
    EXPECT_FALSE(paint->ShowHint(1.f)) << "nothing left to colour";
}

TEST_F(HintTest, APooledBucketLeftBoundToAClosedDrawingHintsOnTheOneOpenNow) {
    // The sizes differ on purpose: arrays left from this page would hold 96 × 96 = 9216 entries,
    // while the next one needs 4096.
    Open(NewDrawing("first", 96));
    ASSERT_TRUE(Tap(10, 10, Color32(25, 118, 210, 255)));
    // Leaving resets only the brush in hand; the bucket stays in the pool as it was.
    layout.brushFactory->SelectBrush("Brush");
    Await(paint->FinishDrawingAsync());

    Open(TwoRegions());
    ASSERT_TRUE(paint->ShowHint(1.f));
    // Fetched by name, since another brush was selected above and Bucket() looks only at the one
    // in hand.
    auto& bucket = dynamic_cast<FloodFillBrush&>(*layout.brushFactory->GetBrushFromPool("Bucket"));
    ASSERT_EQ(bucket.userPaintedTexture, paint->userPaintedTexture());
    ASSERT_EQ(bucket.blackAndWhiteAlphaFilledColors.size(), size_t(64) * 64);
    EXPECT_EQ(bucket.blackAndWhiteAlphaFilledColors[10 * 64 + 10].a, UtilitiesPixel::FILLED);
    EXPECT_NE(bucket.blackAndWhiteAlphaFilledColors[10 * 64 + 50].a, UtilitiesPixel::FILLED);
}

}  // namespace
}  // namespace tessery::testing
