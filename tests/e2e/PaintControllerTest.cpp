// The painting path end to end on the real screen layout, headless: open a drawing, tap, undo,
// redo, leave, restart, and look at the pixels and the files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

#include "app/DrawingCoordinates.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/SceneRenderer.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/ScreenCapture.h"
#include "engine/graphics/SpriteRenderer.h"
#include "tessery/brushes/FloodFillBrush.h"
#include "tessery/other/PaintingProgress.h"
#include "tessery/other/RedBytes.h"
#include "tests/support/PaintLayoutTest.h"

namespace tessery {
namespace {

using engine::Color32;
namespace fs = std::filesystem;

const Color32 kWhite{255, 255, 255, 255};
// Red, green and blue add up to 310 here, 320 for kBlue and 765 for kWhite. The sums must differ,
// because a tap is refused when its colour sums like the one already there.
const Color32 kRed{230, 40, 40, 255};
const Color32 kBlue{40, 60, 220, 255};

class PaintControllerTest : public testing::PaintLayoutTest {
protected:
    bool Exists(const std::string& file) const { return fs::exists(dataDir() / file); }
    // The splash lives in the material's keyword rather than in the colour layer, which holds the
    // final colour as soon as a tap returns.
    bool splashing() const { return paint->spriteMaterial->IsKeywordEnabled(FloodFillBrush::kSplashKeyword); }
};

TEST_F(PaintControllerTest, ANeverPaintedDrawingOpensWhite) {
    Open(NewDrawing("box"));
    ASSERT_TRUE(paint->CurrentDrawingSpriteRenderer());
    EXPECT_EQ(paint->userPaintedTexture()->width(), 64);
    // ASSERT rather than EXPECT, so one wrong pixel ends the test instead of reporting up to 4096
    // failures.
    for (const Color32 c : paint->userPaintedTexture()->GetPixels32()) ASSERT_EQ(c, kWhite);
    EXPECT_FALSE(paint->IsDirty());
}

TEST_F(PaintControllerTest, TapFillsOnlyItsRegionAndUndoRedoWalkTheHistory) {
    Open(NewDrawing("box"));
    ASSERT_TRUE(Tap(32, 32, kRed));
    EXPECT_EQ(Layer(32, 32), kRed);
    EXPECT_EQ(Layer(2, 2), kWhite) << "the region beyond the line keeps its colour";
    // Another pixel of the same region: the fill must recolour all of it, so the check at (32, 32)
    // sees blue too.
    ASSERT_TRUE(Tap(30, 34, kBlue));
    EXPECT_EQ(Layer(32, 32), kBlue);

    // Starting from blue, two undos pass red and reach white, and two redos come back the same
    // way. Both strokes then lie on the undo stack again and the redo stack is empty.
    const std::vector<std::pair<const char*, Color32>> walk = {
        {"undo", kRed}, {"undo", kWhite}, {"redo", kRed}, {"redo", kBlue}};
    for (const auto& [step, expected] : walk) {
        // The step is a C string, so it is turned into a std::string to compare its text and not
        // its address.
        Await(std::string(step) == "undo" ? paint->UndoAsync() : paint->RedoAsync());
        EXPECT_EQ(Layer(32, 32), expected) << step;
        EXPECT_EQ(Layer(2, 2), kWhite) << step;
    }
    EXPECT_EQ(paint->strokesToUndo()->size(), 2u);
    EXPECT_TRUE(paint->strokesToRedo()->empty());
}

TEST_F(PaintControllerTest, TheProgressIsAWholeCountAfterEveryChange) {
    Open(NewDrawing("box"));
    // Counted afresh over the whole picture, as the progress kept by rows must stay.
    const auto counted = [&] {
        const auto layer = paint->userPaintedTexture()->GetRawPixels32();
        return PaintingProgress::ShareOf(PaintingProgress::Count(RedBytes::Of(*paint->originalArtworkClone()), layer,
                                                                 paint->currentDrawingItem()->tolerance, 0,
                                                                 layer.size()));
    };
    EXPECT_EQ(paint->Progress(), 0.f);
    // An ASSERT inside one of these lambdas leaves only that lambda, so the loop goes on to the
    // next step after a failure.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"a tap inside", [&] { ASSERT_TRUE(Tap(32, 32, kRed)); }},
        {"a tap outside", [&] { ASSERT_TRUE(Tap(2, 2, kBlue)); }},
        {"undo", [&] { Await(paint->UndoAsync()); }},
        {"redo", [&] { Await(paint->RedoAsync()); }},
        {"restart", [&] { Await(paint->RestartAsync()); }},
        {"a tap after the restart", [&] { ASSERT_TRUE(Tap(32, 32, kRed)); }}};
    // No share is negative, so the first step always counts as a change. With a for the inside and
    // b for the outside, the steps give a, a+b, a, a+b, 0, a, where no two neighbours are equal.
    float last = -1;
    for (const auto& [step, run] : steps) {
        SCOPED_TRACE(step);
        run();
        EXPECT_EQ(paint->Progress(), counted());
        EXPECT_NE(paint->Progress(), last) << "every step changes the share";
        last = paint->Progress();
    }
}

TEST_F(PaintControllerTest, EveryFrameOfTapsSplashesAndAHintShowsWhatAWholeRedrawWould) {
    // Cells far smaller than the page: each tap's box is a small part of it.
    Open(NewDrawing("grid", 128, [](int x, int y) { return x % 32 == 0 || y % 32 == 0; }));
    // Reads the frame the renderer has kept, with whatever partial updates went into it, without
    // asking for a new draw.
    const auto shown = [] {
        auto picture = engine::Texture2D::Create(engine::Screen::width(), engine::Screen::height());
        engine::Graphics::ReadPixels(*engine::SceneRenderer::frameTexture(), *picture);
        return picture->GetPixels32();
    };
    int partFrames = 0;
    // Steps `frames` frames, each of which must show the scene as a whole redraw draws it.
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            Step();
            // A frame that drew nothing left the kept picture as it was, so it is not compared
            // again.
            if (engine::SceneRenderer::lastFrame() == engine::SceneRenderer::Drawn::Nothing) continue;
            partFrames += engine::SceneRenderer::lastFrame() == engine::SceneRenderer::Drawn::Part;
            // Comparing inside ASSERT_TRUE keeps a failure from printing two whole screens of
            // pixels.
            ASSERT_TRUE(shown() == engine::ScreenCapture::CaptureScreenshotAsTexture()->GetPixels32()) << "frame " << i;
        }
    };
    frames(30);  // the page settles into view
    // Lines run at 0, 32, 64 and 96, so (40, 40), (40, 72) and (72, 72) lie in three cells, each
    // sharing a line with the next. Only six frames follow each step, so the effects overlap.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"a tap", [&] { ASSERT_TRUE(Tap(40, 40, kRed)); }},
        {"a hint", [&] { ASSERT_TRUE(paint->ShowHint(0.5f)); }},
        {"a tap next door while the hint plays", [&] { ASSERT_TRUE(Tap(40, 72, kBlue)); }},
        {"a tap next door while the splash plays", [&] { ASSERT_TRUE(Tap(72, 72, kBlue)); }},
        {"undo", [&] { Await(paint->UndoAsync()); }},
    };
    for (const auto& [step, run] : steps) {
        SCOPED_TRACE(step);
        run();
        frames(6);
    }
    frames(200);  // every effect ends
    // Without this count the test would also pass if every frame were redrawn whole, and partial
    // drawing would go unchecked.
    EXPECT_GT(partFrames, 10) << "the taps' frames draw part of the screen";
}

