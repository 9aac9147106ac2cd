#include "tessery/controllers/PaintController.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <utility>

#include "engine/async/Scheduler.h"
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
#include "tessery/brushes/BrushFactory.h"
#include "tessery/brushes/FloodFillBrush.h"
#include "tessery/brushes/ShaderBasedBrush.h"
#include "tessery/controllers/DatabaseController.h"
#include "tessery/data/ColorDescriptor.h"
#include "tessery/data/DrawingItem.h"
#include "tessery/other/DrawingComposite.h"
#include "tessery/other/GapCloser.h"
#include "tessery/other/PaintingProgress.h"
#include "tessery/other/RedBytes.h"
#include "tessery/other/UtilitiesColor.h"
#include "tessery/other/UtilitiesCommands.h"
#include "tessery/other/UtilitiesGeneral.h"
#include "tessery/other/UtilitiesPixel.h"
#include "tessery/other/UtilitiesTexture.h"
#include "tessery/ui/ZoomAndPanController.h"

namespace tessery {

namespace {

// The history's entry for a stroke as made: its brush, colours, start and points, and the
// drawing's fill settings at the time.
StrokeHistory::Entry HistoryEntryOf(const StrokeCommand& stroke) {
    StrokeHistory::Entry entry{.kind = StrokeHistory::Kind::Stroke,
                               .brush = stroke.Brush ? stroke.Brush->name : std::string(),
                               .color = stroke.StrokeColor,
                               .previousColor = stroke.StrokePreviousColor,
                               .start = stroke.StartPoint};
    for (const auto& point : *stroke.PointCommands) entry.points.push_back({point->InputPoint, point->Speed});
    if (engine::IsAlive(stroke.TagetDrawingItem)) {
        entry.tolerance = stroke.TagetDrawingItem->tolerance;
        entry.expandSize = stroke.TagetDrawingItem->expandSize;
        entry.closeGaps = stroke.TagetDrawingItem->closeGaps;
    }
    return entry;
}

// A texture's pixels in place when they are RGBA already, as an open drawing's images are; else a
// copy kept in `copy`.
std::span<const engine::Color32> PixelsOf(const engine::Texture2D& texture, std::vector<engine::Color32>& copy) {
    if (texture.format() != engine::TextureFormat::RGBA32) {
        copy = texture.GetPixels32();
        return copy;
    }
    return texture.GetRawPixels32();
}

// The red bytes the ink and paper tests read: in place for a grey or RGBA line art, else of a copy
// kept in `copy`.
RedBytes LineArtReds(const engine::Texture2D& lineArt, std::vector<engine::Color32>& copy) {
    if (lineArt.format() == engine::TextureFormat::Grey8) return RedBytes::Of(lineArt);
    return PixelsOf(lineArt, copy);
}

// An opaque white colour layer, written once (no cleared picture filled again) on a worker, for at
// the largest sizes that is tens of milliseconds of memory; uploaded when it is back.
engine::Task<engine::Ref<engine::Texture2D>> BlankColourLayerAsync(int width, int height) {
    auto made = engine::RunOnWorker([width, height] {
        auto blank = std::make_shared<engine::Texture2D>(width, height, engine::TextureFormat::RGBA32,
                                                         std::vector<uint8_t>(size_t(width) * size_t(height) * 4, 255));
        blank->name = "userPaintedTexture";
        return blank;
    });
    auto blank = co_await made;
    blank->Apply();
    // The upload is a frame's work: whatever waits for the layer goes on in the next.
    co_await engine::NextFrame();
    co_return blank;
}

}  // namespace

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
    history_.reset();
    auto renderer = co_await OpenDrawingAsync(drawingItem);
    currentDrawingSpriteRenderer_ = renderer;
    isDirty_ = false;
    currentDrawingItem_ = drawingItem;
    if (keepsHistory && engine::IsAlive(databaseController)) {
        history_.emplace(databaseController->GenerateHistoryFullFileName(drawingItem->artworkName));
        co_await RestoreHistoryAsync();
    }
    ++changeCount_;
}

