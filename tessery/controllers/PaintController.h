// The scene component that owns the drawing being coloured: opens it (line art, saved colour
// layer, sprite, camera fit), turns taps into stroke commands for the selected brush, keeps the
// undo and redo stacks, saves the colour layer and a thumbnail when the drawing is left, and
// restarts a drawing from blank.
//
// Three images make up an open drawing: the line art as loaded (originalArtwork), a CPU-readable
// copy of it that the sprite shows and every line test reads (originalArtworkClone), and the
// colour layer (userPaintedTexture), opaque white where nothing is painted. Only the colour layer
// and a thumbnail of the composite are saved. A free-hand stroke paints into the material's
// "_RenderTexture" (drawingRenderTexture) and dries into the colour layer when it ends.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/graphics/Color.h"
#include "tessery/other/ProgressTally.h"
#include "tessery/other/undo/StrokeCommandsStack.h"
#include "tessery/replay/StrokeHistory.h"

namespace engine {
class InputAction;
class Material;
class RenderTexture;
class SpriteRenderer;
class Texture2D;
}  // namespace engine

namespace tessery {

class BrushFactory;
class DatabaseController;
class DrawingItem;
class FloodFillBrush;
class ZoomAndPanController;

class PaintController : public engine::ComponentBase<PaintController> {
public:
    // The drawing material's keyword for a draw one texel a pixel, as the composite is made.
    static constexpr const char* kCompositeKeyword = "COMPOSITE";
    // Settings wired with the layout.
    engine::Ref<engine::GameObject> mainPanel;
    engine::Ref<engine::GameObject> background;
    engine::Ref<DatabaseController> databaseController;
    engine::Ref<ZoomAndPanController> zoomAndPanController;  // may be absent
    engine::Ref<BrushFactory> brushFactory;
    engine::Ref<engine::GameObject> contentRoot;
    engine::Ref<engine::Material> spriteMaterial;
    int maxUndoSteps = 30;
    // Off for whatever replays a drawing's history itself: opening then neither rebuilds undo from
    // the history nor adds to it.
    bool keepsHistory = true;
    float MaxExpectedFingerSpeed = 1000;
    // Touch input actions of the first and second finger; the layout wires them.
    engine::InputAction* primaryFingerContactAction = nullptr;
    engine::InputAction* primaryFingerStartAction = nullptr;
    engine::InputAction* primaryFingerPositionAction = nullptr;
    engine::InputAction* primaryFingerReleaseAction = nullptr;
    engine::InputAction* primaryFingerDeltaAction = nullptr;
    engine::InputAction* secondaryFingerContactAction = nullptr;
    engine::InputAction* secondaryFingerStartAction = nullptr;
    engine::InputAction* secondaryFingerPositionAction = nullptr;
    engine::InputAction* secondaryFingerReleaseAction = nullptr;
    engine::InputAction* secondaryFingerDeltaAction = nullptr;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    engine::Task<> InitializeAsync(engine::Ref<DrawingItem> drawingItem);
    engine::Task<engine::Ref<engine::SpriteRenderer>> OpenDrawingAsync(engine::Ref<DrawingItem> drawingItem);
    engine::Task<engine::Ref<engine::Texture2D>> GetUserPaintedTextureAsync(
        engine::Ref<DrawingItem> drawingItem, engine::Ref<engine::Texture2D> originalArtwork);
    engine::Task<> FinishDrawingAsync();
    engine::Task<> SaveDrawingDataAsync();
    // The composite of line art and colour layer as a CPU-readable texture; the caller owns it.
    engine::Ref<engine::Texture2D> GenerateModfifiedDrawingTexture();
    // The same at another size, and with the splash of the last fill as it stands when
    // `withSplash`, as the screen shows it.
    engine::Ref<engine::Texture2D> RenderPicture(int width, int height, bool withSplash);
    engine::Task<> RestartAsync();
    void DestroyPainting();
    void CleanUndoRedoStacks();

    bool ProccessStrokeCreation(engine::Vector2 screenSpaceStartPosition);
    void ProccessStrokePoint(engine::Vector2 screenSpaceNewPosition);
    engine::Task<> ProccessTheEndOfTheStroke();
    static bool IsProbablyBlack(const engine::Color32& pixel);
    void CalculateSmoothedSpeedValue(engine::Vector2 currentTouchPosition);

    engine::Task<> UndoAsync();
    engine::Task<> RedoAsync();
    // Pulses the largest region of the open page not yet coloured; false when there is none (or
    // no bucket to code it with).
    bool ShowHint(float duration = 1.5f);
    // How much of the open page is coloured, 0 to 1 (PaintingProgress); 0 while none is open.
    float Progress() const;
    // Goes up whenever what the open page shows may have changed: a drawing opened, a stroke
    // ended, an undo, a redo. What shows the page's state redraws when it moves.
    int ChangeCount() const { return changeCount_; }
    // The open drawing's history of strokes; none while no drawing is open.
    const StrokeHistory* history() const { return history_ ? &*history_ : nullptr; }
    // Does again what a history entry records: a stroke drawn as made (with its splash when
    // `asMade`, without when restoring), an undo, a redo.
    engine::Task<> ReplayAsync(const StrokeHistory::Entry& entry, bool asMade);