TEST_F(PaintControllerTest, RefusedTapsLeaveBothStacksAlone) {
    Open(NewDrawing("box"));
    // The default page is 64 pixels wide and the box's left line stands at x = 16.
    EXPECT_FALSE(Tap(16, 32, kRed)) << "a tap on a line";
    EXPECT_FALSE(Tap(32, 32, kWhite)) << "a colour that sums like the one already there";
    EXPECT_FALSE(paint->ProccessStrokeCreation({-500, -500})) << "a tap outside the picture";
    // The screen point is worked out while the camera still exists. Destroying the camera has to
    // be the last case, since the other taps need it to be placed.
    const engine::Vector2 inside = app::ScreenPointOfTexturePixel(*paint, 32, 32);
    engine::Destroy(layout.camera->gameObject());
    EXPECT_FALSE(paint->ProccessStrokeCreation(inside)) << "a tap with no camera to place it";
    EXPECT_TRUE(paint->strokesToUndo()->empty());
    EXPECT_TRUE(paint->strokesToRedo()->empty());
    EXPECT_FALSE(paint->IsDirty());
}

TEST_F(PaintControllerTest, ACapacityOfOneKeepsOnlyTheLastStroke) {
    paint->maxUndoSteps = 1;
    Open(NewDrawing("box"));
    ASSERT_TRUE(Tap(32, 32, kRed));
    ASSERT_TRUE(Tap(32, 32, kBlue));
    Await(paint->UndoAsync());
    EXPECT_EQ(Layer(32, 32), kRed);
    // The blue stroke pushed the red one out of the single place, so this undo finds an empty
    // stack. It must still complete and leave the picture alone.
    Await(paint->UndoAsync());
    EXPECT_EQ(Layer(32, 32), kRed) << "the first stroke fell off the stack";
}

