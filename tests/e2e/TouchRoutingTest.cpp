// Touches on the real screen layout, headless: fingers pressed, moved and lifted through the input
// system, frames stepped under the manual clock, and the colour layer and the camera looked at.
#include <gtest/gtest.h>

#include "app/DrawingCoordinates.h"
#include "engine/graphics/Camera.h"
#include "engine/input/TouchInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RaycastTarget.h"
#include "engine/ui/RectTransform.h"
#include "tessery/ui/ZoomAndPanController.h"
#include "tests/support/PaintLayoutTest.h"

namespace tessery {
namespace {

using engine::Color32;
using engine::Vector2;

const Color32 kWhite{255, 255, 255, 255};
const Color32 kRed{230, 40, 40, 255};

// Big enough that the fitted zoom-out lies well above the smallest zoom-in.
constexpr int kArtSize = 512;
// With a 512-pixel drawing this is 256. The tests also rely on (128, 256) lying on the box's line
// and (4, 4) lying outside it.
constexpr int kInside = kArtSize / 2;   // a pixel inside the box
constexpr int kFramesPastTheWait = 45;  // the gesture's 0.5 s wait, and a little more

// Drives the layout through finger events alone. The helpers step a frame after a press, after a
// movement and after the lift, so the input system sees these as separate states and not as one
// jump.
class TouchRoutingTest : public testing::PaintLayoutTest {
protected:
    void SetUp() override {
        // The base class comes first, because the layout it prepares is read by the next two
        // lines.
        PaintLayoutTest::SetUp();
        zoom = layout.zoomAndPanController;
        SelectColor(kRed);
    }
    void OpenBox() { Open(NewDrawing("box", kArtSize)); }

    engine::TouchInput& input() { return engine::TouchInput::Main(); }
    engine::Camera& camera() { return *layout.camera; }
    Vector2 CameraXY() {
        const auto p = camera().transform().Position();
        return {p.x, p.y};
    }
    // Worked out anew at each call, because a zoom or a pan moves the same pixel to another place
    // on the screen. A point kept from before a gesture would miss.
    Vector2 Inside() const { return app::ScreenPointOfTexturePixel(*paint, kInside, kInside); }
    size_t Strokes() const { return paint->strokesToUndo()->size(); }

    void Tap(Vector2 at) { TapScreen(at, 3); }
    // One finger down at `from`, moved in `steps` equal movements by `by`, then lifted.
    void Drag(Vector2 from, Vector2 by, int steps = 5) {
        input().PressFinger(0, from);
        Step();
        for (int i = 1; i <= steps; ++i) {
            // Measured from the start point and not from the last position, so rounding does not
            // add up. A drag by {-60, -40} in five steps goes to {-12, -8}, {-24, -16} and on to
            // the full distance. The cast keeps i / steps from being an integer division.
            input().MoveFinger(0, from + by * (float(i) / steps));
            Step();
        }
        // Lifted where the last movement ended, so the lift itself adds no distance.
        input().ReleaseFinger(0, from + by);
        Step();
    }
    // Both fingers down `startGap` apart about `centre`, then moved apart (or together) to `endGap`.
    void Pinch(Vector2 centre, float startGap, float endGap, int steps = 5) {
        const Vector2 side{1, 0};
        input().PressFinger(0, centre - side * (startGap / 2));
        input().PressFinger(1, centre + side * (startGap / 2));
        Step();
        for (int i = 1; i <= steps; ++i) {
            // A pinch from 100 to 200 in five steps has gaps of 120, 140, 160, 180 and 200. The
            // fingers take half each, so their midpoint stays on the centre and the gesture has no
            // pan in it.
            const float gap = startGap + (endGap - startGap) * (float(i) / steps);
            input().MoveFinger(0, centre - side * (gap / 2));
            input().MoveFinger(1, centre + side * (gap / 2));
            Step();
        }
        // Both lifts come before the one Step, so no frame is left with a single finger down that
        // could pass for a drag.
        input().ReleaseFinger(1, centre + side * (endGap / 2));
        input().ReleaseFinger(0, centre - side * (endGap / 2));
        Step();
    }
    // Lets animations finish and the gesture's wait run out.
    void Settle() { Step(kFramesPastTheWait); }
    Vector2 ScreenCentre() const { return {float(engine::Screen::width()) / 2, float(engine::Screen::height()) / 2}; }

