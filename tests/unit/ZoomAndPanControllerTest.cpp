/*
 * Drives the zoom and pan controller with synthetic finger positions and movements, then checks
 * the camera it steers. The fixture builds a camera, a drawing and a controller; a test opens the
 * drawing, which fits the view and sets maxZoomOut, and then sends gestures. Gestures start
 * tweens, so sizes and positions are read after Settle has let them run out. On the default 1080 x
 * 1920 screen the aspect is 0.5625, so the 10.24-unit drawing fits at size 5.12 / 0.5625, about
 * 9.10. Later expectations are worked out from that fit.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/Texture2D.h"
#include "engine/tween/Tweens.h"
#include "tessery/ui/ZoomAndPanController.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using tessery::ZoomAndPanController;

namespace {

// A camera at the origin looking at a 1024-pixel drawing (10.24 units wide) on a portrait screen.
class ZoomAndPanControllerTest : public tessery::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetResolution(1080, 1920);
        auto cameraObject = GameObject::Create("Main Camera");
        cameraObject->transform().SetPosition({0, 0, -10});
        camera = cameraObject->AddComponent<Camera>();
        // Deliberately not the fitted size, so the fit has something to change.
        camera->orthographicSize = 5;
        drawing = MakeDrawing(1024);
        controller = GameObject::Create("ZoomAndPan")->AddComponent<ZoomAndPanController>();
        controller->targetCamera = camera;
    }
    Ref<SpriteRenderer> MakeDrawing(int side) {
        auto renderer = GameObject::Create("Drawing")->AddComponent<SpriteRenderer>();
        renderer->sprite = Sprite::Create(Texture2D::Create(side, side));
        return renderer;
    }
    // Opens the drawing and lets the fit settle.
    void Open(const Ref<SpriteRenderer>& content) {
        auto task = controller->InitializeAsync(content);
        ASSERT_TRUE(StepUntil([&] { return task.IsDone(); }, 2000));
        // Result is called so that an exception held by the task surfaces here instead of passing
        // unnoticed.
        task.Result();
    }
    // The casts come before the division, since whole-number division of 1080 by 1920 would give
    // 0.
    float aspect() const { return float(Screen::width()) / float(Screen::height()); }
    float size() const { return camera->orthographicSize; }
    Vector3 cameraPos() const { return camera->transform().Position(); }
    // Lets every running animation finish.
    void Settle() {
        ASSERT_TRUE(StepUntil([] { return Tweens::ActiveCount() == 0; }));
    }
    // A pinch whose finger distance changes by `change` pixels about `centre`.
    void Pinch(Vector2 centre, float change) {
        // Ending the earlier gesture drops its finger distance. The first call below then only
        // sets a new reference of 200 pixels, and the second supplies 200 + change. A change of 20
        // gives 220 and zooms in by 4, that is 0.2 units a pixel. The change must stay above -200
        // or the fingers would cross.
        controller->EndProcessing(false, false);
        const Vector2 half{100, 0};
        controller->ProccessZoom(centre - half, centre + half);
        const Vector2 apart{100 + change / 2, 0};
        controller->ProccessZoom(centre - apart, centre + apart);
    }

    Ref<Camera> camera;
    Ref<SpriteRenderer> drawing;
    Ref<ZoomAndPanController> controller;
};

TEST_F(ZoomAndPanControllerTest, FitIsReachedAtOnceOnEveryScreen) {
    struct Case {
        int width, height;
    };
    // Portrait phone, square, and screens more than twice as wide as high.
    const Case cases[] = {{1080, 1920}, {1000, 1000}, {3000, 1000}, {4000, 1000}};
    for (const auto& c : cases) {
        Screen::SetResolution(c.width, c.height);
        // Puts back the starting size, so each case has to do its own fitting and not inherit the
        // previous one's.
        camera->orthographicSize = 5;
        const float fitted = 5.12f / aspect();
        auto task = controller->InitializeAsync(drawing);
        // No frame has been stepped yet: the fit must be complete when the call returns.
        ASSERT_TRUE(task.IsDone()) << c.width;
        EXPECT_NEAR(size(), fitted, 1e-4f) << c.width;
        EXPECT_EQ(controller->maxZoomOut, size());
        // The view's edges meet the drawing's.
        EXPECT_NEAR(size() * aspect(), 5.12f, 1e-3f) << c.width;
    }
}

TEST_F(ZoomAndPanControllerTest, OpeningPutsTheCameraHomeAndRefitsFromTheCurrentSize) {
    Open(drawing);
    Pinch({540, 960}, 20);  // zoom in by 4
    controller->ProccessOneFingerPan({-100, -100});
    Settle();
    // Guards the test's premise. The size should be about 9.10 - 4 = 5.10, and the camera off its
    // home position, or the checks after reopening would prove nothing.
    ASSERT_LT(size(), controller->maxZoomOut - 3);
    ASSERT_NE(cameraPos(), (Vector3{0, 0, -10}));
    const float zoomedIn = size();

    auto task = controller->InitializeAsync(MakeDrawing(2048));
    EXPECT_EQ(cameraPos(), (Vector3{0, 0, -10}));
    EXPECT_FALSE(controller->IsZoomingOrPanning());
    ASSERT_TRUE(task.IsDone());
    // Twice the pixels means twice the width: 10.24 / 0.5625 is about 18.20.
    EXPECT_NEAR(size(), 10.24f / aspect(), 1e-4f);
    EXPECT_NEAR(controller->maxZoomOut, 10.24f / aspect(), 1e-4f);
    EXPECT_GT(size(), zoomedIn);
}

TEST_F(ZoomAndPanControllerTest, PinchStopsAtMinZoomInAndAtTheFittedMaxZoomOut) {
    Open(drawing);
    const float fitted = controller->maxZoomOut;
    // At 0.2 units a pixel this asks for 400 units, far more than the 9.10 available, so the lower
    // limit must hold.
    Pinch({540, 960}, 2000);
    Settle();
    EXPECT_EQ(size(), controller->minZoomIn);
    Pinch({540, 960}, -150);
    Settle();
    EXPECT_EQ(size(), fitted);
    // Repeated at the limit, to show that the clamp doesn't drift.
    Pinch({540, 960}, -150);
    Settle();
    EXPECT_EQ(size(), fitted);
}

TEST_F(ZoomAndPanControllerTest, ZoomKeepsThePointUnderTheFingersInPlace) {
    Open(drawing);
    const Vector2 centre{800, 1400};
    // The point lies 260 pixels across and 440 up from the screen's centre. Reducing the size by 2
    // without moving the camera would shift it by about 0.54 and 0.92 units, so the camera has to
    // make up the difference.
    const Vector3 before = camera->ScreenToWorldPoint({centre.x, centre.y, 0});
    Pinch(centre, 10);
    Settle();
    const Vector3 after = camera->ScreenToWorldPoint({centre.x, centre.y, 0});
    EXPECT_NEAR(size(), controller->maxZoomOut - 2, 1e-3f);
    EXPECT_NEAR(after.x, before.x, 1e-3f);
    EXPECT_NEAR(after.y, before.y, 1e-3f);
}

TEST_F(ZoomAndPanControllerTest, AtFullZoomOutADragHoldsTheCameraOnItsAxis) {
    Open(drawing);
    // Several drags, since a leak past the limit would add up. At full zoom-out the sideways room
    // is zero, and the height is set by PanYOffset and not by the drag.
    for (int i = 0; i < 5; ++i) controller->ProccessOneFingerPan({-300, 120});
    Settle();
    EXPECT_EQ(cameraPos().x, 0);
    EXPECT_FLOAT_EQ(cameraPos().y, controller->PanYOffset * aspect());
    EXPECT_EQ(cameraPos().z, -10);
}

TEST_F(ZoomAndPanControllerTest, ZoomedInTheDrawingFollowsTheFingerWithinTheLimits) {
    Open(drawing);
    Pinch({540, 960}, 20);
    Settle();
    // The sideways room is half the drawing's width less half the view's: with the size 4 below
    // the fit, 4 * 0.5625 = 2.25 units.
    const float limit = (controller->maxZoomOut - size()) * aspect();
    camera->transform().SetPosition({0, 0, -10});
    // World units per pixel of finger movement. It grows with the size, so the drawing keeps pace
    // with the finger at different zooms.
    const float k = controller->panSpeed * size() / 1920.f;
    controller->ProccessOneFingerPan({-100, 0});  // finger to the left: the camera goes right
    Settle();
    EXPECT_NEAR(cameraPos().x, 100 * k, 1e-5f);
    controller->ProccessOneFingerPan({-1e6f, 0});
    Settle();
    EXPECT_NEAR(cameraPos().x, limit, 1e-4f);
}

TEST_F(ZoomAndPanControllerTest, TwoFingersPanOnlyWhenTheyMoveAlike) {
    Open(drawing);
    Pinch({540, 960}, 20);
    Settle();
    // Clears the state left by the pinch at once, so that the flag read in the loop reflects the
    // two-finger call alone.
    controller->EndProcessing(true, false);
    struct Case {
        float degreesBetween;
        bool pans;
    };
    // The cut-off lies somewhere above 20 degrees and no higher than 30.
    const Case cases[] = {{0, true}, {20, true}, {30, false}, {90, false}, {180, false}};
    for (const auto& c : cases) {
        // Starting each case at x = 0 makes any sideways movement proof of a pan.
        camera->transform().SetPosition({0, 1, -10});
        const float r = c.degreesBetween * Mathf::Deg2Rad;
        // Both movements are 50 pixels long and differ only in direction: at 0 degrees the second
        // equals the first, at 180 it points the opposite way.
        controller->ProccessTwoFingersPan({-50, 0}, Vector2{-std::cos(r), std::sin(r)} * 50);
        EXPECT_EQ(controller->IsZoomingOrPanning(), c.pans) << c.degreesBetween;
        Settle();
        EXPECT_EQ(cameraPos().x != 0, c.pans) << c.degreesBetween;
        controller->EndProcessing(true, false);
    }
    controller->ProccessTwoFingersPan({}, {});  // no movement: no direction to agree on
    EXPECT_FALSE(controller->IsZoomingOrPanning());
}

TEST_F(ZoomAndPanControllerTest, GestureCountsAsInProgressUntilTheWaitAfterItEnds) {
    Open(drawing);
    controller->ProccessOneFingerPan({0, 0});  // even a standing finger is a gesture
    EXPECT_TRUE(controller->IsZoomingOrPanning());
    // With false as its first argument the call leaves the gesture flag standing, however many
    // frames pass.
    controller->EndProcessing(false, true);  // only the zoom reference goes
    Step(60);
    EXPECT_TRUE(controller->IsZoomingOrPanning());

    // With both arguments true the flag falls after a delay: it still stands after 20 steps and
    // must be gone within the next 20.
    controller->EndProcessing(true, true);
    Step(20);
    EXPECT_TRUE(controller->IsZoomingOrPanning());
    ASSERT_TRUE(StepUntil([&] { return !controller->IsZoomingOrPanning(); }, 20));

    controller->ProccessOneFingerPan({1, 1});
    // With false as the second argument there is no delay, so the flag is read without stepping a
    // frame.
    controller->EndProcessing(true, false);
    EXPECT_FALSE(controller->IsZoomingOrPanning());
}

TEST_F(ZoomAndPanControllerTest, DisabledGesturesDoNothing) {
    Open(drawing);
    controller->panEnabled = false;
    controller->zoomEnabled = false;
    Pinch({540, 960}, 20);
    controller->ProccessOneFingerPan({100, 0});
    EXPECT_FALSE(controller->IsZoomingOrPanning());
    // No tween was started, so the camera won't move in later frames either.
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(ZoomAndPanControllerTest, WaitingEndSurvivesTheControllerBeingDestroyed) {
    Open(drawing);
    controller->ProccessOneFingerPan({1, 1});
    controller->EndProcessing(true, true);
    Destroy(controller->gameObject());
    // Drops the test's own reference too, so that it isn't what keeps the controller alive while
    // the delayed end is pending.
    controller.reset();
    Step(60);  // the wait ends with nothing left to clear
}

}  // namespace