TEST_F(PaintControllerTest, RedoAfterANewStrokeDrawsTheUndoneStrokeOnTop) {
    Open(NewDrawing("box"));
    ASSERT_TRUE(Tap(32, 32, kRed));
    Await(paint->UndoAsync());
    ASSERT_TRUE(Tap(32, 32, kBlue));
    // A new stroke does not clear the redo stack here: the undone red waits there while blue is
    // drawn, and redo puts it over the blue.
    Await(paint->RedoAsync());
    EXPECT_EQ(Layer(32, 32), kRed);
}

TEST_F(PaintControllerTest, LeavingSavesOnlyWhatChangedAndRestartStartsBlank) {
    auto item = NewDrawing("box");
    Open(item);
    // Leaving writes the file only when the painting is dirty, so opening and closing a page
    // leaves no trace.
    Await(paint->FinishDrawingAsync());
    EXPECT_FALSE(Exists("box.png")) << "nothing was painted";

    Open(item);
    ASSERT_TRUE(Tap(32, 32, kRed));
    Step(90);
    Await(paint->FinishDrawingAsync());
    ASSERT_TRUE(Exists("box.png"));
    ASSERT_TRUE(Exists("box-Thumbnail.png"));
    auto thumbnail = Await(item->GetArtworkThumbnailAsync());
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->width(), 256);
    EXPECT_EQ(thumbnail->height(), 256);
    // The 64-pixel page is enlarged four times, so (128, 128) shows the page's (32, 32). A red of
    // 230 tells the fill from white paper at 255.
    EXPECT_EQ(thumbnail->GetPixel32(128, 128).r, kRed.r) << "the thumbnail shows the painted composite";

    Open(item);
    EXPECT_EQ(Layer(32, 32), kRed) << "reopening continues from the saved colour layer";
    ASSERT_TRUE(Tap(32, 32, kBlue));
    Await(paint->UndoAsync());
    // The undo brings back exactly the saved pixels, yet the painting counts as dirty: the flag
    // follows strokes and undos, not a comparison with the file.
    EXPECT_TRUE(paint->IsDirty());
    Await(paint->FinishDrawingAsync());
    Open(item);
    EXPECT_EQ(Layer(32, 32), kRed) << "leaving saved the picture as the undo left it";

    // Restart deletes the saved file and clears the dirty flag, so the leave that follows must not
    // write the file again.
    Await(paint->RestartAsync());
    EXPECT_FALSE(Exists("box.png"));
    EXPECT_EQ(Layer(32, 32), kWhite);
    EXPECT_FALSE(paint->IsDirty());
    Await(paint->FinishDrawingAsync());
    EXPECT_FALSE(Exists("box.png"));
}

