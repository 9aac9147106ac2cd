// The screen flow: moves the user between the gallery and the painting screen, runs the painting
// screen's menu (back, undo, redo, restart with confirmation, share) and the music switch, connects
// the brush palette to the colour palette (remembering the colour last picked per colour
// catalogue), raises the music when a drawing opens from the gallery and lowers it on leaving, and
// asks for a rating after a finished drawing.
//
// Choices where the flow was open:
// - Opening and leaving run one at a time: a tap on a cell, on back or on a menu button while one
//   runs is ignored.
// - An open that fails (a drawing that does not decode) puts the loader away, says so in a notice
//   and leaves the gallery as it was. A save that fails keeps the painting open, says why, and the
//   next back tries again.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIEvent.h"
#include "tessery/controllers/IScreenFlow.h"

namespace tessery {

class AudioController;
class BrushBase;
class BrushesPaletteController;
class ColorDescriptor;
class ColorsAsset;
class ColorsPaletteController;
class DialogController;
class DrawingItem;
class GalleryController;
class GalleryItem;
class ICrossPromoController;
class IDrawingGeneratorController;
class IRateUsController;
class LoaderController;
class NoticeController;
class PaintController;
class PaletteBrushItem;
class PaletteColorItem;
class ShareController;

class HUDController : public engine::ComponentBase<HUDController>, public IScreenFlow {
public:
    static constexpr float kMusicFadeSeconds = 4;

    // Settings wired with the layout.
    engine::Color cameraBackground{0.957f, 0.945f, 0.918f, 1};
    engine::Ref<PaintController> paintController;
    engine::Ref<GalleryController> galleryController;
    engine::Ref<BrushesPaletteController> brushesPalette;
    engine::Ref<ColorsPaletteController> colorsPalette;
    engine::Ref<LoaderController> loaderController;
    engine::Ref<DialogController> clearDialogController;
    engine::Ref<AudioController> audioController;
    engine::Ref<ShareController> shareController;
    engine::Ref<IRateUsController> rateUsController;
    // Both may be none until the online features exist; the generator's button then stays hidden.
    engine::Ref<ICrossPromoController> crossPromoController;
    engine::Ref<IDrawingGeneratorController> drawingGeneratorController;
    // Where failures to open or save are told; may be none.
    engine::Ref<NoticeController> noticeController;
    engine::Ref<engine::GameObject> mainPanel;
    engine::Ref<engine::Image> topBlankPanel;
    engine::Ref<engine::Image> bottomBlankPanel;
    engine::Ref<engine::Button> backBtn, undoBtn, redoBtn, cleanBtn, shareBtn, generateImageBtn;
    // Shares the open page's time-lapse; may be absent.
    engine::Ref<engine::Button> timelapseBtn;
    // Pulses the largest region not yet coloured; may be absent.
    engine::Ref<engine::Button> hintBtn;
    // On means muted.
    engine::Ref<engine::Toggle> audioToggle;
    std::string appURL = "To Be Filled From BuildProcessor";
    // Raised each time the user has left a drawing and the gallery is back.
    engine::UIEvent<> onDrawingDone;

    // Run-time state.
    engine::Ref<BrushBase> lastSelectedBrush;
    // By catalogue identity.
    std::map<engine::Ref<ColorsAsset>, engine::Ref<ColorDescriptor>> lastSelectedColors;
    bool isAwaitingCleanDialog = false;
    bool shouldRateUsAfterHeFinisDrawing = false;

    void Awake() override { HideHUD(); }
    // The page generator holds the flow to open what it makes: the flow lets go of it, so that
    // neither keeps the other alive once the scene is gone.
    void OnDestroy() override { drawingGeneratorController = nullptr; }

    void Initialize() override;
    void ShowHUD() override;
    void HideHUD();
    engine::Task<void> OnGalleryItemSelectedAsync(engine::Ref<GalleryItem> selectedGalleryItem);
    // False when another open or leave was running, or the drawing could not be opened.
    engine::Task<bool> OpenDrawingAsync(engine::Ref<DrawingItem> drawingItem);
    // False when another open or leave was running, or the save failed (the painting stays open).
    engine::Task<bool> GetBackFromPaintPanelAsync();
    engine::Task<void> UndoAsync();
    engine::Task<void> RedoAsync();
    engine::Task<void> RestartAsync();
    // The picture as it looks now, to the share controller; nothing when none can be made.
    void Share();
    // The open page's history as an animated WebP beside the shared pictures.
    void ShareTimelapse();
    // Shows where to colour next.
    void ShowHint();
    // Opens the page generator's screen over the gallery, when there is one; says so when it
    // cannot reach the service.
    engine::Task<void> ShowGenerateAIImage();
    // The cross-promotion button sits in the gallery's header: shown with the gallery, hidden with it.
    void ShowCrossPromo();
    void HideCrossPromo();
    engine::Task<void> OnBrushSelectedAsync(engine::Ref<PaletteBrushItem> selectedBrushItem);
    void OnColorSelected(const engine::Ref<PaletteColorItem>& selectedColorItem);
    void SaveLastSelectedColor(const engine::Ref<PaletteColorItem>& selectedColorItem,
                               const engine::Ref<ColorsAsset>& colorsAsset);
    static bool AreSharingSameColors(const BrushBase& brush1, const BrushBase& brush2);

    // Opening or leaving a drawing is under way.
    bool IsBusy() const { return isBusy_; }
    // A drawing is open on the painting screen.
    bool IsPainting() const { return isPainting_; }

private:
    void SetBlankPanels(bool top, bool bottom);
    bool isBusy_ = false;
    bool isPainting_ = false;
    bool controlsWired_ = false;
};

}  // namespace tessery
