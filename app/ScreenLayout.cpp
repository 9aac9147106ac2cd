/*
 * Builds the app's scene in stages and links the parts together. BuildCore makes the services,
 * camera, storage, audio, brushes and the paint controller; BuildInterface makes the screens and
 * dialogs; OnlineLayout adds the online controllers; WireScreenFlow joins them all through the HUD
 * controller. Later stages read fields that earlier ones filled, so the order is fixed. Some
 * controllers act as soon as they wake, so they are kept inactive or unattached until their links
 * are set.
 */
#include "app/ScreenLayout.h"

#include "app/KeyboardShortcuts.h"
#include "app/LayoutKit.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/input/TouchInput.h"
#include "engine/services/Settings.h"
#include "engine/storage/AssetDirectory.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIInputModule.h"
#include "tessery/brushes/BrushFactory.h"
#include "tessery/controllers/AudioController.h"
#include "tessery/controllers/BrushesPaletteController.h"
#include "tessery/controllers/ColorsPaletteController.h"
#include "tessery/controllers/CrossPromoController.h"
#include "tessery/controllers/DatabaseController.h"
#include "tessery/controllers/DialogController.h"
#include "tessery/controllers/DrawingGeneratorController.h"
#include "tessery/controllers/GalleryController.h"
#include "tessery/controllers/HUDController.h"
#include "tessery/controllers/PaintController.h"
#include "tessery/controllers/PlayerPrefsController.h"
#include "tessery/controllers/RateUsController.h"
#include "tessery/controllers/ShareController.h"
#include "tessery/crash_reporting/CrashReportingInitializer.h"
#include "tessery/data/BrushesAsset.h"
#include "tessery/data/DrawingsDB.h"
#include "tessery/ui/LoaderController.h"
#include "tessery/ui/NoticeController.h"
#include "tessery/ui/ZoomAndPanController.h"