engine::Task<> PaintController::RestoreHistoryAsync() {
    const std::vector<StrokeHistory::Entry> entries = history_->Read();
    // Entries from here on are not in the saved colour layer.
    size_t unsaved = 0;
    if (currentDrawingItem_->IsUserModified())
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].kind == StrokeHistory::Kind::Saved) unsaved = i + 1;
    restoringHistory_ = true;
    for (size_t i = 0; i < entries.size(); ++i) {
        const StrokeHistory::Entry& entry = entries[i];
        if (i >= unsaved) {
            co_await ReplayAsync(entry, false);
            continue;
        }
        // In the saved colour layer already: only the stacks move.
        if (entry.kind == StrokeHistory::Kind::Stroke) {
            if (auto command = StrokeOf(entry, false)) strokesToUndo_->Push(UtilitiesCommands::Clone(*command));
        } else if (entry.kind == StrokeHistory::Kind::Undo) {
            TakeUndoStep();
        } else if (entry.kind == StrokeHistory::Kind::Redo) {
            TakeRedoStep();
        }
    }
    restoringHistory_ = false;
    if (unsaved < entries.size()) isDirty_ = true;
}

engine::Task<> PaintController::ReplayAsync(const StrokeHistory::Entry& entry, bool asMade) {
    switch (entry.kind) {
        case StrokeHistory::Kind::Stroke: {
            auto command = StrokeOf(entry, asMade);
            if (!command) co_return;
            strokesToUndo_->Push(UtilitiesCommands::Clone(*command));
            command->Brush->TrackStroke(command);
            command->Brush->StopStrokeTracking(*command);
            co_await command->Brush->EndsStrokeAsync(command);
            isDirty_ = true;
            break;
        }
        case StrokeHistory::Kind::Undo: co_await UndoAsync(); break;
        case StrokeHistory::Kind::Redo: co_await RedoAsync(); break;
        case StrokeHistory::Kind::Saved: break;
    }
}

std::shared_ptr<StrokeCommand> PaintController::StrokeOf(const StrokeHistory::Entry& entry, bool asMade) {
    if (!engine::IsAlive(brushFactory)) return nullptr;
    engine::Ref<BrushBase> brush = brushFactory->GetBrushFromPool(entry.brush);
    if (!brush) {
        // Made on first use, as selecting it would, without changing what the person has selected.
        const engine::Ref<BrushBase> selected = brushFactory->SelectedBrush();
        try {
            brush = brushFactory->SelectBrush(entry.brush);
        } catch (const std::invalid_argument&) {
            UtilitiesGeneral::PrintWarning("the history names a brush that is gone: " + entry.brush);
        }
        if (engine::IsAlive(selected)) brushFactory->SelectBrush(*selected);
        if (!brush) return nullptr;
    }
    auto command =
        std::make_shared<StrokeCommand>(brush, currentDrawingItem_, currentDrawingSpriteRenderer_,
                                        originalArtworkClone_, entry.start, entry.color, entry.previousColor, !asMade);
    for (const StrokeHistory::Point& point : entry.points) {
        auto pointCommand = std::make_shared<PointCommand>(point.at, point.speed);
        command->PointCommands->push_back(pointCommand);
    }
    return command;
}

bool PaintController::ShowHint(float duration) {
    if (!engine::IsAlive(originalArtworkClone_) || !engine::IsAlive(userPaintedTexture_) || !currentDrawingItem_ ||
        !engine::IsAlive(brushFactory))
        return false;
    const Ref<FloodFillBrush> bucket = Bucket();
    if (!bucket) return false;
    if (!bucket->IsBound())
        bucket->PrepareForDrawing(currentDrawingSpriteRenderer_, originalArtworkClone_, currentDrawingItem_);
    std::vector<engine::Color32> copies[2];
    const auto region = PaintingProgress::LargestUncolouredRegion(
        LineArtReds(*originalArtworkClone_, copies[0]), PixelsOf(*userPaintedTexture_, copies[1]),
        originalArtworkClone_->width(), currentDrawingItem_->tolerance);
    if (!region) return false;
    bucket->ShowHint({region->x + 0.5f, region->y + 0.5f}, currentDrawingItem_->tolerance, duration);
    return true;
}

