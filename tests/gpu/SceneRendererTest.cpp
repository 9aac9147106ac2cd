// A frame is drawn only when something on the screen changed: a frame like the one shown draws and
// presents nothing, and one where some draws changed redraws just the pixels they may change,
// showing what a whole frame would.
#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/SceneRenderer.h"
#include "engine/graphics/ScreenCapture.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/tween/TweenShortcuts.h"
#include "tests/support/GpuTest.h"
#include "tests/support/InterfaceKit.h"

namespace tessery::testing {
namespace {

using namespace engine;
using Drawn = SceneRenderer::Drawn;

// Changes one thing at a time in a small scene of a sprite, a panel and a label, steps one frame,
// and compares the renderer's kept frame texture with a screenshot that draws the scene afresh.
// Equal pixels show that a partial redraw missed nothing, while lastFrame and lastPart tell how
// much was drawn. Each measured change has to start from a settled screen, one whose last frame
// drew nothing; otherwise the redraw of an earlier change would be counted with it.
class SceneRendererTest : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        auto go = GameObject::Create("Camera");
        go->transform().SetPosition({0, 0, -10});
        camera = go->AddComponent<Camera>();
        camera->orthographicSize = 4.8f;  // 100 pixels a unit on the 960-pixel screen
        texture = Texture2D::Create(64, 64);
        texture->SetPixels32(std::vector<Color32>(64 * 64, Color32(200, 40, 40, 255)));
        texture->Apply();
        auto spriteObject = GameObject::Create("Sprite");
        sprite = spriteObject->AddComponent<SpriteRenderer>();
        sprite->sprite = Sprite::Create(texture);
        auto canvas = MakeCanvas();
        panel = AddPanel(MakeElement("Panel", canvas->transform(), {400, 200}, {0, -600}), Color(1, 1, 1, 1), 24);
        label = AddLabel(MakeElement("Label", canvas->transform(), {600, 100}, {0, 600}), "one", 40, Color(0, 0, 0, 1));
    }

    // The screen the frame texture holds, and what a whole redraw of the scene draws.
    static std::vector<Color32> Shown() {
        // Made at the current screen size on each call, because one of the cases resizes the
        // screen between comparisons.
        auto shown = Texture2D::Create(Screen::width(), Screen::height());
        Graphics::ReadPixels(*SceneRenderer::frameTexture(), *shown);
        return shown->GetPixels32();
    }
    static std::vector<Color32> Redrawn() { return ScreenCapture::CaptureScreenshotAsTexture()->GetPixels32(); }
    static int AreaOfLastPart() {
        // The third and fourth entries are multiplied as width and height. No part at all counts
        // as the full screen, so a whole redraw gives the largest area and not zero.
        const auto part = SceneRenderer::lastPart();
        return part ? (*part)[2] * (*part)[3] : Screen::width() * Screen::height();
    }

    // Steps until the screen shows the scene as it stands.
    void Settle() {
        // More than one step can be needed: a tween goes on moving its target in the frames after
        // the one that was checked. The limit of five turns a scene that redraws for ever into a
        // failure instead of a hang.
        for (int i = 0; i < 5; ++i) {
            Step();
            if (SceneRenderer::lastFrame() == Drawn::Nothing) return;
        }
        FAIL() << "the screen never settled";
    }

public:
    // Public because the cases' lambdas reach these through a SceneRendererTest reference. A test
    // body is a class derived from the fixture, and C++ does not let it use protected members
    // through a reference to the base.
    Ref<Camera> camera;
    Ref<Texture2D> texture;
    Ref<SpriteRenderer> sprite;
    Ref<Image> panel;
    Ref<Text> label;
};

TEST_F(SceneRendererTest, AFrameIsDrawnAfterEachKindOfChangeAsAWholeRedrawDrawsItAndNothingWithoutOne) {
    struct Case {
        const char* what;
        std::function<void(SceneRendererTest&)> change;
        Drawn drawn;  // the part a change may reach, or the whole screen
    };
    // The cases run in this order on one scene and nothing is undone between them, so each starts
    // from what the earlier ones left. The sprite is deactivated only after the cases that move,
    // repaint or tint it; placed earlier, that case would leave them nothing visible to change.
    const Case cases[] = {
        {"a tween moves the sprite",
         [](SceneRendererTest& t) {
             TweenShortcuts::Move(t.sprite->transform(), {1, 0, 0}, 0.05f);
         },
         Drawn::Part},
        {"the sprite's texture is uploaded",
         [](SceneRendererTest& t) {
             t.texture->SetPixel(3, 3, Color(0, 0, 1, 1));
             t.texture->Apply();
         },
         Drawn::Part},
        {"a region of it is uploaded",
         [](SceneRendererTest& t) {
             t.texture->SetPixel(9, 9, Color(0, 1, 0, 1));
             t.texture->ApplyRegion(9, 9, 1, 1);
         },
         Drawn::Part},
        {"a panel's colour", [](SceneRendererTest& t) { t.panel->color = Color(0, 1, 0, 1); }, Drawn::Part},
        {"a label's text", [](SceneRendererTest& t) { t.label->text = "three"; }, Drawn::Part},
        {"a panel moves",
         [](SceneRendererTest& t) {
             RectOf(t.panel->gameObject()).SetAnchoredPosition({8, -600});
         },
         Drawn::Part},
        {"the camera zooms", [](SceneRendererTest& t) { t.camera->orthographicSize = 4.f; }, Drawn::Part},
        {"the sprite's tint", [](SceneRendererTest& t) { t.sprite->color = Color(1, 1, 1, 0.5f); }, Drawn::Part},
        {"an object goes", [](SceneRendererTest& t) { t.sprite->gameObject()->SetActive(false); }, Drawn::Whole},
        {"the screen resizes", [](SceneRendererTest&) { Screen::SetResolution(480, 960); }, Drawn::Whole},
        {"the window is exposed",
         [](SceneRendererTest&) {
             SDL_Event event{};
             event.type = SDL_WINDOWEVENT;
             event.window.event = SDL_WINDOWEVENT_EXPOSED;
             PlatformEvents::Dispatch(event);
         },
         Drawn::Whole},
    };
    Settle();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(*this);
        Step();
        // Checked before Redrawn draws the scene for its screenshot, so the value read belongs to
        // the stepped frame.
        EXPECT_EQ(SceneRenderer::lastFrame(), c.drawn);
        EXPECT_TRUE(Shown() == Redrawn());
        Settle();
    }
}