    void Show();
    void Hide();
    void EnableInputActions();
    void DisableInputActions();

    // Touch routing.
    bool ShouldProccessStrokeCreation() const;
    bool ShouldProccessStrokePoint() const;
    bool ShouldProccessPan() const;
    bool ShouldProccessZoom() const;
    // The first finger's lift: a tap becomes a stroke, a pan or zoom ends.
    engine::Task<> ProcessPrimaryFingerReleaseAsync();
    void ChangeTargetFrameRate(int newValue);

    // State.
    const engine::Ref<engine::SpriteRenderer>& CurrentDrawingSpriteRenderer() const {
        return currentDrawingSpriteRenderer_;
    }
    bool IsDirty() const { return isDirty_; }
    const engine::Ref<DrawingItem>& currentDrawingItem() const { return currentDrawingItem_; }
    const engine::Ref<engine::Texture2D>& originalArtworkClone() const { return originalArtworkClone_; }
    const engine::Ref<engine::Texture2D>& userPaintedTexture() const { return userPaintedTexture_; }
    const std::shared_ptr<StrokeCommandsStack>& strokesToUndo() const { return strokesToUndo_; }
    const std::shared_ptr<StrokeCommandsStack>& strokesToRedo() const { return strokesToRedo_; }
    const std::shared_ptr<StrokeCommand>& currentStrokeCommand() const { return currentStrokeCommand_; }
    float smoothedSpeed() const { return smoothedSpeed_; }

private:
    // Whether the finished picture is the two layers multiplied, as DrawingComposite makes it.
    bool CompositeIsTheLayers() const;
    // The bucket that codes regions: the brush in hand when it is one, else the pool's.
    engine::Ref<FloodFillBrush> Bucket() const;
    std::array<engine::InputAction*, 10> InputActions() const;
    void RegisterInputHandlers();
    void UnregisterInputHandlers();
    template <class Fn>
    void Register(engine::InputAction* action, Fn handler);

    // Touch state.
    engine::Vector2 f1Pos, f2Pos, f1StartPos, f2StartPos, f1Delta, f2Delta;
    bool isPrimaryTouchInContact = false;
    bool isSecondaryTouchInContact = false;
    bool isPrimaryFingerHittingUIAreaAtStartPoint = false;
    bool isSecondaryFingerHittingUIAreaAtStartPoint = false;
    bool isStrokeCreated = false;
    // Both fingers were down at some moment of the first finger's touch: it was a two-finger
    // gesture, and its lift is no tap.
    bool wasTwoFingerTouch = false;
    // The first movement of this touch has asked the selected brush for a free-hand stroke.
    bool isFreeHandStrokeTried = false;
    // Run on the first movement of a one-finger touch: a brush that takes points starts a stroke
    // where the finger touched, and the drag paints instead of panning.
    void TryFreeHandStroke();
    std::vector<std::pair<engine::InputAction*, int>> handlerIds_;

    // Rebuilds undo and redo from the drawing's history, and draws again what was painted after the
    // last save when that save never happened.
    engine::Task<> RestoreHistoryAsync();
    // A history stroke as a command on the open drawing; none when its brush is gone.
    std::shared_ptr<StrokeCommand> StrokeOf(const StrokeHistory::Entry& entry, bool asMade);
    // The stack moves of an undo and a redo; the command to draw, or none when there is nothing.
    std::shared_ptr<StrokeCommand> TakeUndoStep();
    std::shared_ptr<StrokeCommand> TakeRedoStep();
    void Record(const StrokeHistory::Entry& entry);
    // What the progress tally counted: the pictures, their size and the tolerance.
    struct TallyKey {
        int lineArt = 0, colourLayer = 0;
        int width = 0, height = 0, tolerance = 0;
        bool operator==(const TallyKey&) const = default;
    };
    mutable ProgressTally progressTally_;
    mutable TallyKey talliedKey_;
    mutable uint64_t talliedVersion_ = 0;
    std::optional<StrokeHistory> history_;
    int changeCount_ = 0;
    bool restoringHistory_ = false;

    engine::Ref<engine::SpriteRenderer> currentDrawingSpriteRenderer_;
    bool isDirty_ = false;
    engine::Ref<DrawingItem> currentDrawingItem_;
    engine::Ref<engine::Texture2D> originalArtworkClone_;
    engine::Ref<engine::Texture2D> userPaintedTexture_;
    engine::Ref<engine::RenderTexture> drawingRenderTexture_;
    std::shared_ptr<StrokeCommandsStack> strokesToUndo_;
    std::shared_ptr<StrokeCommandsStack> strokesToRedo_;
    std::shared_ptr<StrokeCommand> currentStrokeCommand_;
    float smoothedSpeed_ = 0;
    float currentSpeedVel_ = 0;
    engine::Vector2 previousPosition_;
    float previousTime_ = 0;
};

}  // namespace tessery
