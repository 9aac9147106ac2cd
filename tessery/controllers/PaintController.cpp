#include "tessery/controllers/PaintController.h"

#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/Texture2D.h"
#include "engine/platform/FrameLoop.h"
#include "engine/services/CrashReporter.h"
#include "tessery/brushes/BrushBase.h"
#include "tessery/brushes/FloodFillBrush.h"
#include "tessery/controllers/DatabaseController.h"
#include "tessery/data/ColorDescriptor.h"
#include "tessery/data/DrawingItem.h"
#include "tessery/brushes/BrushFactory.h"
#include "tessery/other/UtilitiesColor.h"
#include "tessery/other/UtilitiesCommands.h"
#include "tessery/other/UtilitiesGeneral.h"
#include "tessery/other/UtilitiesPixel.h"
#include "tessery/other/UtilitiesTexture.h"
#include "tessery/ui/ZoomAndPanController.h"

namespace tessery {

using engine::Ref;

void PaintController::Awake() {
    const auto rate = engine::Screen::refreshRate();
    if (rate.denominator != 0) ChangeTargetFrameRate(static_cast<int>(rate.numerator / rate.denominator));
    if (mainPanel) mainPanel->SetActive(false);
    if (background) background->SetActive(false);
    RegisterInputHandlers();
}

void PaintController::OnDisable() { DisableInputActions(); }

void PaintController::OnDestroy() { UnregisterInputHandlers(); }

void PaintController::ChangeTargetFrameRate(int newValue) { engine::FrameLoop::SetTargetFrameRate(newValue); }

void PaintController::Show() {
    if (mainPanel) mainPanel->SetActive(true);
    if (background) background->SetActive(true);
}

void PaintController::Hide() {
    if (mainPanel) mainPanel->SetActive(false);
    if (background) background->SetActive(false);
}

engine::Task<> PaintController::InitializeAsync(Ref<DrawingItem> drawingItem) {
    CleanUndoRedoStacks();
    DestroyPainting();
    auto renderer = co_await OpenDrawingAsync(drawingItem);
    currentDrawingSpriteRenderer_ = renderer;
    isDirty_ = false;
    currentDrawingItem_ = drawingItem;
}

engine::Task<Ref<engine::SpriteRenderer>> PaintController::OpenDrawingAsync(Ref<DrawingItem> drawingItem) {
    originalArtwork_ = co_await drawingItem->GetOriginalArtworkAsync();
    if (!engine::IsAlive(originalArtwork_))
        throw std::runtime_error("the line art of '" + drawingItem->artworkName + "' could not be loaded");
    originalArtworkClone_ = UtilitiesTexture::Clone(originalArtwork_, true, "originalArtworkClone", -1, false, 0);

    auto spriteObject = engine::GameObject::Create(drawingItem->artworkName, &contentRoot->transform());
    auto renderer = spriteObject->AddComponent<engine::SpriteRenderer>();
    renderer->material = spriteMaterial;
    renderer->sprite = UtilitiesTexture::CreateSprite(originalArtworkClone_);
    spriteObject->transform().SetLocalPosition(engine::Vector3::Zero());
    spriteObject->transform().SetLocalScale(engine::Vector3::One());

    userPaintedTexture_ = co_await drawingItem->GetUserModifiedArtworkAsync();
    if (!engine::IsAlive(userPaintedTexture_))
        userPaintedTexture_ = co_await GetUserPaintedTextureAsync(drawingItem, originalArtworkClone_);

    spriteMaterial->SetTexture("_Black_And_White_Empty_Texture", originalArtworkClone_);
    spriteMaterial->SetTexture("_User_Painted_Texture", userPaintedTexture_);
    spriteMaterial->SetColor("_Previous_Color_At_Start_Position", engine::Color(1, 1, 1, 1));

    if (engine::IsAlive(zoomAndPanController)) co_await zoomAndPanController->InitializeAsync(renderer);
    co_return renderer;
}

engine::Task<Ref<engine::Texture2D>> PaintController::GetUserPaintedTextureAsync(
    Ref<DrawingItem> drawingItem, Ref<engine::Texture2D> originalArtwork) {
    auto saved = co_await drawingItem->GetUserModifiedArtworkAsync();
    if (engine::IsAlive(saved)) co_return saved;
    auto blank = UtilitiesTexture::CreateTexture2D(originalArtwork->width(), originalArtwork->height(), "userPaintedTexture",
                                            engine::TextureFormat::RGBA32);
    blank->SetPixels32(std::vector<engine::Color32>(
        static_cast<size_t>(originalArtwork->width()) * originalArtwork->height(), engine::Color32(255, 255, 255, 255)));
    blank->Apply();
    co_return blank;
}

engine::Task<> PaintController::FinishDrawingAsync() {
    if (isDirty_) co_await SaveDrawingDataAsync();
    DestroyPainting();
    if (brushFactory) brushFactory->ResetSelectedBrush();
    CleanUndoRedoStacks();
}

engine::Task<> PaintController::SaveDrawingDataAsync() {
    auto composite = GenerateModfifiedDrawingTexture();
    auto thumbnail = UtilitiesTexture::ScaleTo(composite, "thumbnail", false, 256, 256);
    // The composite is only the thumbnail's source; both go once the store has written the files.
    engine::Destroy(composite);
    try {
        co_await databaseController->SaveModifiedDrawingAsync(currentDrawingItem_, userPaintedTexture_, thumbnail);
    } catch (...) {
        engine::Destroy(thumbnail);
        throw;
    }
    engine::Destroy(thumbnail);
}

Ref<engine::Texture2D> PaintController::GenerateModfifiedDrawingTexture() {
    const int w = originalArtworkClone_->width();
    const int h = originalArtworkClone_->height();
    auto result = UtilitiesTexture::CreateTexture2D(w, h, "composite", engine::TextureFormat::RGBA32);
    auto temporary = UtilitiesTexture::CreateEmptyRenderTexture(w, h, true, "composite", engine::RenderTextureFormat::ARGB32);
    // The line art over the colour layer as it stands: a splash still spreading on screen would
    // leave part of a fresh fill in its old colour in the thumbnail or a shared picture.
    const bool splashing = spriteMaterial->IsKeywordEnabled(FloodFillBrush::kSplashKeyword);
    spriteMaterial->DisableKeyword(FloodFillBrush::kSplashKeyword);
    engine::Graphics::Blit(nullptr, temporary, *spriteMaterial, 0);
    if (splashing) spriteMaterial->EnableKeyword(FloodFillBrush::kSplashKeyword);
    UtilitiesTexture::CopyOnGPUFrom(result, temporary);
    UtilitiesTexture::CopyFromGPUToCPU_Synchronously(*result, *temporary);
    engine::RenderTexture::ReleaseTemporary(temporary);
    engine::RenderTexture::SetActive(nullptr);
    return result;
}

engine::Task<> PaintController::RestartAsync() {
    co_await databaseController->DeleteModifiedDrawingFilesAsync(currentDrawingItem_);
    if (brushFactory) brushFactory->ResetSelectedBrush();
    co_await InitializeAsync(currentDrawingItem_);
    isDirty_ = false;
}

void PaintController::DestroyPainting() {
    if (engine::IsAlive(userPaintedTexture_)) engine::Destroy(userPaintedTexture_);
    if (engine::IsAlive(originalArtworkClone_)) engine::Destroy(originalArtworkClone_);
    if (currentDrawingItem_ && !currentDrawingItem_->ReleaseArtWork()) engine::Destroy(originalArtwork_);
    originalArtwork_ = nullptr;
    if (contentRoot) engine::DestroyChildren(contentRoot->transform());
    currentDrawingSpriteRenderer_ = nullptr;
}

void PaintController::CleanUndoRedoStacks() {
    if (strokesToUndo_) strokesToUndo_->Destroy();
    if (strokesToRedo_) strokesToRedo_->Destroy();
    strokesToUndo_ = std::make_shared<StrokeCommandsStack>(maxUndoSteps);
    strokesToRedo_ = std::make_shared<StrokeCommandsStack>(maxUndoSteps);
}

bool PaintController::IsProbablyBlack(const engine::Color32& pixel) {
    return UtilitiesColor::Equal(pixel, engine::Color32(0, 0, 0, 255), 675, 1, 1, 1);
}

bool PaintController::ProccessStrokeCreation(engine::Vector2 screenSpaceStartPosition) {
    try {
        if (!engine::IsAlive(brushFactory)) throw std::logic_error("no brush factory");
        auto brush = brushFactory->SelectedBrush();
        if (!engine::IsAlive(brush)) throw std::logic_error("no brush selected");
        if (!brush->brushAsset || !brush->brushAsset->PrefferedStrokeColor()) return false;

        auto camera = engine::Camera::main();
        engine::Vector3 world = camera->ScreenToWorldPoint(
            engine::Vector3(screenSpaceStartPosition.x, screenSpaceStartPosition.y, 0));
        world.z = camera->transform().Position().z;
        if (!engine::IsAlive(currentDrawingSpriteRenderer_)) throw std::logic_error("no drawing is open");
        const engine::Vector2 pixel = UtilitiesPixel::PixelSpaceCoord(*currentDrawingSpriteRenderer_, world);
        if (UtilitiesPixel::IsOutsideTexture(*userPaintedTexture_, pixel)) return false;
        const engine::Color32 line = UtilitiesPixel::GetColorAt(*originalArtworkClone_, pixel);
        if (IsProbablyBlack(line)) return false;
        const engine::Color32 previous = UtilitiesPixel::GetColorAt(*userPaintedTexture_, pixel);

        currentStrokeCommand_ = std::make_shared<StrokeCommand>(
            brush, currentDrawingItem_, currentDrawingSpriteRenderer_, originalArtworkClone_,
            engine::Vector2(world.x, world.y), brush->brushAsset->PrefferedStrokeColor()->color, previous, false);
        if (!brush->CanProcessStroke(*currentStrokeCommand_)) return false;

        strokesToUndo_->Push(UtilitiesCommands::Clone(*currentStrokeCommand_));
        brush->TrackStroke(currentStrokeCommand_);
        isDirty_ = true;
        return true;
    } catch (const std::exception& error) {
        auto& reporter = engine::CrashReporter::DefaultInstance();
        reporter.Log("brushFactory:" + engine::ToString(brushFactory) + ", currentDrawingItem:" +
                     engine::ToString(currentDrawingItem_) + ", CurrentDrawingSpriteRenderer:" +
                     engine::ToString(currentDrawingSpriteRenderer_) + ", userPaintedTexture:" +
                     engine::ToString(userPaintedTexture_) + ", originalArtworkClone:" +
                     engine::ToString(originalArtworkClone_) + ", strokesToUndo:" +
                     (strokesToUndo_ ? strokesToUndo_->ToString() : std::string("null")));
        reporter.LogException(error);
        return false;
    }
}

void PaintController::ProccessStrokePoint(engine::Vector2 screenSpaceNewPosition) {
    if (!currentStrokeCommand_ || !engine::IsAlive(brushFactory) || !engine::IsAlive(brushFactory->SelectedBrush()) ||
        !brushFactory->SelectedBrush()->CanProcessStrokePoints())
        return;
    CalculateSmoothedSpeedValue(screenSpaceNewPosition);
    auto camera = engine::Camera::main();
    const engine::Vector3 world =
        camera->ScreenToWorldPoint(engine::Vector3(screenSpaceNewPosition.x, screenSpaceNewPosition.y, 0));
    currentStrokeCommand_->AddPointCommand(
        std::make_shared<PointCommand>(engine::Vector2(world.x, world.y), smoothedSpeed_));
}

void PaintController::CalculateSmoothedSpeedValue(engine::Vector2 currentTouchPosition) {
    const float t = engine::Time::time();
    const float raw = engine::Vector2::Distance(previousPosition_, currentTouchPosition) / (t - previousTime_);
    const float target = UtilitiesGeneral::Clamp((raw - 0.f) / (MaxExpectedFingerSpeed - 0.f), 0.f, 1.f);
    auto brush = engine::IsAlive(brushFactory) ? brushFactory->SelectedBrush() : nullptr;
    const float smoothTime = brush && brush->brushAsset ? brush->brushAsset->smoothTime : 0.08f;
    smoothedSpeed_ = engine::Mathf::SmoothDamp(smoothedSpeed_, target, currentSpeedVel_, smoothTime,
                                               std::numeric_limits<float>::infinity(), engine::Time::deltaTime());
    previousPosition_ = currentTouchPosition;
    previousTime_ = t;
}

engine::Task<> PaintController::ProccessTheEndOfTheStroke() {
    if (!currentStrokeCommand_) co_return;
    auto stroke = currentStrokeCommand_;
    // The brush that tracks the stroke ends it, even if the selection changed meanwhile.
    auto brush = stroke->Brush;
    brush->StopStrokeTracking(*stroke);
    co_await brush->EndsStrokeAsync(stroke);
    currentStrokeCommand_ = nullptr;
}

engine::Task<> PaintController::UndoAsync() {
    std::shared_ptr<StrokeCommand> command;
    if (!strokesToUndo_ || !strokesToUndo_->TryPop(command)) co_return;
    command->TagAsRestoredCommand();
    strokesToRedo_->Push(UtilitiesCommands::Clone(*command));
    co_await command->Brush->ProcessUndoStrokeAsync(command);
    isDirty_ = true;
}

engine::Task<> PaintController::RedoAsync() {
    std::shared_ptr<StrokeCommand> command;
    if (!strokesToRedo_ || !strokesToRedo_->TryPop(command)) co_return;
    strokesToUndo_->Push(UtilitiesCommands::Clone(*command));
    command->Brush->ProcessStroke(*command);
    co_await command->Brush->EndsStrokeAsync(command);
}

}  // namespace tessery
