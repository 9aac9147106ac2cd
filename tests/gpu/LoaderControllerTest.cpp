// The loader's three shows as the system uses them, drawn headless and written as PNGs, and the
// progress reveal under the manual clock.
#include "engine/graphics/Screen.h"
#include "engine/storage/AssetDirectory.h"
#include "engine/storage/File.h"
#include "tessery/ui/LoaderController.h"
#include "tests/support/GpuTest.h"
#include "tests/support/InterfaceKit.h"
#include "tests/support/ScreenshotFile.h"

namespace tessery::testing {
namespace {

using namespace engine;

class LoaderControllerTest : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        Screen::SetResolution(540, 960);
        // Something behind the loader, to tell the see-through show from the opaque ones.
        auto canvas = MakeCanvas();
        auto gallery = MakeElement("Gallery", canvas->transform());
        Stretch(gallery);
        AddPanel(gallery, palette::kBackground);
        auto card = MakeCard("Card", canvas->transform(), 40);
        // A centred card large enough to lie behind the points sampled in the middle of the
        // screen, where an incomplete cover would let it show.
        RectOf(card).SetSizeDelta({800, 800});

        // The higher order puts the loader above the gallery canvas, whichever was made first.
        auto loaderCanvas = MakeCanvas("Loader", 100);
        auto panel = MakeElement("Loader Panel", loaderCanvas->transform());
        Stretch(panel);
        auto block = MakeElement("Block", panel->transform());
        Stretch(block);
        auto blockImage = AddPanel(block, Color{0.2f, 0.2f, 0.2f, 1});
        auto ring = MakeElement("Default Image", panel->transform(), {220, 220});
        auto ringImage = AddPanel(ring, palette::kAccent, 110);
        auto picture = MakeElement("Custom Image", panel->transform(), {560, 560}, {0, 120});
        auto pictureImage = picture->AddComponent<Image>();
        auto texture = Texture2D::Create(1, 1);
        // The decoded picture replaces the 1x1 placeholder, so this must come before the sprite is
        // made from the texture.
        texture->LoadImage(File::ReadAllBytes(AssetDirectory::Resolve("drawings/thumbnails/Mandalas-1.png")));
        pictureImage->sprite = Sprite::Create(texture);
        pictureImage->material = Material::Create("Reveal");
        auto text = MakeElement("Loading Text", panel->transform(), {800, 80}, {0, -260});
        auto label =
            AddLabel(text, "Getting your pages ready\xE2\x80\xA6", 48, palette::kMuted, TextAnchor::MiddleCenter);

        // The controller lives outside the panel it controls. Hide deactivates that panel, and a
        // controller placed on it would be switched off along with it.
        auto host = GameObject::Create("Loader Controller");
        loader = host->AddComponent<LoaderController>();
        loader->mainPanel = panel;
        loader->blockPanel = blockImage;
        loader->defaultLoaderImage = ringImage;
        loader->customizedLoaderImage = pictureImage;
        loader->loadingText = label;
        // Comes after the references above are filled in, so the controller has its whole
        // interface at hand. The Hide that follows makes each test start from the hidden state.
        loader->Initialize();
        loader->Hide();
        keep = {canvas, loaderCanvas, host};
    }
    // Reads the value from the material that draws the picture, so the tests see what reaches the
    // shader and not just the controller's own count.
    float Reveal() const {
        return loader->customizedLoaderImage->material->GetFloat(LoaderController::kRevealProperty);
    }
    Ref<LoaderController> loader;
    std::vector<Ref<GameObject>> keep;
};

// The plain mean of the three channels, without alpha: white is 1, black 0.
float Brightness(Color c) { return (c.r + c.g + c.b) / 3; }