    engine::Ref<ZoomAndPanController> zoom;
};

TEST_F(TouchRoutingTest, ATapFillsTheRegionUnderTheFinger) {
    OpenBox();
    Tap(Inside());
    // The fill may take several frames to reach the colour layer, so frames are stepped until the
    // pixel changes.
    ASSERT_TRUE(StepUntil([&] { return Layer(kInside, kInside) == kRed; }));
    EXPECT_EQ(Strokes(), 1u);
    EXPECT_EQ(Layer(4, 4), kWhite) << "the region beyond the line keeps its colour";
}

TEST_F(TouchRoutingTest, AOneFingerDragPansAndNeverPaints) {
    OpenBox();
    Pinch(ScreenCentre(), 100, 200);  // zoomed in, so there is room to pan
    Settle();
    const Vector2 before = CameraXY();
    // Left and down on the screen. The drawing goes with the finger, so both camera coordinates
    // have to grow.
    Drag(Inside(), {-60, -40});
    Settle();
    const Vector2 after = CameraXY();
    EXPECT_GT(after.x, before.x) << "the drawing follows the finger left, so the camera goes right";
    EXPECT_GT(after.y, before.y);
    EXPECT_EQ(Strokes(), 0u);
    EXPECT_EQ(Layer(kInside, kInside), kWhite);
    EXPECT_FALSE(zoom->IsZoomingOrPanning());
}

TEST_F(TouchRoutingTest, WithABrushThatTakesPointsAOneFingerDragPaintsInsteadOfPanning) {
    OpenBox();
    Pinch(ScreenCentre(), 100, 200);  // zoomed in, so a pan would move the camera
    Settle();
    layout.brushFactory->SelectBrush("Brush");
    // The preferred colour is read from the selected brush's asset, so red is picked again after
    // the brush changes.
    SelectColor(kRed);
    const Vector2 before = CameraXY();
    const int y = kInside, x0 = kInside - 30, x1 = kInside + 30;
    const Vector2 from = app::ScreenPointOfTexturePixel(*paint, x0, y);
    // Runs from x 226 to 286 in steps of 12 drawing pixels, so the finger is reported at 250 and
    // 262 but not at 256. The middle check below therefore looks between two reported points.
    Drag(from, app::ScreenPointOfTexturePixel(*paint, x1, y) - from);
    Settle();
    EXPECT_EQ(CameraXY(), before);
    EXPECT_EQ(Strokes(), 1u);
    for (int x : {x0, kInside, x1}) EXPECT_EQ(Layer(x, y), kRed) << "the stroke runs where the finger went, at " << x;
    // Twenty pixels off the path is still blank, which tells a stroke from a fill of the whole
    // box.
    EXPECT_EQ(Layer(kInside, y + 20), kWhite);

    // A drag that starts on a line makes no stroke: it pans.
    const Vector2 onLine = app::ScreenPointOfTexturePixel(*paint, kArtSize / 4, kInside);
    Drag(onLine, {-60, -40});
    Settle();
    // The first drag left the camera exactly at `before`, so any difference here comes from the
    // second one.
    EXPECT_NE(CameraXY(), before);
    EXPECT_EQ(Strokes(), 1u);
}

TEST_F(TouchRoutingTest, ASecondFingerEndsAFreeHandStrokeAndZooms) {
    OpenBox();
    layout.brushFactory->SelectBrush("Brush");
    SelectColor(kRed);
    // Taken before any gesture, while the camera still has its fitted size, for comparison after
    // the zoom.
    const float fitted = camera().orthographicSize;
    const int y = kInside, x0 = kInside - 30, x1 = kInside + 30;
    const Vector2 from = app::ScreenPointOfTexturePixel(*paint, x0, y),
                  to = app::ScreenPointOfTexturePixel(*paint, x1, y);
    input().PressFinger(0, from);
    Step();
    input().MoveFinger(0, to);
    Step();
    // Without a stroke in progress at this point, the check after the second finger lands would
    // pass for nothing.
    ASSERT_TRUE(paint->currentStrokeCommand());
    input().PressFinger(1, to + Vector2{0, 100});
    Step();
    EXPECT_FALSE(paint->currentStrokeCommand()) << "the stroke ended when the second finger came";
    EXPECT_EQ(Layer(kInside, y), kRed) << "and kept what it painted";
    // The fingers move apart: a zoom, not more of the stroke.
    for (int i = 1; i <= 5; ++i) {
        // The fingers go 20 down and 20 up a step, so the gap grows from 100 by 40 at a time to
        // 300.
        input().MoveFinger(0, to - Vector2{0, 20.f * i});
        input().MoveFinger(1, to + Vector2{0, 100 + 20.f * i});
        Step();
    }
    input().ReleaseFinger(1, to + Vector2{0, 200});
    input().ReleaseFinger(0, to - Vector2{0, 100});
    Settle();
    // A smaller orthographicSize shows less of the world, which means zoomed in.
    EXPECT_LT(camera().orthographicSize, fitted);
    EXPECT_EQ(Strokes(), 1u);
    EXPECT_EQ(Layer(x1, y - 20), kWhite) << "the first finger's zoom movements painted nothing";
}

TEST_F(TouchRoutingTest, ATapWithinTheWaitAfterAGestureMakesNoStroke) {
    OpenBox();
    // Three ways to make the controller busy, run one after the other on the same drawing. The
    // closures call Inside() when they run, so they aim by the camera as it is then.
    const std::vector<std::pair<const char*, std::function<void()>>> gestures = {
        {"pan",
         [&] {
             // At the fitted zoom-out the camera has no room to move sideways, yet the drag still
             // has to count as a gesture.
             Drag(Inside(), {20, 10});
         }},
        {"pinch", [&] { Pinch(ScreenCentre(), 200, 150); }},
        {"wheel",
         [&] {
             input().ScrollWheel(ScreenCentre(), -2);
             Step(2);
         }},
    };
    for (const auto& [name, gesture] : gestures) {
        gesture();
        // Shows that the tap below really falls inside the wait. If the controller were idle
        // already, the tap would be an ordinary one.
        ASSERT_TRUE(zoom->IsZoomingOrPanning()) << name;
        Tap(Inside());
        // There is no change to wait for, so a fixed number of frames gives an unwanted fill time
        // to appear.
        Step(10);
        EXPECT_EQ(Strokes(), 0u) << name;
        EXPECT_EQ(Layer(kInside, kInside), kWhite) << name;
        // Ends the wait, so the next gesture starts from an idle controller and its busy check is
        // not met by the one before.
        Settle();
    }
    Tap(Inside());
    EXPECT_TRUE(StepUntil([&] { return Layer(kInside, kInside) == kRed; })) << "once the wait is over a tap fills";
}

TEST_F(TouchRoutingTest, PinchingStopsAtTheLimitsAndTheFittedZoomOut) {
    OpenBox();
    const float fitted = zoom->maxZoomOut;
    // The drawing has 100 pixels to a world unit: 512 / 100 / 2 = 2.56 units. orthographicSize is
    // half the height seen, so times the aspect it is half the width and can be compared with
    // this.
    const float halfWidth = kArtSize / 100.f / 2;
    const float aspect = float(engine::Screen::width()) / float(engine::Screen::height());
    EXPECT_NEAR(camera().orthographicSize * aspect, halfWidth, 0.1f) << "the drawing's width spans the screen";
    EXPECT_FLOAT_EQ(camera().orthographicSize, fitted);
    // The two limits must lie well apart, or a camera that never moved could meet both checks
    // below.
    ASSERT_GT(fitted, zoom->minZoomIn + 1);

    // The gap grows ninefold, meant to overshoot the limit so that the camera has to be stopped by
    // it. The next pinch does the same the other way.
    Pinch(ScreenCentre(), 50, 450);
    Settle();
    EXPECT_FLOAT_EQ(camera().orthographicSize, zoom->minZoomIn);
    Pinch(ScreenCentre(), 450, 20);
    Settle();
    EXPECT_FLOAT_EQ(camera().orthographicSize, fitted);
    for (int i = 0; i < 5; ++i) {
        input().ScrollWheel(ScreenCentre(), -10);
        Step(2);
    }
    Settle();
    EXPECT_FLOAT_EQ(camera().orthographicSize, fitted) << "the wheel zooms out no further either";
}

TEST_F(TouchRoutingTest, AtFullZoomOutADragLeavesTheCameraCentred) {
    OpenBox();
    Drag(Inside(), {120, 30});
    Drag(Inside(), {-200, -50});
    Settle();
    // The width of the drawing spans the screen at this zoom, so there is nothing to pan to
    // sideways. The drags differ in length and direction, so they could not cancel out.
    EXPECT_NEAR(camera().transform().Position().x, 0.f, 1e-4f);
}

TEST_F(TouchRoutingTest, TwoFingersPanOnlyWhenTheyMoveTogether) {
    OpenBox();
    Pinch(ScreenCentre(), 100, 200);
    Settle();
    zoom->zoomEnabled = false;  // from here on only pans move the camera
    const Vector2 a = ScreenCentre() - Vector2{100, 0}, b = ScreenCentre() + Vector2{100, 0};
    // The moves are distances per step, taken four times: {15, 5} carries a finger {60, 20} in
    // all. It ends with Settle, so the next call begins with the controller idle.
    const auto twoFingerMove = [&](Vector2 moveA, Vector2 moveB) {
        input().PressFinger(0, a);
        input().PressFinger(1, b);
        Step();
        for (int i = 1; i <= 4; ++i) {
            input().MoveFinger(0, a + moveA * float(i));
            input().MoveFinger(1, b + moveB * float(i));
            Step();
        }
        input().ReleaseFinger(1, b + moveB * 4.f);
        input().ReleaseFinger(0, a + moveA * 4.f);
        Settle();
    };

    const Vector2 start = CameraXY();
    // Equal and opposite movements keep the midpoint still. With zooming off, nothing may move the
    // camera.
    twoFingerMove({-15, 0}, {15, 0});
    EXPECT_NEAR(CameraXY().x, start.x, 1e-4f) << "apart";
    EXPECT_NEAR(CameraXY().y, start.y, 1e-4f) << "apart";

    // The directions are nearly but not exactly equal, as with real fingers. `start` still serves
    // as the reference because the first move left the camera there.
    twoFingerMove({15, 5}, {15, 4});
    EXPECT_LT(CameraXY().x, start.x - 0.01f) << "together: the drawing follows the fingers right";
    EXPECT_EQ(Strokes(), 0u);
}

TEST_F(TouchRoutingTest, LiftingTheSecondFingerKeepsPanningBusyUntilTheFirstLifts) {
    OpenBox();
    const Vector2 a = ScreenCentre() - Vector2{80, 0}, b = ScreenCentre() + Vector2{80, 0};
    input().PressFinger(0, a);
    input().PressFinger(1, b);
    Step();
    input().MoveFinger(0, a + Vector2{10, 10});
    input().MoveFinger(1, b + Vector2{10, 10});
    Step();
    ASSERT_TRUE(zoom->IsZoomingOrPanning());
    input().ReleaseFinger(1, b + Vector2{10, 10});
    // Longer than the wait after a gesture, so a controller still busy afterwards is held by the
    // finger and not by the timer.
    Settle();
    EXPECT_TRUE(zoom->IsZoomingOrPanning()) << "the first finger is still down";
    EXPECT_EQ(zoom->lastFingersDelta(), 0.f) << "the zoom forgot its distance reference";

    input().ReleaseFinger(0, a + Vector2{10, 10});
    // One frame only, well short of the wait, which starts with this last lift.
    Step();
    EXPECT_TRUE(zoom->IsZoomingOrPanning()) << "the wait after the gesture";
    Settle();
    EXPECT_FALSE(zoom->IsZoomingOrPanning());
    EXPECT_EQ(Strokes(), 0u) << "lifting the first finger after a gesture does not paint";
}

TEST_F(TouchRoutingTest, ATouchThatStartsOnTheInterfaceNeverActsOnTheDrawing) {
    OpenBox();
    auto canvas = engine::GameObject::Create<engine::RectTransform>("Canvas");
    canvas->layer = engine::GameObject::kUILayer;
    canvas->AddComponent<engine::Canvas>();
    auto button = engine::GameObject::Create<engine::RectTransform>("Button", &canvas->transform());
    button->layer = engine::GameObject::kUILayer;
    auto& rect = static_cast<engine::RectTransform&>(button->transform());
    // Anchors and pivot at zero put the 300 by 300 button in the bottom left corner of the canvas.
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0, 0});
    rect.SetSizeDelta({300, 300});
    button->AddComponent<engine::RaycastTarget>();
    const auto corners = rect.GetWorldCorners();
    // Corners 0 and 2 are opposite, so their mean is the middle of the button. It is used as a
    // screen point as it stands.
    const Vector2 onButton{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    const Vector2 start = CameraXY();

    // Starts on the button and ends inside the box, so a touch judged by where it is now, and not
    // by where it began, would act on the drawing.
    Drag(onButton, Inside() - onButton);
    Settle();
    EXPECT_EQ(Strokes(), 0u);
    EXPECT_EQ(Layer(kInside, kInside), kWhite);
    EXPECT_NEAR(CameraXY().x, start.x, 1e-4f) << "nor did it pan";
    EXPECT_NEAR(CameraXY().y, start.y, 1e-4f);

    Tap(Inside());
    EXPECT_TRUE(StepUntil([&] { return Layer(kInside, kInside) == kRed; })) << "the next touch starts afresh";
}

TEST_F(TouchRoutingTest, TouchesWhileNoDrawingIsOpenDoNothing) {
    // Shared by both halves of the test: before a drawing is opened, and after one was painted and
    // left.
    const auto touchEverything = [&] {
        Tap(ScreenCentre());
        Drag(ScreenCentre(), {50, 50});
        Pinch(ScreenCentre(), 100, 300);
        Settle();
    };
    const Vector2 start = CameraXY();
    const float size = camera().orthographicSize;
    touchEverything();
    EXPECT_FALSE(paint->currentStrokeCommand());
    EXPECT_FALSE(zoom->IsZoomingOrPanning());
    EXPECT_EQ(CameraXY().x, start.x);
    EXPECT_EQ(camera().orthographicSize, size);

    OpenBox();
    // Gives the undo list a stroke, so finding it empty at the end shows that leaving the drawing
    // cleared it and that the later touches added none.
    Tap(Inside());
    ASSERT_TRUE(StepUntil([&] { return Layer(kInside, kInside) == kRed; }));
    Await(paint->FinishDrawingAsync());
    touchEverything();
    EXPECT_FALSE(paint->currentStrokeCommand()) << "after leaving a drawing";
    EXPECT_TRUE(paint->strokesToUndo()->empty());
}

TEST_F(TouchRoutingTest, NumberKeysPickTheCatalogueColoursAndTapsPaintWithThem) {
    OpenBox();
    const auto colors = layout.brushFactory->SelectedBrush()->brushAsset->GetAllColors();
    // colors[2] is read below, so a shorter catalogue has to stop the test here.
    ASSERT_GE(colors.size(), 3u);
    // Keys count from 1 and the catalogue from 0, so key 3 picks colors[2].
    input().PressShortcut(engine::TouchInput::NumberKey(3));
    Step();
    Tap(Inside());
    EXPECT_TRUE(StepUntil([&] { return Layer(kInside, kInside) == colors[2]->color; }));
    input().PressShortcut(engine::TouchInput::NumberKey(9));
    Step();
    // With five colours, say, key 9 has no entry and the choice stays on colors[2] from the key
    // before. With nine or more it is colors[8].
    const auto expected = colors.size() >= 9 ? colors[8] : colors[2];
    EXPECT_EQ(layout.brushFactory->SelectedBrush()->brushAsset->PrefferedStrokeColor(), expected)
        << "a number beyond the catalogue keeps the colour";
}

TEST_F(TouchRoutingTest, KeyboardShortcutsUndoAndRedo) {
    OpenBox();
    Tap(Inside());
    ASSERT_TRUE(StepUntil([&] { return Layer(kInside, kInside) == kRed; }));
    input().PressShortcut(engine::Shortcut::Undo);
    // StepUntil runs the frames in which the shortcut is taken up, so no Step is needed after the
    // key.
    EXPECT_TRUE(StepUntil([&] { return Layer(kInside, kInside) == kWhite; }));
    // The undone stroke moves to the redo list. The redo below must take it out again and bring
    // the undo list back to one.
    EXPECT_EQ(paint->strokesToRedo()->size(), 1u);
    input().PressShortcut(engine::Shortcut::Redo);
    EXPECT_TRUE(StepUntil([&] { return Layer(kInside, kInside) == kRed; }));
    EXPECT_EQ(Strokes(), 1u);
    EXPECT_TRUE(paint->strokesToRedo()->empty());
}

}  // namespace
}  // namespace tessery
