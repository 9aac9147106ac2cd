// The app's scene: creates every component and wires their settings, as a game engine's screen
// layout would. The window (or headless surface) must be open first.
//
// Two screens share one interface canvas: the gallery (title, category tabs, a scrolling grid of
// thumbnail cells) and the painting screen (the drawing under a menu bar, the palette tray with
// the brush row, the colour row and the sub-colour row). The restart dialog, the notice and the
// loader each have a canvas above it.
#pragma once

#include <vector>

#include "app/OnlineLayout.h"
#include "engine/core/GameObject.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace tessery {
class AudioController;
class BrushFactory;
class BrushesPaletteController;
class ColorsPaletteController;
class DatabaseController;
class DialogController;
class GalleryController;
class HUDController;
class LoaderController;
class NoticeController;
class PaintController;
class PlayerPrefsController;
class ShareController;
class ZoomAndPanController;
}  // namespace tessery

namespace tessery::app {

class KeyboardShortcuts;

struct ScreenLayout {
    engine::Ref<engine::Camera> camera;
    engine::Ref<PlayerPrefsController> playerPrefsController;
    engine::Ref<DatabaseController> databaseController;
    engine::Ref<AudioController> audioController;
    engine::Ref<BrushFactory> brushFactory;
    engine::Ref<ZoomAndPanController> zoomAndPanController;
    engine::Ref<PaintController> paintController;
    engine::Ref<KeyboardShortcuts> keyboardShortcuts;
    engine::Ref<HUDController> hudController;
    engine::Ref<GalleryController> galleryController;
    engine::Ref<BrushesPaletteController> brushesPalette;
    engine::Ref<ColorsPaletteController> colorsPalette;
    engine::Ref<LoaderController> loaderController;
    engine::Ref<DialogController> clearDialogController;
    engine::Ref<NoticeController> noticeController;
    engine::Ref<ShareController> shareController;
    // Opens the page generator; shown by the screen flow once it has the generator's screen.
    engine::Ref<engine::GameObject> generateImageButton;
    // Analytics, remote configuration, rating, cross-promotion and the page generator.
    OnlineLayout online;

    // Builds the scene in the active scene and selects the default brush. The screen flow is
    // wired but not initialised: start-up calls HUDController::Initialize and ShowHUD.
    static ScreenLayout Build();
    // Destroys the scene's objects.
    void Destroy();

private:
    void BuildCore();
    void BuildInterface();
    void BuildGalleryScreen(engine::Transform& canvas);
    void BuildPaintingScreen(engine::Transform& canvas);
    void BuildBrushesPalette(engine::Transform& tray);
    void BuildColorsPalette(engine::Transform& tray);
    void BuildRestartDialog();
    void BuildNotice();
    void BuildLoader();
    void WireScreenFlow();

    // Objects outside the scene that the lists copy; their components only refer to them.
    std::vector<engine::Ref<engine::GameObject>> templates_;
    // Parts of the interface the flow's wiring needs while the layout is built.
    engine::Ref<engine::GameObject> paintObject_, galleryScreen_, galleryHeader_, topBlankPanel_, bottomBlankPanel_;
    engine::Ref<engine::GameObject> backBtn_, undoBtn_, redoBtn_, cleanBtn_, shareBtn_, timelapseBtn_, hintBtn_,
        audioToggle_;
};

}  // namespace tessery::app
