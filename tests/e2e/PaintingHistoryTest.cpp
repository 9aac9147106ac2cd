// A drawing keeps its history across leaving and reopening: undo goes on past the reopen, strokes
// the app never got to save are put back, and starting over forgets it all.
#include <gtest/gtest.h>

#include "engine/storage/File.h"
#include "tests/support/PaintLayoutTest.h"

namespace tessery::testing {
namespace {

using engine::Color32;

constexpr int kSize = 64;

class PaintingHistoryTest : public PaintLayoutTest {
protected:
    // Four cells of 32 x 32 between black lines two pixels wide.
    engine::Ref<DrawingItem> FourCells() {
        return NewDrawing("cells", kSize, [](int x, int y) { return x % 32 < 2 || y % 32 < 2; });
    }
    std::vector<Color32> LayerPixels() const { return paint->userPaintedTexture()->GetPixels32(); }
    // Five fills, cell by cell and back to the first; the colour layer after each.
    std::vector<std::vector<Color32>> PaintFive() {
        const Color32 colours[] = {
            {230, 74, 25, 255}, {25, 118, 210, 255}, {56, 142, 60, 255}, {251, 192, 45, 255}, {123, 31, 162, 255}};
        const int cells[][2] = {{16, 16}, {48, 16}, {16, 48}, {48, 48}, {16, 16}};
        std::vector<std::vector<Color32>> layers{LayerPixels()};
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(Tap(cells[i][0], cells[i][1], colours[i]));
            layers.push_back(LayerPixels());
        }
        return layers;
    }
    void Leave() { Await(paint->FinishDrawingAsync()); }
    void Undo(int times) {
        for (int i = 0; i < times; ++i) Await(paint->UndoAsync());
    }
};

TEST_F(PaintingHistoryTest, UndoGoesOnAfterReopening) {
    auto item = FourCells();
    Open(item);
    const auto layers = PaintFive();
    Leave();

    Open(item);
    EXPECT_EQ(LayerPixels(), layers[5]) << "the saved painting";
    EXPECT_FALSE(paint->IsDirty());
    Undo(3);
    EXPECT_EQ(LayerPixels(), layers[2]);
    Await(paint->RedoAsync());
    EXPECT_EQ(LayerPixels(), layers[3]);
    Leave();

    // Undo and redo themselves are history: the next reopen continues from there.
    Open(item);
    EXPECT_EQ(LayerPixels(), layers[3]);
    Await(paint->RedoAsync());
    EXPECT_EQ(LayerPixels(), layers[4]);
    Undo(4);
    EXPECT_EQ(LayerPixels(), layers[0]);
    Undo(1);
    EXPECT_EQ(LayerPixels(), layers[0]) << "nothing more to undo";
}

TEST_F(PaintingHistoryTest, StrokesThatWereNeverSavedArePutBack) {
    auto item = FourCells();
    Open(item);
    ASSERT_TRUE(Tap(48, 48, Color32(0, 0, 255, 255)));
    Leave();
    Open(item);
    const auto layers = PaintFive();
    // The app ends without leaving the drawing: nothing saved since the first fill.
    paint->DestroyPainting();

    Open(item);
    EXPECT_EQ(LayerPixels(), layers[5]);
    EXPECT_TRUE(paint->IsDirty()) << "what was put back is saved on the next leave";
    Undo(2);
    EXPECT_EQ(LayerPixels(), layers[3]);
}

TEST_F(PaintingHistoryTest, ProgressIsTheShareOfThePaperColouredAndIsKeptWithTheSave) {
    auto item = FourCells();
    Open(item);
    EXPECT_EQ(paint->Progress(), 0.f);
    // Each cell is 30 x 30 of the page's 3600 paper pixels, whatever the widening paints under the lines.
    const float expected[] = {0.25f, 0.5f, 0.75f, 1.f};
    const int cells[][2] = {{16, 16}, {48, 16}, {16, 48}, {48, 48}};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(Tap(cells[i][0], cells[i][1], Color32(25, 118, 210, 255)));
        EXPECT_FLOAT_EQ(paint->Progress(), expected[i]) << "after fill " << i + 1;
    }
    Await(paint->UndoAsync());
    EXPECT_FLOAT_EQ(paint->Progress(), 0.75f) << "an undone fill is white again";
    Leave();
    EXPECT_FLOAT_EQ(
        StrokeHistory(layout.databaseController->GenerateHistoryFullFileName(item->artworkName)).SavedProgress(),
        0.75f);
}

TEST_F(PaintingHistoryTest, StartingOverForgetsTheHistory) {
    auto item = FourCells();
    Open(item);
    PaintFive();
    Leave();
    Open(item);
    Await(paint->RestartAsync());
    EXPECT_FALSE(engine::File::Exists(paint->history()->file()));
    const auto blank = LayerPixels();
    Undo(1);
    EXPECT_EQ(LayerPixels(), blank);
    Open(item);
    Undo(1);
    EXPECT_EQ(LayerPixels(), blank);
}

}  // namespace
}  // namespace tessery::testing
