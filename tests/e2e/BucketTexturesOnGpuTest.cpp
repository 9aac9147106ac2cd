// After each bucket tap, undo and redo, the colour layer on the CPU and its GPU copy, and the coded
// working copy, hold exactly the pixels of the plain fill run from scratch, though a stroke only
// uploads what it changed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "tessery/brushes/FloodFillBrush.h"
#include "tests/support/PaintLayoutTest.h"
#include "tests/support/PlainBucketFill.h"

namespace tessery {
namespace {

using engine::Color32;

const Color32 kWhite{255, 255, 255, 255};
constexpr int kSide = 96;

// Paper with small closed boxes, `gap` pixels apart from `offset`: many small regions and a big one.
engine::Ref<engine::Texture2D> BoxesArt(int offset, int gap, const std::string& name) {
    std::vector<Color32> pixels(size_t(kSide) * kSide, kWhite);
    for (int top = offset; top + 9 < kSide; top += gap)
        for (int left = offset; left + 9 < kSide; left += gap)
            for (int y = top; y <= top + 9; ++y)
                for (int x = left; x <= left + 9; ++x)
                    if (x == left || x == left + 9 || y == top || y == top + 9)
                        pixels[size_t(y) * kSide + x] = Color32(0, 0, 0, 255);
    auto art = engine::Texture2D::Create(kSide, kSide, engine::TextureFormat::RGBA32, name);
    art->SetPixels32(pixels);
    art->Apply();
    return art;
}

class BucketTexturesOnGpuTest : public testing::PaintLayoutTest {
protected:
    struct Tapped {
        int x, y;
        Color32 color, previous;
    };

    void OpenBoxes(int offset, int gap, const std::string& name) {
        auto art = BoxesArt(offset, gap, name);
        plainCodes_ = PlainBucketFill::Codes(art->GetPixels32());
        plainLayer_.assign(plainCodes_.size(), kWhite);
        Open(Await(layout.databaseController->SaveOriginalArtworkAsync(art)));
        engine::Destroy(art);
        history_.clear();
        undone_.clear();
    }

    void TapAndFollow(int x, int y, Color32 color) {
        const Color32 previous = plainLayer_[size_t(y) * kSide + x];
        ASSERT_TRUE(Tap(x, y, color));
        history_.push_back({x, y, color, previous});
        undone_.clear();
        Plain(x, y, color);
    }
    void UndoAndFollow() {
        Await(paint->UndoAsync());
        undone_.push_back(history_.back());
        history_.pop_back();
        Plain(undone_.back().x, undone_.back().y, undone_.back().previous);
    }
    void RedoAndFollow() {
        Await(paint->RedoAsync());
        history_.push_back(undone_.back());
        undone_.pop_back();
        Plain(history_.back().x, history_.back().y, history_.back().color);
    }

    // The colour layer, on the CPU and read back from the GPU, and the codes against the plain fill.
    void ExpectTexturesAsPlain(const std::string& step) {
        auto bucket = std::dynamic_pointer_cast<FloodFillBrush>(layout.brushFactory->SelectedBrush());
        ASSERT_TRUE(bucket) << step;
        engine::Texture2D& layer = *paint->userPaintedTexture();
        EXPECT_TRUE(layer.GetPixels32() == plainLayer_) << step << ": CPU colour layer";
        EXPECT_TRUE(GpuPixels(layer) == plainLayer_) << step << ": GPU colour layer";
        EXPECT_TRUE(bucket->blackAndWhiteAlphaFilledTexture == plainCodes_) << step << ": codes";
    }

private:
    void Plain(int x, int y, Color32 color) {
        const auto& item = *paint->currentDrawingItem();
        PlainBucketFill::Stroke(plainCodes_, plainLayer_, kSide, kSide, {x + 0.5f, y + 0.5f}, color, item.tolerance,
                                item.expandSize);
    }
    std::vector<CodedPixel> plainCodes_;
    std::vector<Color32> plainLayer_;
    std::vector<Tapped> history_, undone_;
};

TEST_F(BucketTexturesOnGpuTest, SmallRegionStrokesUndoAndRedoReachTheGpu) {
    const Color32 red{230, 40, 40, 255}, blue{40, 60, 220, 255}, green{30, 200, 60, 255};
    OpenBoxes(4, 16, "boxes");
    // The paper around the boxes first, so the small strokes after it must clear its codes.
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"tap the paper", [&] { TapAndFollow(2, 2, red); }},
        {"tap a box", [&] { TapAndFollow(8, 8, blue); }},
        {"tap a far box", [&] { TapAndFollow(24 + 16 * 3, 8 + 16 * 4, green); }},
        {"tap the first box again", [&] { TapAndFollow(9, 9, green); }},
        {"undo", [&] { UndoAndFollow(); }},
        {"undo", [&] { UndoAndFollow(); }},
        {"undo", [&] { UndoAndFollow(); }},
        {"redo", [&] { RedoAndFollow(); }},
        {"redo", [&] { RedoAndFollow(); }},
    };
    for (const auto& [name, step] : steps) {
        step();
        ExpectTexturesAsPlain(name);
    }

    // The pooled brush on the next drawing of the same size, boxes elsewhere.
    Await(paint->FinishDrawingAsync());
    OpenBoxes(9, 14, "other boxes");
    TapAndFollow(12, 12, red);
    ExpectTexturesAsPlain("first tap on the next drawing");
    TapAndFollow(1, 1, blue);
    ExpectTexturesAsPlain("paper of the next drawing");
}

}  // namespace
}  // namespace tessery