Ref<FloodFillBrush> PaintController::Bucket() const {
    if (!engine::IsAlive(brushFactory)) return nullptr;
    auto bucket = std::dynamic_pointer_cast<FloodFillBrush>(brushFactory->SelectedBrush());
    for (const auto& [name, brush] : brushFactory->brushesPool())
        if (!bucket) bucket = std::dynamic_pointer_cast<FloodFillBrush>(brush);
    return bucket;
}

float PaintController::Progress() const {
    if (!engine::IsAlive(originalArtworkClone_) || !engine::IsAlive(userPaintedTexture_) || !currentDrawingItem_)
        return 0;
    std::vector<engine::Color32> copies[2];
    const RedBytes lineArt = LineArtReds(*originalArtworkClone_, copies[0]);
    const auto colourLayer = PixelsOf(*userPaintedTexture_, copies[1]);
    const TallyKey key{originalArtworkClone_->GetInstanceID(), userPaintedTexture_->GetInstanceID(),
                       userPaintedTexture_->width(), userPaintedTexture_->height(), currentDrawingItem_->tolerance};
    // Only the rows the colour layer's uploads changed since the last count are counted again.
    const auto changed =
        key == talliedKey_ ? userPaintedTexture_->ChangedSince(talliedVersion_) : std::optional<engine::TexelRect>();
    if (!changed)
        progressTally_.CountAll(lineArt, colourLayer, key.width, key.tolerance);
    else if (!changed->Empty())
        progressTally_.CountRows(lineArt, colourLayer, changed->y, changed->y + changed->height - 1);
    talliedKey_ = key;
    talliedVersion_ = userPaintedTexture_->contentVersion();
    return progressTally_.Share();
}

void PaintController::Record(const StrokeHistory::Entry& entry) {
    ++changeCount_;
    if (history_ && !restoringHistory_) history_->Append(entry);
}