TEST_F(LoaderControllerTest, StartUpShowIsWhiteWithTextAndTheRevealedPicture) {
    // The eight flags go by position, so their order matters. The progress test below uses the
    // same combination.
    loader->Show(false, false, false, true, true, true, false, true);
    // The task is dropped on purpose; stepping the frames is what moves the reveal. Seventy frames
    // go past the one second, 60 frames, that it takes.
    static_cast<void>(loader->AddProgressAsync(1));
    Step(70);
    EXPECT_FLOAT_EQ(Reveal(), 1);
    auto shot = CaptureScreenshotFile("loader-start-up");
    // White at the corners, the picture's line art (dark pixels) in the middle.
    EXPECT_GT(Brightness(shot->GetPixel(5, 5)), 0.98f);
    int dark = 0;
    // Samples each third pixel, 100 rows by 80 columns, or 8000 points. More than 20 dark ones are
    // enough, so the test does not depend on the exact drawing.
    for (int y = 400; y < 700; y += 3)
        for (int x = 150; x < 390; x += 3) dark += Brightness(shot->GetPixel(x, y)) < 0.4f;
    EXPECT_GT(dark, 20);
}

TEST_F(LoaderControllerTest, OpeningADrawingShowsOpaqueBlack) {
    loader->Show(false, true, true, false, false, false, true, false);
    Step(2);
    auto shot = CaptureScreenshotFile("loader-opening-drawing");
    // Two opposite corners and the centre. The pale card lies behind the centre, so a cover that
    // let anything through would be brighter there.
    for (Vector2Int p : {Vector2Int{5, 5}, Vector2Int{270, 480}, Vector2Int{535, 955}})
        EXPECT_LT(Brightness(shot->GetPixel(p.x, p.y)), 0.01f);
}

TEST_F(LoaderControllerTest, GeneratedPictureShowsADimmedScreenWithATurningImage) {
    loader->Show(false, false, true, false, false, false, true, false);
    Step(39);  // two thirds of a turn
    // One turn takes 60 frames, so 39 of them fill 0.65.
    EXPECT_NEAR(loader->defaultLoaderImage->fillAmount, 0.65f, 0.02f);
    auto shot = CaptureScreenshotFile("loader-generated-picture");
    // The card behind shows through, dimmed to 30%.
    EXPECT_NEAR(Brightness(shot->GetPixel(270, 300)), 0.3f, 0.03f);
    // The fill is drawn clockwise from the top: the right side is filled, the upper left not yet.
    const Color right = shot->GetPixel(270 + 40, 480);
    EXPECT_GT(right.b, right.g + 0.2f);
    EXPECT_LT(Brightness(shot->GetPixel(270 - 30, 480 + 30)), 0.32f);
    Step(30);
    // After 69 frames the fill has wrapped to about 0.15; without the restart it could not be
    // below 0.65.
    EXPECT_LT(loader->defaultLoaderImage->fillAmount, 0.5f);  // restarted
}

TEST_F(LoaderControllerTest, ProgressRevealsOverOneSecondAndHideResets) {
    loader->Show(false, false, false, true, true, true, false, true);
    EXPECT_EQ(Reveal(), 0);
    auto step = loader->AddProgressAsync(2);
    // The amount jumps to one of two steps, 0.5, at once, while the visible reveal follows over
    // the next second.
    EXPECT_FLOAT_EQ(loader->currentProgressAmount, 0.5f);
    Step(30);
    // Half a second covers half the way from 0 to 0.5.
    EXPECT_NEAR(Reveal(), 0.25f, 0.01f);
    // Brings the total to 61 frames, just past the second, so the reveal has reached its goal and
    // the task is done.
    Step(31);
    EXPECT_FLOAT_EQ(Reveal(), 0.5f);
    EXPECT_TRUE(step.IsDone());
    loader->Hide();
    EXPECT_EQ(Reveal(), 0);
    EXPECT_FALSE(loader->mainPanel->activeSelf());
    EXPECT_FALSE(loader->blockPanel->gameObject()->activeSelf());
    // The grey given in the fixture. This show turns the block white, so Hide has to put the
    // colour back or the next show would start from the wrong one.
    EXPECT_EQ(loader->blockPanel->color, (Color{0.2f, 0.2f, 0.2f, 1}));
}

}  // namespace
}  // namespace tessery::testing