TEST_F(SceneRendererTest, AChangeAMaterialDeclaresRedrawsOnlyItsAreaAndAnyOtherTheWholeQuad) {
    // The sprite gets a material of its own, while the second one is assigned to no renderer. That
    // makes it possible to tell a declaration by the material that draws the texture from one by a
    // bystander.
    sprite->material = Material::Create("Sprite");
    auto other = Material::Create("Sprite");
    Settle();
    // A corner of the sprite's texture made blue, its pixels uploaded whole: declared within the
    // corner, by the material drawing it or by another, or not at all.
    const Rect corner(0, 0, 0.25f, 0.25f);
    // Raised on every paint, so each case uploads a blue not used before: the five paints run from
    // 0.1 to 0.5. With a fixed colour the later cases would leave the pixels as they were, and
    // comparing the screens would prove little.
    int shade = 0;
    const auto paintCorner = [&] {
        const Color blue(0, 0, float(++shade) / 10.f, 1);
        // 16 of the texture's 64 texels a side is the 0.25 of the declared rectangle.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) texture->SetPixel(x, y, blue);
        // A whole upload carries no rectangle of its own, unlike ApplyRegion, so only the
        // material's declaration can narrow the redraw.
        texture->Apply();
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        bool withinTheCorner;
    };
    const Case cases[] = {
        {"declared by the sprite's material", [&] { sprite->material->ChangeWithin(corner, paintCorner); }, true},
        {"declared by another material", [&] { other->ChangeWithin(corner, paintCorner); }, false},
        {"not declared", paintCorner, false},
        {"a declared change after an undeclared one",
         [&] {
             // Both paints happen before the next frame. The declaration covers just the second,
             // so the redraw must still take in the whole quad for the first.
             paintCorner();
             sprite->material->ChangeWithin(corner, paintCorner);
         },
         false},
    };
    int declaredArea = 0, wholeQuad = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        Step();
        EXPECT_EQ(SceneRenderer::lastFrame(), Drawn::Part);
        EXPECT_TRUE(Shown() == Redrawn());
        (c.withinTheCorner ? declaredArea : wholeQuad) = AreaOfLastPart();
        Settle();
    }
    // Zero would mean that no area was recorded for the declared case, and the comparison below
    // would then pass for nothing.
    EXPECT_GT(declaredArea, 0);
    // At about one screen pixel a texel the corner is 16 x 16 = 256 pixels and the quad 64 x 64 =
    // 4096. Asking for a factor of 8 instead of 16 leaves room for a margin around the redrawn
    // part.
    EXPECT_LT(declaredArea * 8, wholeQuad) << "the corner is a sixteenth of the quad";
}

TEST_F(SceneRendererTest, WhatTheScreenShowsIsTheSceneAfterAnyChange) {
    Settle();
    panel->color = Color(0, 0, 1, 1);
    Step();
    auto shown = Texture2D::Create(Screen::width(), Screen::height());
    Graphics::ReadPixels(*SceneRenderer::frameTexture(), *shown);
    EXPECT_EQ(shown->GetPixels32(), ScreenCapture::CaptureScreenshotAsTexture()->GetPixels32());
    // And the frame is what was presented.
    std::vector<uint8_t> screen(shown->GetRawTextureData().size());
    // Framebuffer 0 is the window's own. RGBA bytes make every row a multiple of four bytes long,
    // so the default pack alignment adds no padding and the result can be compared byte for byte
    // with the texture's raw data.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(0, 0, Screen::width(), Screen::height(), GL_RGBA, GL_UNSIGNED_BYTE, screen.data());
    EXPECT_TRUE(std::equal(screen.begin(), screen.end(), shown->GetRawTextureData().begin()));
}

}  // namespace
}  // namespace tessery::testing