engine::Task<Ref<engine::SpriteRenderer>> PaintController::OpenDrawingAsync(Ref<DrawingItem> drawingItem) {
    // The line art and a saved colour layer decode on workers side by side. A grey line art, as
    // most are, comes as one byte a pixel, kept so on the CPU and the GPU alike: a quarter of the
    // memory and of the upload.
    auto lineArtLoad = drawingItem->GetOriginalArtworkAsync();
    auto savedLayerLoad = drawingItem->GetUserModifiedArtworkAsync();
    // A blank colour layer needs only the size in the line art's header: it is made while the line
    // art decodes.
    std::optional<engine::Task<Ref<engine::Texture2D>>> blankLoad;
    if (!drawingItem->IsUserModified())
        if (const auto size = drawingItem->LineArtSize()) blankLoad.emplace(BlankColourLayerAsync(size->x, size->y));
    auto originalArtwork = co_await lineArtLoad;
    if (!engine::IsAlive(originalArtwork))
        throw std::runtime_error("the line art of '" + drawingItem->artworkName + "' could not be loaded");
    // Nothing writes into the line art, so the painting keeps the picture as loaded, uncopied.
    drawingItem->TakeArtWork();
    originalArtworkClone_ = originalArtwork;
    drawingItem->gapJoins.clear();
    // The search for gaps in the lines runs on a worker while the colour layer loads and the brush
    // in hand binds; the joins it finds go into the bucket's working copy when it ends. It starts
    // before anything else is made: it takes longest.
    std::optional<engine::Task<std::vector<GapCloser::Join>>> findJoins;
    if (const int maxGap = drawingItem->MaxGap(originalArtworkClone_->width()); maxGap > 0) {
        // The worker gets a byte a pixel, not a copy of the picture.
        std::vector<engine::Color32> copy;
        auto ink = GapCloser::MarkInk(LineArtReds(*originalArtworkClone_, copy), originalArtworkClone_->width(),
                                      originalArtworkClone_->height(), drawingItem->tolerance);
        findJoins.emplace(engine::RunOnWorker(
            [ink = std::move(ink), maxGap]() mutable { return GapCloser::FindJoinsInInk(std::move(ink), maxGap); }));
    }

    auto spriteObject = engine::GameObject::Create(drawingItem->artworkName, &contentRoot->transform());
    auto renderer = spriteObject->AddComponent<engine::SpriteRenderer>();
    renderer->material = spriteMaterial;
    renderer->sprite = UtilitiesTexture::CreateSprite(originalArtworkClone_);
    spriteObject->transform().SetLocalPosition(engine::Vector3::Zero());
    spriteObject->transform().SetLocalScale(engine::Vector3::One());

    // Each picture-sized step in a frame of its own, so the loader keeps moving: the next frame
    // uploads the line art decoded on a worker.
    co_await engine::NextFrame();
    userPaintedTexture_ = co_await savedLayerLoad;
    Ref<engine::Texture2D> blank;
    if (blankLoad) blank = co_await *blankLoad;
    const bool blankFits = engine::IsAlive(blank) && blank->width() == originalArtworkClone_->width() &&
                           blank->height() == originalArtworkClone_->height();
    if (!engine::IsAlive(userPaintedTexture_) && blankFits) userPaintedTexture_ = std::exchange(blank, nullptr);
    if (engine::IsAlive(blank)) engine::Destroy(blank);
    if (!engine::IsAlive(userPaintedTexture_)) {
        userPaintedTexture_ = co_await GetUserPaintedTextureAsync(drawingItem, originalArtworkClone_);
        co_await engine::NextFrame();
    }

    spriteMaterial->SetTexture("_Black_And_White_Empty_Texture", originalArtworkClone_);
    spriteMaterial->SetTexture("_User_Painted_Texture", userPaintedTexture_);
    spriteMaterial->SetColor("_Previous_Color_At_Start_Position", engine::Color(1, 1, 1, 1));
    // What a free-hand stroke paints into until it dries into the colour layer.
    drawingRenderTexture_ = engine::RenderTexture::Create(userPaintedTexture_->width(), userPaintedTexture_->height(),
                                                          engine::RenderTextureFormat::ARGB32, "drawingRenderTexture");
    spriteMaterial->SetTexture("_RenderTexture", drawingRenderTexture_);

    if (engine::IsAlive(zoomAndPanController)) co_await zoomAndPanController->InitializeAsync(renderer);
    const Ref<BrushBase> inHand = engine::IsAlive(brushFactory) ? brushFactory->SelectedBrush() : nullptr;
    const auto bucketInHand = std::dynamic_pointer_cast<FloodFillBrush>(inHand);
    if (engine::IsAlive(inHand)) inHand->PrepareForDrawing(renderer, originalArtworkClone_, drawingItem);
    if (findJoins) {
        drawingItem->gapJoins = co_await *findJoins;
        if (bucketInHand) bucketInHand->CloseGaps(renderer, drawingItem);
    }
    co_return renderer;
}

engine::Task<Ref<engine::Texture2D>> PaintController::GetUserPaintedTextureAsync(
    Ref<DrawingItem> drawingItem, Ref<engine::Texture2D> originalArtwork) {
    auto saved = co_await drawingItem->GetUserModifiedArtworkAsync();
    if (engine::IsAlive(saved)) co_return saved;
    auto blank = BlankColourLayerAsync(originalArtwork->width(), originalArtwork->height());
    co_return co_await blank;
}

