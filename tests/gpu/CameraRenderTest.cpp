// A camera draws sprites where their pivot, pixels per unit and transform put them.
#include "engine/core/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/SpriteRenderer.h"
#include "tests/support/GpuTest.h"

namespace tessery::testing {
namespace {

using namespace engine;

// The sprites here have no blue in them, so a blue value in a pixel means the background shows.
const Color32 kBackground{0, 0, 255, 255};

class CameraRenderTest : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        auto go = GameObject::Create("Camera");
        // Stands back along z from the sprites, which lie at z 0.
        go->transform().SetPosition({0, 0, -10});
        camera = go->AddComponent<Camera>();
        camera->orthographicSize = 0.5f;  // 100 pixels a world unit on a 100-pixel target
        camera->backgroundColor = kBackground;
        camera->targetTexture = RenderTexture::Create(100, 100);
    }

    // A sprite measures its pixels divided by ppu in world units. The default 20 by 10 at 100 ppu
    // is 0.2 by 0.1 units, which is 20 by 10 pixels on the target.
    Ref<SpriteRenderer> AddSprite(Vector2 pivot, float ppu, Vector3 position, Color32 color, int w = 20, int h = 10) {
        auto texture = Texture2D::Create(w, h);
        texture->SetPixels32(std::vector<Color32>(size_t(w * h), color));
        texture->Apply();
        auto go = GameObject::Create("Sprite");
        go->transform().SetPosition(position);
        auto r = go->AddComponent<SpriteRenderer>();
        r->sprite = Sprite::Create(texture, Rect(0, 0, float(w), float(h)), pivot, ppu);
        return r;
    }

    // Draws at once, without the frame loop, and copies the target back. Pixel (x, y) is at y *
    // 100 + x, with row 0 at the bottom.
    std::vector<Color32> Render() {
        camera->Render();
        auto out = Texture2D::Create(100, 100);
        Graphics::ReadPixels(*camera->targetTexture, *out);
        return out->GetPixels32();
    }

    Ref<Camera> camera;
};

TEST_F(CameraRenderTest, SpriteCoversThePixelsItsPivotAndScalePutItOn) {
    struct Case {
        const char* what;
        Vector2 pivot;
        float ppu;
        Vector3 position;
        Vector3 cameraPosition;
        int x0, y0, x1, y1;  // covered pixels, exclusive upper bounds
    };
    // World origin falls on pixel (50, 50). The second case moves the corner by 0.1 and -0.2 units
    // to (60, 30), so it ends at (80, 40). At 50 ppu the sprite doubles to 40 by 20 and, hung from
    // its top right corner, covers 10 to 50 by 30 to 50.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, 100, {0, 0, 0}, {0, 0, -10}, 40, 45, 60, 55},
        {"bottom-left pivot, moved", {0, 0}, 100, {0.1f, -0.2f, 0}, {0, 0, -10}, 60, 30, 80, 40},
        {"top-right pivot, 50 ppu", {1, 1}, 50, {0, 0, 0}, {0, 0, -10}, 10, 30, 50, 50},
        {"camera moved", {0.5f, 0.5f}, 100, {0.3f, 0.1f, 0}, {0.3f, 0.1f, -10}, 40, 45, 60, 55},
    };
    const Color32 red{255, 0, 0, 255};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        camera->transform().SetPosition(c.cameraPosition);
        auto sprite = AddSprite(c.pivot, c.ppu, c.position, red);
        const auto px = Render();
        auto at = [&](int x, int y) { return px[size_t(y * 100 + x)]; };
        // Two opposite corners must be covered and their outer neighbours must not, which catches
        // a shift of one pixel.
        EXPECT_EQ(at(c.x0, c.y0), red);
        EXPECT_EQ(at(c.x1 - 1, c.y1 - 1), red);
        EXPECT_EQ(at(c.x0 - 1, c.y0), kBackground);
        EXPECT_EQ(at(c.x0, c.y0 - 1), kBackground);
        EXPECT_EQ(at(c.x1, c.y1 - 1), kBackground);
        EXPECT_EQ(at(c.x1 - 1, c.y1), kBackground);
        int covered = 0;
        for (const auto& p : px) covered += p == red;
        // The count rules out holes and stray red elsewhere: 200 pixels for the first case, 800 at
        // 50 ppu.
        EXPECT_EQ(covered, (c.x1 - c.x0) * (c.y1 - c.y0));
        // A sprite left behind would be counted in the next case.
        Destroy(sprite->gameObject());
    }
}

TEST_F(CameraRenderTest, SortingOrderTintAndBlendingDecideWhatShows) {
    auto below = AddSprite({0.5f, 0.5f}, 100, {0, 0, 0}, {255, 0, 0, 255});
    auto above = AddSprite({0.5f, 0.5f}, 100, {0, 0, 0}, {0, 255, 0, 255});
    // Both sprites lie at the same place, and this one was added later. The orders are set against
    // that, so sortingOrder has to decide.
    above->sortingOrder = -1;
    below->sortingOrder = 1;
    EXPECT_EQ(Render()[50 * 100 + 50], Color32(255, 0, 0, 255));

    below->color = Color(1, 1, 1, 0.5f);  // half-transparent red over green
    const Color32 mixed = Render()[50 * 100 + 50];
    // Half of 255 is 127.5 for red and for the green beneath, so one step of rounding is allowed.
    // Blue at 0 shows that the green still hides the background.
    EXPECT_NEAR(mixed.r, 128, 1);
    EXPECT_NEAR(mixed.g, 127, 1);
    EXPECT_EQ(mixed.b, 0);
}

TEST_F(CameraRenderTest, FrameLoopRendersEveryCameraEachFrame) {
    AddSprite({0.5f, 0.5f}, 100, {0, 0, 0}, {255, 255, 0, 255});
    // Camera::Render is not called here: stepping a frame has to draw into the target by itself.
    Step();
    auto out = Texture2D::Create(100, 100);
    Graphics::ReadPixels(*camera->targetTexture, *out);
    EXPECT_EQ(out->GetPixel32(50, 50), Color32(255, 255, 0, 255));
    EXPECT_EQ(out->GetPixel32(0, 0), kBackground);
}

}  // namespace
}  // namespace tessery::testing