namespace tessery::app {

namespace {

// Hands the paint controller pointers to the actions of the first two fingers. The actions stay
// owned by the main TouchInput and are not copied, so the input must outlive the controller's use
// of them.
void WireTouchInput(PaintController& paint) {
    auto& input = engine::TouchInput::Main();
    auto& first = input.Primary();
    auto& second = input.Secondary();
    paint.primaryFingerContactAction = &first.contact;
    paint.primaryFingerStartAction = &first.start;
    paint.primaryFingerPositionAction = &first.position;
    paint.primaryFingerReleaseAction = &first.release;
    paint.primaryFingerDeltaAction = &first.delta;
    paint.secondaryFingerContactAction = &second.contact;
    paint.secondaryFingerStartAction = &second.start;
    paint.secondaryFingerPositionAction = &second.position;
    paint.secondaryFingerReleaseAction = &second.release;
    paint.secondaryFingerDeltaAction = &second.delta;
}

}  // namespace

// The online part needs the loader and the gallery header, both made by BuildInterface, and the
// screen flow in turn needs the online controllers.
ScreenLayout ScreenLayout::Build() {
    ScreenLayout layout;
    layout.BuildCore();
    layout.BuildInterface();
    layout.online = OnlineLayout::Build(layout.playerPrefsController, layout.databaseController,
                                        layout.loaderController, layout.galleryHeader_->transform());
    layout.WireScreenFlow();
    return layout;
}

// Makes what does not depend on the interface. The paint controller and the keyboard shortcuts
// leave here partly wired, and WireScreenFlow completes them.
void ScreenLayout::BuildCore() {
    auto services = engine::GameObject::Create("Services");
    services->AddComponent<CrashReportingInitializer>();

    auto cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->transform().SetLocalPosition({0, 0, -10});
    camera = cameraObject->AddComponent<engine::Camera>();
    camera->isMain = true;
    camera->backgroundColor = Look::kPaper;
    zoomAndPanController = cameraObject->AddComponent<ZoomAndPanController>();
    zoomAndPanController->targetCamera = camera;
    // The view is 2 x size high over the screen's pixel height, so at 2 a single move would keep
    // the drawing under the finger; the overlapping eased moves of a drag cover somewhat less.
    zoomAndPanController->panSpeed = 2.f;

    auto storage = engine::GameObject::Create("Storage");
    playerPrefsController = storage->AddComponent<PlayerPrefsController>();
    databaseController = storage->AddComponent<DatabaseController>();
    // Loaded before the interface is built, so the drawings are already there for the screens that
    // list them.
    databaseController->databaseFile = DrawingsDB::Load();
    databaseController->playerPrefsController = playerPrefsController;

    // Inactive while wired: the music clip must be there when the controller starts.
    auto audio = engine::GameObject::Create("Audio");
    audio->SetActive(false);
    audioController = audio->AddComponent<AudioController>();
    audioController->playerPrefsController = playerPrefsController;
    // Music is optional: a clip that is missing or cannot be read leaves a warning in the log, and
    // the controller starts without one.
    try {
        audioController->backgroundAudioClip =
            engine::AudioClip::Load(engine::AssetDirectory::Resolve("sounds/music.ogg"));
    } catch (const std::exception& error) {
        engine::Log::Warning(std::string("Tessery: no music: ") + error.what());
    }
    audio->SetActive(true);

    auto brushes = engine::GameObject::Create("Brushes");
    brushFactory = brushes->AddComponent<BrushFactory>();
    brushFactory->availableBrushes =
        BrushesAsset::Load(engine::AssetDirectory::Resolve("brushes/brushes.json"), BrushFactory::BrushKinds());
    // The first brush marked as default wins and later ones are ignored. If none is marked, no
    // brush is selected here.
    for (const auto& descriptor : brushFactory->availableBrushes->GetAllBrushes())
        if (descriptor.isDefault) {
            brushFactory->SelectBrush(descriptor.brushTemplate->name);
            break;
        }

    auto content = engine::GameObject::Create("Drawing");
    paintObject_ = engine::GameObject::Create("Paint");
    // Created on its own instead of with AddComponent, so that it belongs to no object and does
    // not wake yet. WireScreenFlow attaches it to paintObject_.
    auto paint = std::make_shared<PaintController>();
    paint->databaseController = databaseController;
    paint->zoomAndPanController = zoomAndPanController;
    paint->brushFactory = brushFactory;
    paint->contentRoot = content;
    paint->spriteMaterial = engine::Material::Create("Drawing");
    WireTouchInput(*paint);
    // Every pointer event reaches the handlers, so a drag pans by each movement it makes.
    engine::TouchInput::Main().SetRedundantEventsMerging(false);
    paintController = paint;
    // Its colour palette does not exist yet and is set in WireScreenFlow.
    keyboardShortcuts = paintObject_->AddComponent<KeyboardShortcuts>();
    keyboardShortcuts->paintController = paint;
    keyboardShortcuts->brushFactory = brushFactory;
}

// Creates the interface canvas, whose children are drawn in the order they are added, so the blank
// panels come first and lie beneath the screens.
void ScreenLayout::BuildInterface() {
    auto canvas = engine::GameObject::Create<engine::RectTransform>("Interface");
    canvas->layer = engine::GameObject::kUILayer;
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::UIInputModule>();

    // With 176 at the top and 392 at the bottom, a canvas 1920 high keeps 1352 units between the
    // panels for the drawing.
    topBlankPanel_ = LayoutKit::Strip("Top Blank Panel", canvas->transform(), 176, true);
    LayoutKit::Fill(topBlankPanel_, Look::kPaper);
    bottomBlankPanel_ = LayoutKit::Strip("Bottom Blank Panel", canvas->transform(), 392, false);
    LayoutKit::Fill(bottomBlankPanel_, Look::kPaper);
    BuildPaintingScreen(canvas->transform());
    BuildGalleryScreen(canvas->transform());
    BuildRestartDialog();
    BuildNotice();
    BuildLoader();
}

// Runs last, when the controllers and buttons it links have all been made.
void ScreenLayout::WireScreenFlow() {
    // Attached once its panel is wired: it hides the painting screen when it wakes.
    paintObject_->Attach(paintController);
    // The finger actions were connected in BuildCore; they are enabled after the controller has
    // been attached, so input meets a controller that is ready.
    paintController->EnableInputActions();
    keyboardShortcuts->colorsPalette = colorsPalette;

    auto share = engine::GameObject::Create("Share");
    shareController = share->AddComponent<ShareController>();
    shareController->noticeController = noticeController;

    // Inactive while wired: the controller hides the screens when it wakes.
    auto hudObject = engine::GameObject::Create("HUD");
    hudObject->SetActive(false);
    hudController = hudObject->AddComponent<HUDController>();
    // The HUD controller takes references to things built in all the earlier stages. The buttons
    // are looked up on their objects, which are dereferenced unchecked, so a new one has to be
    // built before this point.
    auto& hud = *hudController;
    hud.cameraBackground = Look::kPaper;
    hud.paintController = paintController;
    hud.galleryController = galleryController;
    hud.brushesPalette = brushesPalette;
    hud.colorsPalette = colorsPalette;
    hud.loaderController = loaderController;
    hud.clearDialogController = clearDialogController;
    hud.audioController = audioController;
    hud.shareController = shareController;
    hud.rateUsController = online.rateUsController;
    hud.noticeController = noticeController;
    hud.mainPanel = galleryScreen_;
    hud.topBlankPanel = topBlankPanel_->GetComponent<engine::Image>();
    hud.bottomBlankPanel = bottomBlankPanel_->GetComponent<engine::Image>();
    hud.backBtn = backBtn_->GetComponent<engine::Button>();
    hud.undoBtn = undoBtn_->GetComponent<engine::Button>();
    hud.redoBtn = redoBtn_->GetComponent<engine::Button>();
    hud.cleanBtn = cleanBtn_->GetComponent<engine::Button>();
    hud.shareBtn = shareBtn_->GetComponent<engine::Button>();
    // The time-lapse button is the one that may be absent; the HUD's field then keeps its initial
    // value.
    if (timelapseBtn_) hud.timelapseBtn = timelapseBtn_->GetComponent<engine::Button>();
    hud.hintBtn = hintBtn_->GetComponent<engine::Button>();
    hud.audioToggle = audioToggle_->GetComponent<engine::Toggle>();
    hud.generateImageBtn = generateImageButton->GetComponent<engine::Button>();
    hud.drawingGeneratorController = online.generator.generator;
    hud.crossPromoController = online.crossPromoController;
    // The generator and the HUD controller refer to each other, so these two links have to wait
    // until both exist.
    online.generator.generator->galleryController = galleryController;
    online.generator.generator->hUDController = hudController;
    // The current value serves as the fallback, so without the setting the controller keeps its
    // own default.
    hud.appURL = engine::Settings::GetOr("app_url", hud.appURL);
    // Wakes the controller, so it must stay after all the assignments above; a field set later
    // would be missing when it starts.
    hudObject->SetActive(true);
}

// Clears the whole active scene, so objects that other code put there go as well.
void ScreenLayout::Destroy() { engine::Scene::Active().Clear(); }

}  // namespace tessery::app