// A leave whose save fails keeps the painting open with its colours and says why; the next leave
// saves them.
TEST_F(PaintControllerTest, AFailedSaveKeepsThePaintingOpenAndTheNextLeaveSavesIt) {
    auto item = NewDrawing("box");
    Open(item);
    ASSERT_TRUE(Tap(32, 32, kRed));
    Step(90);
    // A folder with the file's own name makes the save fail without any stub.
    fs::create_directories(dataDir() / "box.png");
    const auto leave = paint->FinishDrawingAsync();
    // Waits for the end without reading the result, because Result throws the save's error and the
    // test wants to catch it. If nothing is thrown, the reason stays empty and the comparison
    // fails.
    ASSERT_TRUE(StepUntil([&] { return leave.IsDone(); }));
    std::string reason;
    try {
        leave.Result();
    } catch (const std::exception& e) {
        reason = e.what();
    }
    EXPECT_EQ(reason, "a folder is in the way of the file");
    ASSERT_TRUE(paint->CurrentDrawingSpriteRenderer()) << "the painting stays open";
    EXPECT_TRUE(paint->IsDirty());
    EXPECT_EQ(Layer(32, 32), kRed);
    ASSERT_TRUE(Tap(2, 2, kBlue)) << "painting goes on";
    EXPECT_EQ(Layer(2, 2), kBlue);

    // std::filesystem::remove deletes a folder only when it is empty, which also holds the failed
    // save to leaving nothing inside.
    fs::remove(dataDir() / "box.png");
    Await(paint->FinishDrawingAsync());
    ASSERT_TRUE(Exists("box.png"));
    Open(item);
    // One stroke was made before the failure and one after it, and a single later leave has to
    // store both.
    EXPECT_EQ(Layer(32, 32), kRed);
    EXPECT_EQ(Layer(2, 2), kBlue);
}

TEST_F(PaintControllerTest, ASecondDrawingFillsWithTheBrushThatStrokedTheFirst) {
    Open(NewDrawing("first", 64));
    ASSERT_TRUE(Tap(32, 32, kRed));
    Await(paint->FinishDrawingAsync());

    // The second page has another size, so a brush still holding the first page's width or layer
    // would fill wrong pixels. The last checks look at both fields directly.
    Open(NewDrawing("second", 96));
    ASSERT_TRUE(Tap(48, 48, kBlue));
    EXPECT_EQ(Layer(48, 48), kBlue);
    EXPECT_EQ(Layer(4, 4), kWhite);
    auto bucket = std::dynamic_pointer_cast<FloodFillBrush>(layout.brushFactory->SelectedBrush());
    ASSERT_TRUE(bucket);
    EXPECT_EQ(bucket->currentTextureWidth, 96);
    EXPECT_EQ(bucket->userPaintedTexture, paint->userPaintedTexture());
}

TEST_F(PaintControllerTest, OpeningBindsTheBucketSoTheFirstTapFindsItsArraysReady) {
    // The same bucket object is held through both rounds, so the loop shows it being bound,
    // released and bound again at another size.
    auto bucket = std::dynamic_pointer_cast<FloodFillBrush>(layout.brushFactory->SelectedBrush());
    ASSERT_TRUE(bucket);
    for (const int side : {64, 96}) {
        Open(NewDrawing("side" + std::to_string(side), side));
        ASSERT_TRUE(bucket->IsBound()) << side;
        EXPECT_EQ(bucket->userPaintedTexture, paint->userPaintedTexture());
        // The arrays hold 4096 entries for the first page and 9216 for the second, and they must
        // be there before any tap.
        ASSERT_EQ(bucket->blackAndWhiteAlphaFilledColors.size(), size_t(side) * side);
        // Nothing is coded yet.
        for (size_t i = 0; i < bucket->blackAndWhiteAlphaFilledColors.size(); ++i)
            ASSERT_EQ(bucket->blackAndWhiteAlphaFilledColors[i].a, UtilitiesPixel::UNANALIZED) << i;
        ASSERT_TRUE(Tap(side / 2, side / 2, kRed));
        EXPECT_EQ(Layer(side / 2, side / 2), kRed);
        EXPECT_EQ(Layer(2, 2), kWhite);
        Await(paint->FinishDrawingAsync());
        EXPECT_FALSE(bucket->IsBound()) << "leaving lets the picture-sized arrays go";
    }
}