engine::Task<> PaintController::FinishDrawingAsync() {
    // A free-hand stroke still under the finger ends here, so what it painted is saved with the rest.
    if (isStrokeCreated) co_await ProccessTheEndOfTheStroke();
    // The brushes' picture-sized working copies are not needed to save. After a failed save the
    // next stroke binds its brush again.
    if (brushFactory) brushFactory->ResetPooledBrushes();
    if (isDirty_) co_await SaveDrawingDataAsync();
    DestroyPainting();
    CleanUndoRedoStacks();
}

engine::Task<> PaintController::SaveDrawingDataAsync() {
    // The composite is only the thumbnail's source: where it is the two layers multiplied, the
    // thumbnail is scaled from them, and the picture-sized composite is never made.
    Ref<engine::Texture2D> thumbnail;
    if (CompositeIsTheLayers()) {
        thumbnail = DrawingComposite::ScaledTo(*originalArtworkClone_, *userPaintedTexture_, "thumbnail", 256, 256);
    } else {
        auto composite = GenerateModfifiedDrawingTexture();
        thumbnail = UtilitiesTexture::ScaleTo(composite, "thumbnail", false, 256, 256);
        engine::Destroy(composite);
    }
    try {
        co_await databaseController->SaveModifiedDrawingAsync(currentDrawingItem_, userPaintedTexture_, thumbnail);
    } catch (...) {
        engine::Destroy(thumbnail);
        throw;
    }
    engine::Destroy(thumbnail);
    const float progress = Progress();
    Record(StrokeHistory::Saved(progress));
    currentDrawingItem_->savedProgress = progress;
}

Ref<engine::Texture2D> PaintController::GenerateModfifiedDrawingTexture() {
    return RenderPicture(originalArtworkClone_->width(), originalArtworkClone_->height(), false);
}

bool PaintController::CompositeIsTheLayers() const {
    // Paint still wet under a finger is only in the material.
    return originalArtworkClone_->width() == userPaintedTexture_->width() &&
           originalArtworkClone_->height() == userPaintedTexture_->height() &&
           !spriteMaterial->IsKeywordEnabled(ShaderBasedBrush::kWetPaintKeyword);
}

Ref<engine::Texture2D> PaintController::RenderPicture(int w, int h, bool withSplash) {
    // At the drawing's own size the finished picture is the two layers multiplied texel by texel,
    // which the CPU does in a fraction of what a picture-sized draw and its read-back cost. A
    // splash, paint still wet and other sizes the GPU draws.
    const bool splashShows = withSplash && spriteMaterial->IsKeywordEnabled(FloodFillBrush::kSplashKeyword);
    if (w == originalArtworkClone_->width() && h == originalArtworkClone_->height() && !splashShows &&
        CompositeIsTheLayers())
        return DrawingComposite::Of(*originalArtworkClone_, *userPaintedTexture_);
    auto result = UtilitiesTexture::CreateTexture2D(w, h, "composite", engine::TextureFormat::RGBA32);
    auto temporary =
        UtilitiesTexture::CreateEmptyRenderTexture(w, h, true, "composite", engine::RenderTextureFormat::ARGB32);
    // The line art over the colour layer as it stands: a splash still spreading on screen would
    // leave part of a fresh fill in its old colour in the thumbnail or a shared picture.
    const bool splashing = spriteMaterial->IsKeywordEnabled(FloodFillBrush::kSplashKeyword);
    if (!withSplash) spriteMaterial->DisableKeyword(FloodFillBrush::kSplashKeyword);
    // A hint is the screen's, never the picture's.
    const bool hinting = spriteMaterial->IsKeywordEnabled(FloodFillBrush::kHintKeyword);
    spriteMaterial->DisableKeyword(FloodFillBrush::kHintKeyword);
    // A picture of the drawing's own size takes one texel a pixel, without filtering.
    if (w == originalArtworkClone_->width() && h == originalArtworkClone_->height())
        spriteMaterial->EnableKeyword(kCompositeKeyword);
    engine::Graphics::Blit(nullptr, temporary, *spriteMaterial, 0);
    spriteMaterial->DisableKeyword(kCompositeKeyword);
    if (splashing) spriteMaterial->EnableKeyword(FloodFillBrush::kSplashKeyword);
    if (hinting) spriteMaterial->EnableKeyword(FloodFillBrush::kHintKeyword);
    // The read-back uploads what it read, so the result's GPU copy needs no copy of its own.
    UtilitiesTexture::CopyFromGPUToCPU_Synchronously(*result, *temporary);
    engine::RenderTexture::ReleaseTemporary(temporary);
    engine::RenderTexture::SetActive(nullptr);
    return result;
}

