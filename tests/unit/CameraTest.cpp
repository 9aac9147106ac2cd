// Screen and world conversions of the orthographic camera, and which camera is main.
#include <gmock/gmock.h>

#include "engine/core/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture2D.h"
#include "tests/support/EngineTest.h"

namespace tessery::testing {
namespace {

using namespace engine;

class CameraTest : public EngineTest {
protected:
    // The default camera stands at z = -10, so a point given 10 units deep lies on the plane z =
    // 0.
    Ref<Camera> MakeCamera(const std::string& name, Vector3 position = {0, 0, -10}) {
        auto go = GameObject::Create(name);
        go->transform().SetPosition(position);
        return go->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, ScreenCentreAndCornersMapToTheVisibleArea) {
    Screen::SetResolution(540, 960);
    auto cam = MakeCamera("Main", {2, 3, -10});
    cam->orthographicSize = 8;  // 16 units tall, 9 wide on a 540 x 960 screen
    const struct {
        // Half the view is 4.5 by 8 units around (2, 3): the corners are (2 - 4.5, 3 - 8) = (-2.5,
        // -5) and (6.5, 11). Screen z is the distance from the camera, so -10 + 10 gives world z
        // 0.
        Vector3 screen, world;
    } cases[] = {{{270, 480, 10}, {2, 3, 0}}, {{0, 0, 10}, {-2.5f, -5, 0}}, {{540, 960, 10}, {6.5f, 11, 0}}};
    for (const auto& c : cases) {
        const Vector3 w = cam->ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4);
        EXPECT_NEAR(w.y, c.world.y, 1e-4);
        EXPECT_NEAR(w.z, c.world.z, 1e-4);
    }
}

TEST_F(CameraTest, ScreenToWorldAndBackRoundTrip) {
    Screen::SetResolution(800, 600);
    auto cam = MakeCamera("Main", {-1.5f, 4, -10});
    cam->orthographicSize = 3.3f;
    // With the camera both moved and turned, a conversion that leaves out either one, or undoes
    // them in the wrong order, does not come back to the same point.
    cam->transform().SetLocalAngle(30);
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{123.5f, 456.25f, 10}, Vector3{799, 1, 3}}) {
        const Vector3 back = cam->WorldToScreenPoint(cam->ScreenToWorldPoint(p));
        // 600 pixels cover 6.6 units, about 91 pixels a unit, so small errors in world space grow
        // on the way back; x and y get a wider tolerance than z.
        EXPECT_NEAR(back.x, p.x, 1e-2);
        EXPECT_NEAR(back.y, p.y, 1e-2);
        EXPECT_NEAR(back.z, p.z, 1e-4);
    }
    cam->targetTexture = RenderTexture::Create(100, 50);  // converts in the target's pixels
    EXPECT_EQ(cam->pixelWidth(), 100);
    // The camera's own position lands in the middle of the picture whatever its angle: (50, 25) in
    // the 100 x 50 target, not (400, 300) of the screen.
    const Vector3 centre = cam->WorldToScreenPoint(cam->transform().Position());
    EXPECT_NEAR(centre.x, 50, 1e-3);
    EXPECT_NEAR(centre.y, 25, 1e-3);
}

TEST_F(CameraTest, MainIsTheFirstMarkedEnabledCameraElseTheFirst) {
    EXPECT_EQ(Camera::main(), nullptr);
    auto a = MakeCamera("A");
    auto b = MakeCamera("B");
    EXPECT_EQ(Camera::main(), a);
    b->isMain = true;
    EXPECT_EQ(Camera::main(), b);
    // A disabled camera is passed over although it is still marked, so the choice falls back to
    // the unmarked `a`.
    b->SetEnabled(false);
    EXPECT_EQ(Camera::main(), a);
    // An inactive object takes its camera out as well; `b` is still disabled, so no camera is
    // left.
    a->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, SpriteBoundsFollowPivotAndPixelsPerUnit) {
    auto texture = Texture2D::Create(1024, 768);
    auto whole = Sprite::Create(texture);
    // 1024 pixels across 10.24 units is 100 pixels per unit, and the pivot defaults to the middle,
    // hence the corner at minus half the size.
    EXPECT_EQ(whole->bounds(), Rect(-5.12f, -3.84f, 10.24f, 7.68f));
    EXPECT_EQ(whole->pivotInPixels(), Vector2(512, 384));
    auto corner = Sprite::Create(texture, Rect(0, 0, 200, 100), {0, 1}, 50);
    // 200 x 100 pixels at 50 per unit are 4 x 2 units. The pivot (0, 1) is the top left corner, so
    // the sprite reaches from y = -2 up to 0.
    EXPECT_EQ(corner->bounds(), Rect(0, -2, 4, 2));
    EXPECT_EQ(Sprite::Create(nullptr), nullptr);
}

}  // namespace
}  // namespace tessery::testing
