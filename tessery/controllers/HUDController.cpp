/*
 * Turns taps on the gallery, the palettes and the painting menu into calls on the controllers that
 * do the work, and decides which screen is up. Initialize must run before ShowHUD, since it wires
 * the handlers. From then on isBusy_ and isPainting_ guard the flow: OpenDrawingAsync sets the
 * second once a page has loaded, GetBackFromPaintPanelAsync clears it once the page is saved, and
 * the menu actions return early unless a page is open and nothing is under way. Brush and colour
 * picks meet in lastSelectedColors, which one handler writes and the other reads.
 */
#include "tessery/controllers/HUDController.h"

#include "engine/async/Scheduler.h"
#include "engine/graphics/Camera.h"
#include "tessery/brushes/BrushBase.h"
#include "tessery/controllers/AudioController.h"
#include "tessery/controllers/BrushesPaletteController.h"
#include "tessery/controllers/ColorsPaletteController.h"
#include "tessery/controllers/DialogController.h"
#include "tessery/controllers/DrawingGeneratorController.h"
#include "tessery/controllers/GalleryController.h"
#include "tessery/controllers/ICrossPromoController.h"
#include "tessery/controllers/IDrawingGeneratorController.h"
#include "tessery/controllers/IRateUsController.h"
#include "tessery/controllers/PaintController.h"
#include "tessery/controllers/ShareController.h"
#include "tessery/data/DrawingItem.h"
#include "tessery/other/UtilitiesGeneral.h"
#include "tessery/ui/LoaderController.h"
#include "tessery/ui/NoticeController.h"

