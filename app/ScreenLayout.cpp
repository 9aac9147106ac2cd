#include "app/ScreenLayout.h"

#include "app/KeyboardShortcuts.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/input/TouchInput.h"
#include "engine/storage/AssetDirectory.h"
#include "tessery/controllers/AudioController.h"
#include "tessery/controllers/DatabaseController.h"
#include "tessery/controllers/PaintController.h"
#include "tessery/controllers/PlayerPrefsController.h"
#include "tessery/crash_reporting/CrashReportingInitializer.h"
#include "tessery/data/BrushesAsset.h"
#include "tessery/data/DrawingsDB.h"
#include "tessery/brushes/BrushFactory.h"
#include "tessery/ui/ZoomAndPanController.h"

namespace tessery::app {

namespace {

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

ScreenLayout ScreenLayout::Build() {
    ScreenLayout layout;

    auto services = engine::GameObject::Create("Services");
    services->AddComponent<CrashReportingInitializer>();

    auto cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->transform().SetLocalPosition({0, 0, -10});
    layout.camera = cameraObject->AddComponent<engine::Camera>();
    layout.camera->isMain = true;
    layout.camera->backgroundColor = {0.95f, 0.94f, 0.92f, 1.f};
    layout.zoomAndPanController = cameraObject->AddComponent<ZoomAndPanController>();
    layout.zoomAndPanController->targetCamera = layout.camera;
    // The view is 2 x size high over the screen's pixel height, so at 2 a single move would keep
    // the drawing under the finger; the overlapping eased moves of a drag cover somewhat less.
    layout.zoomAndPanController->panSpeed = 2.f;

    auto storage = engine::GameObject::Create("Storage");
    layout.playerPrefsController = storage->AddComponent<PlayerPrefsController>();
    layout.databaseController = storage->AddComponent<DatabaseController>();
    layout.databaseController->databaseFile = DrawingsDB::Load();
    layout.databaseController->playerPrefsController = layout.playerPrefsController;

    auto audio = engine::GameObject::Create("Audio");
    layout.audioController = audio->AddComponent<AudioController>();
    layout.audioController->playerPrefsController = layout.playerPrefsController;

    auto brushes = engine::GameObject::Create("Brushes");
    layout.brushFactory = brushes->AddComponent<BrushFactory>();
    layout.brushFactory->availableBrushes =
        BrushesAsset::Load(engine::AssetDirectory::Resolve("brushes/brushes.json"), BrushFactory::BrushKinds());
    for (const auto& descriptor : layout.brushFactory->availableBrushes->GetAllBrushes())
        if (descriptor.isDefault) {
            layout.brushFactory->SelectBrush(descriptor.brushTemplate->name);
            break;
        }

    auto content = engine::GameObject::Create("Drawing");
    auto paintObject = engine::GameObject::Create("Paint");
    auto paint = std::make_shared<PaintController>();
    paint->databaseController = layout.databaseController;
    paint->zoomAndPanController = layout.zoomAndPanController;
    paint->brushFactory = layout.brushFactory;
    paint->contentRoot = content;
    paint->spriteMaterial = engine::Material::Create("Drawing");
    WireTouchInput(*paint);
    paintObject->Attach(paint);
    // Every pointer event reaches the handlers, so a drag pans by each movement it makes.
    engine::TouchInput::Main().SetRedundantEventsMerging(false);
    paint->EnableInputActions();
    layout.keyboardShortcuts = paintObject->AddComponent<KeyboardShortcuts>();
    layout.keyboardShortcuts->paintController = paint;
    layout.keyboardShortcuts->brushFactory = layout.brushFactory;
    layout.paintController = paint;
    return layout;
}

void ScreenLayout::Destroy() { engine::Scene::Active().Clear(); }

}  // namespace tessery::app
