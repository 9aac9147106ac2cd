// The container fill tool on a scene of its own: a camera, a quad showing a line art, and presses
// through the input system.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ScreenCapture.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/Texture2D.h"
#include "engine/input/TouchInput.h"
#include "tessery/fill_tool/OptimizedFill.h"
#include "tests/support/GpuTest.h"

namespace tessery {
namespace {

using engine::Color32;
using engine::Vector2;
using engine::Vector3;

const Color32 kWhite{255, 255, 255, 255};
const Color32 kRed{255, 0, 0, 255};
constexpr int kSize = 64;

class OptimizedFillSceneTest : public testing::GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        auto cameraObject = engine::GameObject::Create("camera");
        cameraObject->transform().SetLocalPosition({0, 0, -10});
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->isMain = true;
        camera->orthographicSize = 3;

        // Paper split by a grey line down the middle and one across the left half.
        art = engine::Texture2D::Create(kSize, kSize);
        std::vector<Color32> pixels(kSize * kSize, kWhite);
        for (int i = 0; i < kSize; ++i) {
            pixels[i * kSize + kSize / 2] = {90, 90, 90, 255};
            if (i < kSize / 2) pixels[(kSize / 2) * kSize + i] = {90, 90, 90, 255};
        }
        art->SetPixels32(pixels);
        art->Apply();

        auto quadObject = engine::GameObject::Create("page");
        quadObject->transform().SetLocalScale({4, 4, 1});
        quad = quadObject->AddComponent<engine::SpriteRenderer>();
        fill = quadObject->AddComponent<OptimizedFill>();
        fill->textureToFill = art;
        fill->quad = quad;
        Step();
    }
    void TearDown() override {
        engine::Destroy(art);
        GpuTest::TearDown();
    }
    // A press and lift at the world point, as a mouse click gives them.
    void Click(Vector2 world) {
        const Vector3 s = camera->WorldToScreenPoint({world.x, world.y, 0});
        engine::TouchInput::Main().PressFinger(0, {s.x, s.y});
        engine::TouchInput::Main().ReleaseFinger(0, {s.x, s.y});
        Step();
    }
    Color32 Layer(int x, int y) const { return fill->FillContainer->getPixelColor(x, y); }

    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::Texture2D> art;
    engine::Ref<engine::SpriteRenderer> quad;
    engine::Ref<OptimizedFill> fill;
};

TEST_F(OptimizedFillSceneTest, APressFillsTheRegionUnderThePointerAndTheQuadShowsTheColours) {
    ASSERT_TRUE(fill->imageContainer);
    EXPECT_EQ(quad->sprite->texture(), fill->imageContainer->getTexture()) << "the line art shows at first";

    Click({-1, -1});  // the lower left quarter of the page
    EXPECT_EQ(Layer(kSize / 4, kSize / 4), kRed);
    EXPECT_EQ(Layer(kSize / 4, 3 * kSize / 4), kWhite) << "beyond the line across the left half";
    EXPECT_EQ(Layer(3 * kSize / 4, kSize / 4), kWhite) << "beyond the line down the middle";
    ASSERT_TRUE(quad->sprite);
    EXPECT_EQ(quad->sprite->texture(), fill->FillContainer->getTexture());
    EXPECT_EQ(fill->FillContainer->getTexture()->GetPixel32(kSize / 4, kSize / 4), kRed) << "uploaded";

    fill->fillColor = {30, 90, 200, 255};
    Click({1, 1});  // the right half
    EXPECT_EQ(Layer(3 * kSize / 4, 3 * kSize / 4), fill->fillColor);
    EXPECT_EQ(Layer(kSize / 4, kSize / 4), kRed);

    Click({10, 10});  // off the page: clamped to its corner, which the right half holds
    EXPECT_EQ(Layer(kSize - 1, kSize - 1), fill->fillColor);

    const auto shot = std::filesystem::temp_directory_path() / "tessery-screens" / "container-fill.png";
    std::filesystem::create_directories(shot.parent_path());
    EXPECT_TRUE(engine::ScreenCapture::CaptureScreenshot(shot));
}

}  // namespace
}  // namespace tessery