TEST_F(PaintControllerTest, LeavingWithAnotherBrushInHandLetsTheBucketsWorkingCopyGo) {
    auto bucket = std::dynamic_pointer_cast<FloodFillBrush>(layout.brushFactory->SelectedBrush());
    ASSERT_TRUE(bucket);
    Open(NewDrawing("box"));
    ASSERT_TRUE(Tap(32, 32, kRed));
    // Makes sure the tap created a working copy; otherwise finding none after the leave would
    // prove nothing.
    ASSERT_FALSE(bucket->blackAndWhiteAlphaFilledTexture.empty());
    // The switch comes before the leave, so the release has to reach a brush in the pool that is
    // no longer in hand.
    layout.brushFactory->SelectBrush("Brush");
    Await(paint->FinishDrawingAsync());
    // Clearing a vector keeps its storage, so only a capacity of zero shows that the memory was
    // given back.
    EXPECT_EQ(bucket->blackAndWhiteAlphaFilledTexture.capacity(), 0u) << "freed, not only emptied";
    EXPECT_TRUE(bucket->blackAndWhiteAlphaFilledColors.empty());
    EXPECT_TRUE(Exists("box.png")) << "and the colours are saved";
}

TEST_F(PaintControllerTest, TheSplashSpreadsOnScreenButTheCompositeIsAlwaysTheFinishedPicture) {
    Open(NewDrawing("box", 128));
    ASSERT_TRUE(Tap(40, 40, kRed));  // near one corner of the box, so the splash grows across it

    // Takes over the composite it is given: the pixels are copied out and the texture is
    // destroyed, so each call cleans up after itself.
    const auto pixelsOf = [](const engine::Ref<engine::Texture2D>& picture) {
        auto pixels = picture->GetPixels32();
        engine::Destroy(picture);
        return pixels;
    };
    const auto composite = [&] { return pixelsOf(paint->GenerateModfifiedDrawingTexture()); };
    const auto onScreen = [&] { return OnScreen(128); };
    const auto at = [](const std::vector<Color32>& p, int x, int y) { return p[y * 128 + x]; };
    const auto expectFinished = [&](const std::vector<Color32>& picture) {
        // The tap, the far side of the box and its centre, all within lines at about 32 and 96, so
        // a splash still spreading would show at one of them.
        for (auto [x, y] : {std::pair{40, 40}, std::pair{90, 90}, std::pair{64, 64}}) {
            const Color32 c = at(picture, x, y);
            EXPECT_NEAR(c.r, kRed.r, 2);
            EXPECT_NEAR(c.g, kRed.g, 2);
            EXPECT_NEAR(c.b, kRed.b, 2);
        }
        EXPECT_LT(at(picture, 32, 64).Sum(), 30) << "the line stays dark over the colour";
        EXPECT_EQ(at(picture, 4, 4), kWhite);
    };
    const float duration = paint->spriteMaterial->GetFloat("_Animation_Duration");
    // Keeps the next step from rounding down to nothing: a tenth of 0.2 seconds at 60 frames a
    // second is 1.2, which still gives one frame.
    ASSERT_GT(duration, 0.2f);

    Step(static_cast<int>(duration * 60 * 0.1f));
    const auto early = onScreen();
    EXPECT_EQ(at(early, 40, 40).r, kRed.r);
    // White has green 255 and kRed has 40, so a value over 200 means the splash has barely touched
    // this pixel.
    EXPECT_GT(at(early, 90, 90).g, 200) << "far from the tap the previous white still shows";
    {
        SCOPED_TRACE("composite while the splash runs");
        expectFinished(composite());
    }
    EXPECT_TRUE(splashing()) << "the splash goes on on screen";
    // No frame was stepped since the first reading, so any difference would come from making the
    // composite, which must neither end the splash nor move it on.
    EXPECT_EQ(onScreen(), early);

    Step(static_cast<int>(duration * 60) + 2);
    SCOPED_TRACE("settled");
    EXPECT_FALSE(splashing()) << "a splash that has played leaves the drawing's program";
    expectFinished(onScreen());
    expectFinished(composite());
}

