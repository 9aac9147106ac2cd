// Fixture for tests of the app's screens: the real screen layout, headless on a 540 x 960 window,
// the screen flow initialised and the gallery shown, driven by taps through the input path a
// finger takes. Shared pictures go to a private pictures folder.
#pragma once

#include <cstdlib>
#include <string>

#include "app/DrawingCoordinates.h"
#include "app/ScreenLayout.h"
#include "engine/graphics/Screen.h"
#include "engine/ui/Button.h"
#include "tessery/brushes/BrushFactory.h"
#include "tessery/controllers/BrushesPaletteController.h"
#include "tessery/controllers/ColorsPaletteController.h"
#include "tessery/controllers/DatabaseController.h"
#include "tessery/controllers/DialogController.h"
#include "tessery/controllers/GalleryController.h"
#include "tessery/controllers/HUDController.h"
#include "tessery/controllers/PaintController.h"
#include "tessery/controllers/PlayerPrefsController.h"
#include "tessery/controllers/RateUsController.h"
#include "tessery/data/DrawingItem.h"
#include "tests/support/GpuTest.h"
#include "tests/support/InterfaceKit.h"

namespace tessery::testing {

class ScreensTest : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        engine::Screen::SetResolution(540, 960);
        setenv("XDG_PICTURES_DIR", (dataDir() / "Pictures").c_str(), 1);
        StartRun();
    }
    void TearDown() override {
        layout.Destroy();
        unsetenv("XDG_PICTURES_DIR");
        engine::Screen::Reset();
        GpuTest::TearDown();
    }
    // A fresh run of the app on the same data: the layout rebuilt, the flow initialised, the
    // gallery shown. `beforeInitialize` may set stored preferences first.
    void StartRun(const std::function<void(app::ScreenLayout&)>& beforeInitialize = nullptr) {
        if (layout.hudController) layout.Destroy();
        layout = app::ScreenLayout::Build();
        ratingPrompts = 0;
        hud = layout.hudController;
        paint = layout.paintController;
        if (beforeInitialize) beforeInitialize(layout);
        hud->Initialize();
        hud->ShowHUD();
        Step();
    }

    // Waits are answered "Not now" when the rating prompt comes up after a finished drawing.
    template <class T>
    decltype(auto) Await(const engine::Task<T>& task) {
        EXPECT_TRUE(StepUntil([&] { return DismissRatingIfAsked(), task.IsDone(); }));
        return task.Result();
    }
    // Counts the rating prompt in `ratingPrompts` and dismisses it, when it is up.
    void DismissRatingIfAsked() {
        const auto& dialog = *layout.online.rateUsController->rateUsDialog;
        if (!dialog.mainPanel->activeSelf() || dialog.pressedBtnIndex != -1) return;
        ++ratingPrompts;
        dialog.buttons[0]->Press();
    }
    void Tap(const engine::Ref<engine::GameObject>& go, int framesAfter = 2) { TapScreen(CentreOf(go), framesAfter); }
    template <class T>
    void Tap(const engine::Ref<T>& component, int framesAfter = 2) {
        Tap(component->gameObject(), framesAfter);
    }
    // Waits until no open or leave runs and the palettes have reported their selection.
    void Settle() {
        ASSERT_TRUE(StepUntil([&] { return !hud->IsBusy(); }));
        DismissRatingIfAsked();
        Step(3);
    }
    void OpenCell(size_t index) {
        ASSERT_LT(index, layout.galleryController->children.size());
        Tap(layout.galleryController->children[index]);
        Settle();
        ASSERT_TRUE(hud->IsPainting());
    }
    void Leave() {
        Tap(hud->backBtn);
        Settle();
    }
    engine::Ref<engine::Button> Tab(const std::string& category) const {
        for (const auto& tab : layout.galleryController->categories)
            if (tab->gameObject()->name == category) return tab;
        return nullptr;
    }
    // A tap on texture pixel (x, y) of the open drawing, through the input path; the fill ends.
    void PaintAt(int x, int y) {
        TapScreen(app::ScreenPointOfTexturePixel(*paint, x, y), 2);
        ASSERT_TRUE(StepUntil([&] { return !paint->currentStrokeCommand(); }));
    }
    engine::Color32 Layer(int x, int y) const { return paint->userPaintedTexture()->GetPixel32(x, y); }
    const std::vector<engine::Ref<PaletteColorItem>>& Swatches() const { return layout.colorsPalette->children; }
    engine::Ref<ColorDescriptor> BrushColour() const {
        return layout.brushFactory->SelectedBrush()->brushAsset->PrefferedStrokeColor();
    }

    app::ScreenLayout layout;
    engine::Ref<HUDController> hud;
    engine::Ref<PaintController> paint;
    // Rating prompts shown in this run.
    int ratingPrompts = 0;
};

}  // namespace tessery::testing
