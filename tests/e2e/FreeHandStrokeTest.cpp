// The free-hand brush of the shipped catalogue on the real screen layout, headless: a stroke
// painted, undone, redone, saved on leave and shown again after reopening, and the bucket filling
// across a stroke.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/TouchInput.h"
#include "tessery/brushes/ShaderBasedBrush.h"
#include "tests/support/PaintLayoutTest.h"
#include "tests/support/ScreenshotFile.h"

namespace tessery {
namespace {

using engine::Color32;

// Paints on the real layout and compares the colour layer's pixels before and after undo, redo,
// leaving and reopening. Each test opens a new drawing and picks a brush by name. Finished strokes
// go through the fixture's Stroke and Tap; tests that look at an unfinished stroke drive the paint
// controller or the touch input themselves, stepping a frame between events. Positions are texture
// pixels, converted to screen points where input needs them.
const Color32 kWhite{255, 255, 255, 255};
const Color32 kRed{230, 40, 40, 255};
const Color32 kGreen{40, 170, 60, 255};
const Color32 kBlue{30, 80, 200, 255};

class FreeHandStrokeTest : public testing::PaintLayoutTest {
protected:
    void UseBrush(const std::string& name) { layout.brushFactory->SelectBrush(name); }
    std::vector<Color32> Pixels() const { return paint->userPaintedTexture()->GetPixels32(); }
    // Returns -1 for layers of different sizes, so a comparison with 0 fails instead of reading
    // past the end of the shorter one.
    static int Differences(const std::vector<Color32>& a, const std::vector<Color32>& b) {
        if (a.size() != b.size()) return -1;
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
        return n;
    }
};

TEST_F(FreeHandStrokeTest, AStrokeIsUndoneRedoneSavedOnLeaveAndShownAfterReopening) {
    // 512 pixels, so the 256-pixel thumbnail is a real reduction; the box spans 128..384.
    auto item = NewDrawing("sketch", 512);
    Open(item);
    UseBrush("Brush");
    // Makes sure the catalogue's name leads to the shader-based brush, the kind this test is
    // about.
    ASSERT_TRUE(std::dynamic_pointer_cast<ShaderBasedBrush>(layout.brushFactory->SelectedBrush()));
    const auto blank = Pixels();
    ASSERT_TRUE(Stroke({{192, 256}, {256, 256}, {320, 256}}, kBlue));
    // 224 and 288 lie between the points given to Stroke, so they show that the points are joined
    // into a line.
    for (int x : {192, 224, 256, 288, 320}) EXPECT_EQ(Layer(x, 256), kBlue) << "along the stroke at " << x;
    EXPECT_EQ(Layer(256, 280), kWhite) << "away from it";
    EXPECT_EQ(Layer(340, 256), kWhite) << "past its last point";
    EXPECT_TRUE(paint->IsDirty());
    const auto painted = Pixels();

    Await(paint->UndoAsync());
    EXPECT_EQ(Differences(Pixels(), blank), 0) << "undo takes the whole stroke back, its soft edge too";
    Await(paint->RedoAsync());
    EXPECT_EQ(Differences(Pixels(), painted), 0) << "redo paints every point again";

    Await(paint->FinishDrawingAsync());
    auto thumbnail = Await(item->GetArtworkThumbnailAsync());
    ASSERT_TRUE(thumbnail);
    // The thumbnail halves 512 pixels to 256, so the stroke's middle at 256, 256 lands on 128,
    // 128. Reduction may blend neighbouring pixels, hence bounds instead of an exact colour.
    const Color32 inThumbnail = thumbnail->GetPixel32(128, 128);
    EXPECT_GT(inThumbnail.b, 150) << "the thumbnail shows the stroke";
    EXPECT_LT(inThumbnail.r, 100);
    EXPECT_EQ(thumbnail->GetPixel32(128, 150), kWhite);

    Open(item);
    EXPECT_EQ(Differences(Pixels(), painted), 0) << "reopened as it was left";
}

TEST_F(FreeHandStrokeTest, AStrokeNeverSavedIsPutBackPointForPointAndUndoneAfterReopening) {
    auto item = NewDrawing("kept", 256);
    Open(item);
    UseBrush("Brush");
    const auto blank = Pixels();
    // The middle point lies off the straight line between the ends, so losing it on reopening
    // would change the pixels.
    ASSERT_TRUE(Stroke({{96, 128}, {128, 150}, {160, 128}}, kBlue));
    const auto painted = Pixels();
    paint->DestroyPainting();  // the app ends without leaving the drawing

    Open(item);
    EXPECT_EQ(Differences(Pixels(), painted), 0) << "the history's points paint the same stroke";
    Await(paint->UndoAsync());
    EXPECT_EQ(Differences(Pixels(), blank), 0);
}

TEST_F(FreeHandStrokeTest, TheScreenShowsTheStrokeWhileItIsStillWet) {
    Open(NewDrawing("wet", 512));
    UseBrush("Brush");
    // Stroke would also finish the stroke, so the colour is chosen and the points are sent one by
    // one here, leaving the stroke open.
    SelectColor(kBlue);
    ASSERT_TRUE(paint->ProccessStrokeCreation(app::ScreenPointOfTexturePixel(*paint, 192, 256)));
    Step();
    paint->ProccessStrokePoint(app::ScreenPointOfTexturePixel(*paint, 320, 256));
    Step();
    // Halfway between the two points sent, so it shows colour only if the stretch between them is
    // drawn.
    const engine::Vector2 middle = app::ScreenPointOfTexturePixel(*paint, 256, 256);
    // Takes a fresh screenshot on each call; the colour is copied out before the picture is
    // destroyed.
    auto onScreen = [&] {
        auto shot = testing::CaptureScreenshotFile("free-hand-stroke");
        const Color32 c = shot->GetPixel32(int(middle.x), int(middle.y));
        engine::Destroy(shot);
        return c;
    };
    const Color32 wet = onScreen();
    // The layer on the CPU stays white until the stroke ends, so the colour seen on screen comes
    // from the stroke in progress.
    EXPECT_EQ(Layer(256, 256), kWhite) << "not dry yet";
    EXPECT_GT(wet.b, wet.r + 100) << "but shown";

    Await(paint->ProccessTheEndOfTheStroke());
    Step();
    EXPECT_EQ(Layer(256, 256), kBlue);
    EXPECT_EQ(onScreen(), wet) << "drying changes nothing on screen";
}

TEST_F(FreeHandStrokeTest, LeavingWhileTheFingerIsStillDownKeepsTheStroke) {
    auto item = NewDrawing("unfinished", 512);
    Open(item);
    UseBrush("Brush");
    SelectColor(kBlue);
    auto& input = engine::TouchInput::Main();
    const engine::Vector2 from = app::ScreenPointOfTexturePixel(*paint, 192, 256);
    // Goes through the touch input instead of the paint controller, with a step after each event
    // so that the app handles the press before the move.
    input.PressFinger(0, from);
    Step();
    input.MoveFinger(0, app::ScreenPointOfTexturePixel(*paint, 320, 256));
    Step();
    // Without a stroke in progress at this point, the rest would not test leaving in the middle of
    // one.
    ASSERT_TRUE(paint->currentStrokeCommand());
    Await(paint->FinishDrawingAsync());
    // The finger lifts only after the drawing has closed, and the step lets the app handle that
    // before the drawing opens again.
    input.ReleaseFinger(0, from);
    Step();

    Open(item);
    EXPECT_EQ(Layer(256, 256), kBlue) << "the stroke was saved";
    EXPECT_EQ(Layer(256, 300), kWhite);
}

TEST_F(FreeHandStrokeTest, TheBucketFillsAcrossAStrokeAsOverAnyColour) {
    Open(NewDrawing("crossed", 256));  // the box spans 64..192
    ASSERT_TRUE(Tap(20, 20, kGreen)) << "the bucket takes the colour layer first";
    UseBrush("Brush");
    // From the paper outside the box, across its line, through the box and out again.
    ASSERT_TRUE(Stroke({{40, 128}, {128, 128}, {216, 128}}, kBlue));
    EXPECT_EQ(Layer(40, 128), kBlue);
    EXPECT_EQ(Layer(128, 128), kBlue);

    UseBrush("Bucket");
    // Row 100 is on one side of the stroke along row 128 and row 160 on the other, both inside the
    // box.
    ASSERT_TRUE(Tap(128, 100, kRed));
    EXPECT_EQ(Layer(128, 100), kRed);
    EXPECT_EQ(Layer(128, 160), kRed) << "the stroke is no line: the fill reaches past it";
    EXPECT_EQ(Layer(128, 128), kRed) << "and covers it inside the region";
    EXPECT_EQ(Layer(40, 128), kBlue) << "outside the region the stroke stays";
    EXPECT_EQ(Layer(216, 128), kBlue);
    EXPECT_EQ(Layer(20, 20), kGreen);

    // Takes back the last command only: the fill goes, while the earlier stroke still shows
    // outside the box.
    Await(paint->UndoAsync());
    EXPECT_EQ(Layer(128, 100), kWhite) << "the fill undone gives the region the colour that was under the tap";
    EXPECT_EQ(Layer(40, 128), kBlue);
}

}  // namespace
}  // namespace tessery