TEST_F(PaintControllerTest, TheCompositeIsTheColourLayerUnderTheLineArtPixelForPixel) {
    Open(NewDrawing("box", 96));
    ASSERT_TRUE(Tap(48, 48, kRed));
    ASSERT_TRUE(Tap(3, 90, kBlue));
    auto picture = paint->GenerateModfifiedDrawingTexture();
    const auto composite = picture->GetPixels32();
    engine::Destroy(picture);
    // The composite is drawn with this keyword on the same material the screen uses, so it has to
    // be off again afterwards.
    EXPECT_FALSE(paint->spriteMaterial->IsKeywordEnabled(PaintController::kCompositeKeyword))
        << "the screen keeps its filtered draw";
    const auto layer = paint->userPaintedTexture()->GetPixels32();
    const auto line = paint->originalArtworkClone()->GetPixels32();
    ASSERT_EQ(composite.size(), layer.size());
    // The expected channel is colour × line / 255, rounded: 230 over a line value of 128 gives
    // 115. The checks allow one step of difference for the rounding of the draw.
    const auto times = [](uint8_t c, uint8_t l) { return std::lround(c * (l / 255.0)); };
    for (size_t i = 0; i < composite.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "pixel " << i % 96 << ", " << i / 96);
        ASSERT_NEAR(composite[i].r, times(layer[i].r, line[i].r), 1);
        ASSERT_NEAR(composite[i].g, times(layer[i].g, line[i].g), 1);
        ASSERT_NEAR(composite[i].b, times(layer[i].b, line[i].b), 1);
    }
}

TEST_F(PaintControllerTest, AGreyLineArtIsKeptAsOneByteAPixelAndShowsAsTheCompositeDoes) {
    struct Case {
        const char* name;
        std::function<Color32(int)> line;  // the colour of the box's lines at column x
        engine::TextureFormat kept;
    };
    // Column 63 gives 189, so x * 3 fits in a byte. The second case has unequal channels in every
    // column, even at x = 30 where red and green are both 90, so it can't be kept as grey.
    const std::vector<Case> cases = {
        {"grey", [](int x) { return Color32(uint8_t(x * 3), uint8_t(x * 3), uint8_t(x * 3), 255); },
         engine::TextureFormat::Grey8},
        {"coloured", [](int x) { return Color32(uint8_t(x * 3), 90, 160, 255); }, engine::TextureFormat::RGBA32},
    };
    constexpr int kSide = 64;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto art = engine::Texture2D::Create(kSide, kSide, engine::TextureFormat::RGBA32, c.name);
        std::vector<Color32> pixels(size_t(kSide) * kSide, kWhite);
        // The distance to the nearest edge picks the lines: 0 to 2 and 20 to 22 give two square
        // frames three pixels thick. The tap at (10, 32) lands between them.
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                if (std::min({x, y, kSide - 1 - x, kSide - 1 - y}) % 20 < 3) pixels[size_t(y) * kSide + x] = c.line(x);
        art->SetPixels32(pixels);
        Open(Stored(art));
        EXPECT_EQ(paint->originalArtworkClone()->format(), c.kept);
        EXPECT_EQ(paint->originalArtworkClone()->gpuLayout(), c.kept);
        // Holds for both formats, so storing one byte a pixel must lose nothing when the colours
        // are read back.
        EXPECT_TRUE(paint->originalArtworkClone()->GetPixels32() == pixels) << "every pixel as it was loaded";
        ASSERT_TRUE(Tap(10, 32, kBlue));
        Step(120);
        auto picture = paint->GenerateModfifiedDrawingTexture();
        const auto composite = picture->GetPixels32();
        engine::Destroy(picture);
        const auto screen = OnScreen(kSide);
        ASSERT_EQ(screen.size(), composite.size());
        for (size_t i = 0; i < screen.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << "pixel " << i % kSide << ", " << i / kSide);
            ASSERT_NEAR(screen[i].r, composite[i].r, 1);
            ASSERT_NEAR(screen[i].g, composite[i].g, 1);
            ASSERT_NEAR(screen[i].b, composite[i].b, 1);
        }
    }
}