engine::Task<> PaintController::RestartAsync() {
    co_await databaseController->DeleteModifiedDrawingFilesAsync(currentDrawingItem_);
    if (history_) history_->Clear();
    currentDrawingItem_->savedProgress = 0;
    if (brushFactory) brushFactory->ResetPooledBrushes();
    co_await InitializeAsync(currentDrawingItem_);
    isDirty_ = false;
}

void PaintController::DestroyPainting() {
    if (engine::IsAlive(userPaintedTexture_)) engine::Destroy(userPaintedTexture_);
    if (engine::IsAlive(originalArtworkClone_)) engine::Destroy(originalArtworkClone_);
    if (engine::IsAlive(drawingRenderTexture_)) engine::Destroy(drawingRenderTexture_);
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
        if (!camera) throw std::logic_error("no camera");
        engine::Vector3 world =
            camera->ScreenToWorldPoint(engine::Vector3(screenSpaceStartPosition.x, screenSpaceStartPosition.y, 0));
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
        reporter.Log("brushFactory:" + engine::ToString(brushFactory) +
                     ", currentDrawingItem:" + engine::ToString(currentDrawingItem_) +
                     ", CurrentDrawingSpriteRenderer:" + engine::ToString(currentDrawingSpriteRenderer_) +
                     ", userPaintedTexture:" + engine::ToString(userPaintedTexture_) +
                     ", originalArtworkClone:" + engine::ToString(originalArtworkClone_) +
                     ", strokesToUndo:" + (strokesToUndo_ ? strokesToUndo_->ToString() : std::string("null")));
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
    if (!camera) return;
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
    Record(HistoryEntryOf(*stroke));
    currentStrokeCommand_ = nullptr;
}

std::shared_ptr<StrokeCommand> PaintController::TakeUndoStep() {
    std::shared_ptr<StrokeCommand> command;
    if (!strokesToUndo_ || !strokesToUndo_->TryPop(command)) return nullptr;
    command->TagAsRestoredCommand();
    strokesToRedo_->Push(UtilitiesCommands::Clone(*command));
    return command;
}

std::shared_ptr<StrokeCommand> PaintController::TakeRedoStep() {
    std::shared_ptr<StrokeCommand> command;
    if (!strokesToRedo_ || !strokesToRedo_->TryPop(command)) return nullptr;
    strokesToUndo_->Push(UtilitiesCommands::Clone(*command));
    return command;
}

engine::Task<> PaintController::UndoAsync() {
    auto command = TakeUndoStep();
    if (!command) co_return;
    Record(StrokeHistory::Of(StrokeHistory::Kind::Undo));
    co_await command->Brush->ProcessUndoStrokeAsync(command);
    isDirty_ = true;
}

engine::Task<> PaintController::RedoAsync() {
    auto command = TakeRedoStep();
    if (!command) co_return;
    Record(StrokeHistory::Of(StrokeHistory::Kind::Redo));
    // The points too: a free-hand stroke comes back whole, not as its start point alone.
    co_await command->Brush->RedrawStrokeAsync(command);
}

}  // namespace tessery