namespace tessery {

using engine::Ref;
using engine::Task;

namespace {

// Frames a stroke still ending (its splash) may take before the drawing is put away regardless.
constexpr int kMaxFramesForAStrokeToEnd = 10 * 60;

// Clears a flag when the scope ends, however it ends.
struct FlagScope {
    bool& flag;
    // Raises the flag at once, so a coroutine that holds a FlagScope shows as running from before
    // its first wait until it returns or throws.
    explicit FlagScope(bool& f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
};

}  // namespace

void HUDController::Initialize() {
    if (auto camera = engine::Camera::main()) camera->backgroundColor = cameraBackground;
    if (topBlankPanel) topBlankPanel->color = cameraBackground;
    if (bottomBlankPanel) bottomBlankPanel->color = cameraBackground;

    // Start-up calls this again when a later step failed: each control keeps its one handler.
    if (!controlsWired_) {
        galleryController->onItemSelected.AddListener(
            [this](const Ref<GalleryItem>& cell) { static_cast<void>(OnGalleryItemSelectedAsync(cell)); });
        brushesPalette->onItemSelected.AddListener(
            [this](const Ref<PaletteBrushItem>& item) { static_cast<void>(OnBrushSelectedAsync(item)); });
        colorsPalette->onItemSelected.AddListener([this](const Ref<PaletteColorItem>& item) { OnColorSelected(item); });
        // A click handler cannot wait for the task it starts, so overlapping taps are turned away
        // by the flags tested at the top of each coroutine.
        backBtn->onClick.AddListener([this] { static_cast<void>(GetBackFromPaintPanelAsync()); });
        undoBtn->onClick.AddListener([this] { static_cast<void>(UndoAsync()); });
        redoBtn->onClick.AddListener([this] { static_cast<void>(RedoAsync()); });
        cleanBtn->onClick.AddListener([this] { static_cast<void>(RestartAsync()); });
        shareBtn->onClick.AddListener([this] { Share(); });
        if (timelapseBtn) timelapseBtn->onClick.AddListener([this] { ShareTimelapse(); });
        if (hintBtn) hintBtn->onClick.AddListener([this] { ShowHint(); });
        audioToggle->onValueChanged.AddListener([this](bool muted) { audioController->ChangeMusicMuteStatus(muted); });
        if (generateImageBtn) {
            generateImageBtn->onClick.AddListener([this] { static_cast<void>(ShowGenerateAIImage()); });
            // Decided once, at the first wiring: a generator assigned after that does not bring
            // the button back.
            generateImageBtn->gameObject()->SetActive(drawingGeneratorController != nullptr);
        }
        if (rateUsController)
            rateUsController->ShouldRateUsAfterPlayingABit.AddListener(
                [this] { shouldRateUsAfterHeFinisDrawing = true; });
        controlsWired_ = true;
    }

    audioToggle->SetIsOn(audioController->ShouldMuteMusicSound());
    paintController->EnableInputActions();
    // Must follow the wiring above: the prompt raises ShouldRateUsAfterPlayingABit inside its
    // Initialize, and a listener added later would miss it.
    if (rateUsController) rateUsController->Initialize();
    galleryController->Initialize();
}

void HUDController::ShowHUD() {
    if (mainPanel) mainPanel->SetActive(true);
    SetBlankPanels(true, true);
    galleryController->Show();
    ShowCrossPromo();
}

// Also called from Awake, so the panels stay down until start-up calls ShowHUD.
void HUDController::HideHUD() {
    if (mainPanel) mainPanel->SetActive(false);
    SetBlankPanels(false, false);
}

void HUDController::SetBlankPanels(bool top, bool bottom) {
    if (topBlankPanel) topBlankPanel->gameObject()->SetActive(top);
    if (bottomBlankPanel) bottomBlankPanel->gameObject()->SetActive(bottom);
}

// The cell is taken by value, so the coroutine keeps its own reference while the page loads. The
// music is raised here and not in OpenDrawingAsync, so a caller that opens a drawing directly
// leaves the volume alone.
Task<void> HUDController::OnGalleryItemSelectedAsync(Ref<GalleryItem> selectedGalleryItem) {
    const bool opened = co_await OpenDrawingAsync(selectedGalleryItem->ItemData);
    if (!opened) co_return;
    audioController->UpdateMusicVolume(1, kMusicFadeSeconds, false, engine::Ease::InQuint);
}

Task<bool> HUDController::OpenDrawingAsync(Ref<DrawingItem> drawingItem) {
    if (isBusy_) co_return false;
    // Set before the first wait, so a second tap in the same frame already finds the flow busy;
    // every return below clears it.
    FlagScope busy(isBusy_);
    loaderController->Show(false, true, true, false, false, false, true, false);
    try {
        co_await paintController->InitializeAsync(drawingItem);
    } catch (const std::exception& error) {
        loaderController->Hide();
        UtilitiesGeneral::PrintWarning("'" + drawingItem->artworkName + "' could not be opened: " + error.what());
        if (noticeController) noticeController->Show("Couldn't open this page. Please pick another one.");
        co_return false;
    }
    // The screens change only once the page has loaded. Until here the gallery is still up behind
    // the loader, so a failed open has only the loader to put away.
    if (mainPanel) mainPanel->SetActive(false);
    galleryController->Hide();
    paintController->Show();
    brushesPalette->Show();
    colorsPalette->Show();
    loaderController->Hide();
    if (bottomBlankPanel) bottomBlankPanel->gameObject()->SetActive(true);
    isPainting_ = true;
    co_return true;
}

// Leaves the page in a fixed order: stop input, let the last stroke end, save, then swap the
// screens. A failed save returns before isPainting_ is cleared, so the menu goes on working on the
// same page.
Task<bool> HUDController::GetBackFromPaintPanelAsync() {
    if (isBusy_ || !isPainting_) co_return false;
    {
        FlagScope busy(isBusy_);
        // No new stroke while the painting is written; one still ending finishes first.
        paintController->DisableInputActions();
        // The paint controller drops its current stroke only after the brush has finished it. The
        // limit is 600 frames, which is ten seconds at 60 frames a second and five at 120.
        for (int i = 0; i < kMaxFramesForAStrokeToEnd && paintController->currentStrokeCommand(); ++i)
            co_await engine::NextFrame();
        try {
            // Saves first and destroys the painting and its undo steps afterwards, so an exception
            // from the save leaves both in place for another try.
            co_await paintController->FinishDrawingAsync();
        } catch (const std::exception& error) {
            paintController->EnableInputActions();
            UtilitiesGeneral::PrintWarning(std::string("the painting could not be saved: ") + error.what());
            if (noticeController)
                noticeController->Show(std::string("Couldn't save your colours: ") + error.what() +
                                       ". Your painting stays open.");
            co_return false;
        }
        paintController->EnableInputActions();
        isPainting_ = false;
        paintController->Hide();
        brushesPalette->Hide();
        colorsPalette->Hide();
        galleryController->Show();
        if (mainPanel) mainPanel->SetActive(true);
        SetBlankPanels(false, false);
    }
    // Raised after the scope above has cleared isBusy_, so a listener may open another drawing
    // straight away without being refused.
    onDrawingDone.Invoke();
    audioController->UpdateMusicVolume(0, kMusicFadeSeconds, false, engine::Ease::OutQuint);
    // The result waits for the prompt as well: a caller gets its true only when the rating request
    // is over.
    if (shouldRateUsAfterHeFinisDrawing && rateUsController && !rateUsController->WasAskedToRateUsThisSession())
        co_await rateUsController->AskToRateUsAsync(0);
    co_return true;
}

Task<void> HUDController::UndoAsync() {
    // A step taken during an open or a save would work on a colour layer that is being loaded or
    // written.
    if (isBusy_ || !isPainting_) co_return;
    co_await paintController->UndoAsync();
}

Task<void> HUDController::RedoAsync() {
    if (isBusy_ || !isPainting_) co_return;
    co_await paintController->RedoAsync();
}

Task<void> HUDController::RestartAsync() {
    if (isAwaitingCleanDialog || isBusy_ || !isPainting_) co_return;
    // Keeps a second tap from opening another dialog while this one waits for its answer.
    isAwaitingCleanDialog = true;
    const int pressed = co_await clearDialogController->ShowDialogAsync();
    // Button 0 confirms; any other answer leaves the painting as it is.
    if (pressed != 0) {
        isAwaitingCleanDialog = false;
        co_return;
    }
    // The flag is up already; the scope is here to lower it when the restart ends, even by an
    // exception. The restart deletes the saved files, clears the history and opens the page
    // afresh.
    FlagScope clearing(isAwaitingCleanDialog);
    co_await paintController->RestartAsync();
}

void HUDController::ShowHint() {
    if (isBusy_ || !isPainting_) return;
    paintController->ShowHint();
}

void HUDController::ShareTimelapse() {
    if (isBusy_ || !isPainting_) return;
    const auto& item = paintController->currentDrawingItem();
    if (!item) return;
    shareController->pictureName = item->artworkName;
    static_cast<void>(shareController->ShareTimelapseAsync(item->artworkName));
}

void HUDController::Share() {
    // The picture is made from the open page's line art, whose size is read without a null check,
    // so a page must be open here.
    if (isBusy_ || !isPainting_) return;
    auto picture = paintController->GenerateModfifiedDrawingTexture();
    if (!engine::IsAlive(picture)) return;
    if (const auto& item = paintController->currentDrawingItem()) shareController->pictureName = item->artworkName;
    shareController->ShareImage(picture, appURL);
}

Task<void> HUDController::ShowGenerateAIImage() {
    if (isBusy_ || !drawingGeneratorController) co_return;
    const bool shown = co_await drawingGeneratorController->ShowMainPanelAsync();
    if (!shown && noticeController) noticeController->Show(IDrawingGeneratorController::kUnreachableNotice);
}

void HUDController::ShowCrossPromo() {
    if (crossPromoController) crossPromoController->Show();
}

void HUDController::HideCrossPromo() {
    if (crossPromoController) crossPromoController->Hide();
}

Task<void> HUDController::OnBrushSelectedAsync(Ref<PaletteBrushItem> selectedBrushItem) {
    const auto& brushTemplate = selectedBrushItem->ItemData.brushTemplate;
    const Ref<BrushBase> brush = brushTemplate ? brushTemplate->GetComponent<BrushBase>() : nullptr;
    // An item without a usable brush changes nothing: the palette, the colour and the last brush
    // stay as they were.
    if (!brush || !brush->brushAsset) co_return;
    // Compared with the brush picked before this one. At the first pick there is none, so
    // keepSwatches is false and the palette is told true.
    const bool keepSwatches = lastSelectedBrush && AreSharingSameColors(*brush, *lastSelectedBrush);
    colorsPalette->PopulatePalette(brush, !keepSwatches);
    engine::Ref<ColorDescriptor> colour;
    // Looked up with find, so a catalogue with no pick yet passes on a null colour and gains no
    // empty entry in the map.
    if (auto it = lastSelectedColors.find(brush->brushAsset->colorsAsset); it != lastSelectedColors.end())
        colour = it->second;
    co_await colorsPalette->SelectPaletteColorAsync(colour);
    lastSelectedBrush = brush;
}

// Asks the palette for its brush because lastSelectedBrush still names the earlier one until
// OnBrushSelectedAsync has finished.
void HUDController::OnColorSelected(const Ref<PaletteColorItem>& selectedColorItem) {
    const auto& brush = colorsPalette->CurrentBrush();
    if (!brush || !brush->brushAsset) return;
    SaveLastSelectedColor(selectedColorItem, brush->brushAsset->colorsAsset);
}

void HUDController::SaveLastSelectedColor(const Ref<PaletteColorItem>& selectedColorItem,
                                          const Ref<ColorsAsset>& colorsAsset) {
    // One colour per catalogue, the latest replacing the one before: pick red with one brush, and
    // another brush on the same catalogue starts from red.
    lastSelectedColors[colorsAsset] = selectedColorItem->colorDescriptor;
}

bool HUDController::AreSharingSameColors(const BrushBase& brush1, const BrushBase& brush2) {
    // Compares the catalogue objects themselves, not their colours: two catalogues with equal
    // swatches still count as different.
    return brush1.brushAsset && brush2.brushAsset && brush1.brushAsset->colorsAsset == brush2.brushAsset->colorsAsset;
}

}  // namespace tessery