TEST_F(PaintControllerTest, TheSplashIsDrawnOnlyAroundTheFreshFillAndLosesNothingThere) {
    // Inside the box the tap fills (a widened rim under its lines) and outside it (the paper
    // beyond, filled before in another colour).
    Open(NewDrawing("box", 128));
    ASSERT_TRUE(Tap(4, 4, kBlue));
    Step(120);
    ASSERT_TRUE(Tap(64, 64, kRed));  // the middle: every edge of the fill still shows white
    Step(3);
    ASSERT_TRUE(splashing());
    const auto boxed = OnScreen(128);
    // This box reaches past every pixel from 0 to 127, so the splash is worked out over the whole
    // page. No frame is stepped between the two readings, which leaves the box as their only
    // difference.
    paint->spriteMaterial->SetVector("_Fresh_Fill_Box", engine::Vector4(-1, -1, 128, 128));
    const auto everywhere = OnScreen(128);
    ASSERT_EQ(boxed.size(), everywhere.size());
    int splashShows = 0;
    for (size_t i = 0; i < boxed.size(); ++i) {
        ASSERT_EQ(boxed[i], everywhere[i]) << "pixel " << i % 128 << ", " << i / 128;
        splashShows += boxed[i].g > 200;  // the previous white, not yet covered by red
    }
    // If the splash had already covered the fill, both pictures would match whatever the box was,
    // so some of the old white must still be visible.
    EXPECT_GT(splashShows, 0) << "the splash has not reached the whole fill yet";
}

TEST_F(PaintControllerTest, ASplashPlaysToItsEndWhateverSplashCameBefore) {
    Open(NewDrawing("box", 128));
    ASSERT_TRUE(Tap(4, 4, kBlue));
    const float first = paint->spriteMaterial->GetFloat("_Animation_Duration");
    Step(static_cast<int>(first * 60 * 0.5f));
    ASSERT_TRUE(Tap(40, 40, kRed));
    const float second = paint->spriteMaterial->GetFloat("_Animation_Duration");
    // Checks that the timing can tell the two apart. If the first lasts one second, the second
    // starts at frame 30 and is looked at 32 frames later, at frame 62: past the first one's end,
    // so the second must last longer than 32 frames.
    ASSERT_GT(second, first * 0.5f + 2 / 60.f) << "the second splash must outlast the first";
    Step(static_cast<int>(first * 60 * 0.5f) + 2);
    EXPECT_TRUE(splashing()) << "the first splash's end leaves the second playing";
    Step(static_cast<int>(second * 60) + 2);
    EXPECT_FALSE(splashing());

    ASSERT_TRUE(Tap(40, 40, kBlue));
    Await(paint->UndoAsync());
    // Checked without stepping a frame, so the undo itself has to end the splash.
    EXPECT_FALSE(splashing()) << "an undone stroke shows its colour at once";
}

TEST_F(PaintControllerTest, TheScreenRedrawsOnlyForChangesAndWhileASplashPlaysOnlyAroundIt) {
    using Drawn = engine::SceneRenderer::Drawn;
    Open(NewDrawing("box", 128));
    paint->Show();
    Step(3);
    // The later checks for partial frames mean something only if an idle page draws nothing at
    // all.
    EXPECT_EQ(engine::SceneRenderer::lastFrame(), Drawn::Nothing) << "an open drawing left alone draws nothing";

    ASSERT_TRUE(Tap(64, 64, kRed));
    const auto shown = [] {
        auto picture = engine::Texture2D::Create(engine::Screen::width(), engine::Screen::height());
        engine::Graphics::ReadPixels(*engine::SceneRenderer::frameTexture(), *picture);
        return picture->GetPixels32();
    };
    int parts = 0;
    for (int frame = 0; frame < 10; ++frame) {
        Step();
        ASSERT_TRUE(splashing());
        parts += engine::SceneRenderer::lastFrame() == Drawn::Part;
        // Compares the kept frame with a fresh drawing of the whole scene, so a partial update
        // that missed a changed pixel fails here.
        ASSERT_EQ(shown(), engine::ScreenCapture::CaptureScreenshotAsTexture()->GetPixels32()) << "frame " << frame;
    }
    // One of the ten frames may be drawn whole; the others must touch only a part of the screen.
    EXPECT_GE(parts, 9) << "the splash alone changes the screen";

    StepUntil([&] { return !splashing(); });
    // One more frame after the splash has ended must draw nothing, and the kept picture must
    // already show the finished fill.
    Step();
    EXPECT_EQ(engine::SceneRenderer::lastFrame(), Drawn::Nothing);
    EXPECT_EQ(shown(), engine::ScreenCapture::CaptureScreenshotAsTexture()->GetPixels32()) << "the splash's end shows";
}

}  // namespace
}  // namespace tessery
