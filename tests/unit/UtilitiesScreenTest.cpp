// Positions between the screen, the world and a sprite's texture, and the tablet test.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/Texture2D.h"
#include "tessery/other/Utilities.h"
#include "tests/support/EngineTest.h"

namespace tessery {
namespace {

using engine::Vector2;
using engine::Vector3;

class UtilitiesScreenTest : public testing::EngineTest {
protected:
    // The screen is the default 540 x 960.
    // Orthographic size 5 at (3, 4, -10): the screen spans x 3 +- 2.8125, y 4 +- 5.
    engine::Ref<engine::Camera> MakeCamera() {
        // Nothing here sets the size, so 5 is what a new camera has. Half the width follows from
        // the screen's shape: 5 * 540 / 960 = 2.8125.
        auto object = engine::GameObject::Create("Main Camera");
        object->transform().SetPosition({3, 4, -10});
        return object->AddComponent<engine::Camera>();
    }
};

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(UtilitiesScreenTest, ScreenAndWorldPositions) {
    const auto camera = MakeCamera();
    // The middle of the screen is the camera's own position. With no depth given, this form
    // returns the camera's z, -10, while the form without a camera below returns 0.
    ExpectNear(Utilities::ToWorldPos(Vector2(270, 480), *camera), {3, 4, -10});
    // The lower right corner: 3 + 2.8125 = 5.8125 and 4 - 5 = -1, with the depth taken from the
    // last argument.
    ExpectNear(Utilities::ToWorldPos(Vector2(540, 0), *camera, 2.5f), {5.8125f, -1, 2.5f});
    ExpectNear(Utilities::ToWorldPos(Vector2(0, 960)), {0.1875f, 9, 0});
    // The upper right corner; the world z of 7 does not reach the result, whose z is 0.
    ExpectNear(Utilities::ToScreenPos({5.8125f, 9, 7}), {540, 960, 0});
}

TEST_F(UtilitiesScreenTest, WithoutACameraTheMainCameraFormsFail) {
    // This test makes no camera, and the calls have to report that with an exception.
    EXPECT_THROW(Utilities::ToWorldPos(Vector2(1, 1)), std::runtime_error);
    EXPECT_THROW(Utilities::ToScreenPos({1, 1, 0}), std::runtime_error);
}

TEST(UtilitiesScreen, DepthHelpers) {
    EXPECT_EQ(Utilities::SetZ({1, 2, 3}, -4), Vector3(1, 2, -4));
    // The z becomes -layer / 10 and the old z is dropped, so higher layers lie nearer to a camera
    // placed at negative z.
    EXPECT_EQ(Utilities::MakeOnLayer({1, 2, 3}, 5), Vector3(1, 2, -0.5f));
    EXPECT_EQ(Utilities::MakeOnLayer({1, 2, 3}, -3), Vector3(1, 2, 0.3f));
}

TEST_F(UtilitiesScreenTest, TabletsAreLargeAndNotElongated) {
    struct Case {
        int width, height;
        float dpi;
        bool tablet;
        float aspect, diagonal;
    };
    // The aspect is the longer side over the shorter one, cut to a whole number: 2340 / 1080 =
    // 2.17 counts as 2. The diagonal is in inches: 2048 x 1536 is 2560 pixels across, which is 10
    // at 256 dpi but only 6.4 at 400. A density of 0 has to give zeros instead of a division by
    // it.
    const Case cases[] = {
        {2048, 1536, 256, true, 1, 10},           // 10-inch tablet
        {1920, 1200, 100, true, 1, 22.6416f},     // aspect 1.6 counts as 1
        {1080, 2340, 422.5f, false, 2, 6.0999f},  // 6.1-inch phone
        {2340, 1080, 160, false, 2, 16.1075f},    // large but elongated
        {1536, 2048, 400, false, 1, 6.4f},        // square enough but small
        {2048, 1536, 0, false, 0, 0},             // density unknown
    };
    for (const Case& c : cases) {
        engine::Screen::SetResolution(c.width, c.height);
        engine::Screen::SetDpi(c.dpi);
        // Starting from -1 shows that both outputs are written, also when the answer is false.
        float aspect = -1, diagonal = -1;
        EXPECT_EQ(Utilities::IsTablet(aspect, diagonal), c.tablet) << c.width << "x" << c.height << " @" << c.dpi;
        EXPECT_EQ(aspect, c.aspect) << c.width << "x" << c.height;
        EXPECT_NEAR(diagonal, c.diagonal, 1e-3f) << c.width << "x" << c.height;
    }
    engine::Screen::OnResized(0, 960);
    float aspect = -1, diagonal = -1;
    EXPECT_FALSE(Utilities::IsTablet(aspect, diagonal));
}

TEST_F(UtilitiesScreenTest, WorldPositionsInTheSpritesTexture) {
    auto object = engine::GameObject::Create("Drawing");
    object->transform().SetPosition({1, 2, 0});
    object->transform().SetLocalScale({2, 2, 1});
    auto renderer = object->AddComponent<engine::SpriteRenderer>();
    // At 100 pixels per unit the texture is 2 x 1 units, and scale 2 makes it 4 x 2 in the world,
    // so one world unit is 50 pixels. The point (2, 2.5) is 1 and 0.5 away from the pivot, giving
    // 100 + 50 and 50 + 25.
    renderer->sprite = Utilities::CreateSprite(engine::Texture2D::Create(200, 100));

    struct Case {
        Vector3 world;
        Vector2 pixel;
    };
    const Case cases[] = {
        {{1, 2, 0}, {100, 50}},     // the pivot: the texture's centre
        {{2, 2.5f, 5}, {150, 75}},  // z does not matter
        {{-1, 1, 0}, {0, 0}},       // lower-left corner (scale 2)
        {{3, 3, 0}, {200, 100}},
    };
    for (const Case& c : cases) {
        const Vector2 pixel = Utilities::PixelSpaceCoord(*renderer, c.world);
        EXPECT_NEAR(pixel.x, c.pixel.x, 1e-3f);
        EXPECT_NEAR(pixel.y, c.pixel.y, 1e-3f);
        // The same position as a share of the whole texture, hence the pixel divided by 200 and
        // 100.
        const Vector2 uv = Utilities::TextureSpaceUV(*renderer, c.world);
        EXPECT_NEAR(uv.x, c.pixel.x / 200, 1e-5f);
        EXPECT_NEAR(uv.y, c.pixel.y / 100, 1e-5f);
    }

    // A sprite of part of a texture with its pivot at the rectangle's corner.
    renderer->sprite =
        engine::Sprite::Create(engine::Texture2D::Create(200, 100), engine::Rect(10, 20, 50, 40), {0, 0});
    object->transform().SetLocalScale({1, 1, 1});
    // Turned by 90 degrees, a step of 0.5 up in the world is 0.5 to the right in the sprite. That
    // is 50 pixels, and the rectangle's corner (10, 20) is added: (60, 20).
    object->transform().SetLocalAngle(90);
    const Vector2 pixel = Utilities::PixelSpaceCoord(*renderer, {1, 2.5f, 0});  // local (0.5, 0)
    EXPECT_NEAR(pixel.x, 60, 1e-3f);
    EXPECT_NEAR(pixel.y, 20, 1e-3f);

    // Without a sprite there is no texture to map into, which must be reported as a bad argument.
    renderer->sprite = nullptr;
    EXPECT_THROW(Utilities::PixelSpaceCoord(*renderer, {0, 0, 0}), std::invalid_argument);
}

}  // namespace
}  // namespace tessery
