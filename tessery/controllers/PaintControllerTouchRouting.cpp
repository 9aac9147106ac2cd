// The touch layer of PaintController: a tap becomes a stroke, a one-finger drag pans (or, with a
// brush that takes points, paints a free-hand stroke), two fingers zoom and pan, and a finger that
// starts on the interface does not act on the drawing.
#include "engine/graphics/SpriteRenderer.h"
#include "engine/input/InputAction.h"
#include "tessery/brushes/BrushBase.h"
#include "tessery/brushes/BrushFactory.h"
#include "tessery/controllers/PaintController.h"
#include "tessery/other/UtilitiesUI.h"
#include "tessery/ui/ZoomAndPanController.h"

namespace tessery {

using engine::InputAction;

bool PaintController::ShouldProccessStrokeCreation() const {
    return currentDrawingSpriteRenderer_ && isPrimaryTouchInContact && !isSecondaryTouchInContact &&
           !isPrimaryFingerHittingUIAreaAtStartPoint && !isStrokeCreated && !wasTwoFingerTouch;
}

bool PaintController::ShouldProccessStrokePoint() const {
    return currentDrawingSpriteRenderer_ && isPrimaryTouchInContact && !isSecondaryTouchInContact &&
           !isPrimaryFingerHittingUIAreaAtStartPoint && isStrokeCreated;
}

bool PaintController::ShouldProccessPan() const {
    return currentDrawingSpriteRenderer_ && (isPrimaryTouchInContact || isSecondaryTouchInContact) &&
           !isPrimaryFingerHittingUIAreaAtStartPoint;
}

bool PaintController::ShouldProccessZoom() const {
    return currentDrawingSpriteRenderer_ && isPrimaryTouchInContact && isSecondaryTouchInContact &&
           !isPrimaryFingerHittingUIAreaAtStartPoint && !isSecondaryFingerHittingUIAreaAtStartPoint;
}

template <class Fn>
void PaintController::Register(InputAction* action, Fn handler) {
    if (!action) return;
    handlerIds_.emplace_back(action, action->AddPerformedHandler(
                                         [handler](const InputAction::CallbackContext& c) { handler(c.ReadValue()); }));
}

void PaintController::RegisterInputHandlers() {
    using engine::Vector2;
    Register(primaryFingerContactAction, [this](Vector2) {
        isPrimaryTouchInContact = true;
        wasTwoFingerTouch = isSecondaryTouchInContact;
    });
    Register(primaryFingerStartAction, [this](Vector2 v) {
        f1StartPos = v;
        isPrimaryFingerHittingUIAreaAtStartPoint = UtilitiesUI::IsHittingUIArea(v);
    });
    Register(primaryFingerPositionAction, [this](Vector2 v) {
        f1Pos = v;
        if (ShouldProccessStrokePoint()) ProccessStrokePoint(f1Pos);
    });
    // A handler starts the routine and does not wait for it.
    Register(primaryFingerReleaseAction, [this](Vector2) { (void)ProcessPrimaryFingerReleaseAsync(); });
    Register(primaryFingerDeltaAction, [this](Vector2 v) {
        f1Delta = v;
        if (!engine::IsAlive(zoomAndPanController)) return;
        // Only the touch's first movement may start a stroke: later ones belong to its pan.
        if (!isFreeHandStrokeTried) {
            isFreeHandStrokeTried = true;
            if (ShouldProccessStrokeCreation() && !zoomAndPanController->IsZoomingOrPanning()) TryFreeHandStroke();
        }
        // A free-hand stroke takes the finger's movements instead of the camera, until a second
        // finger makes the touch a zoom.
        if (isStrokeCreated && !wasTwoFingerTouch) return;
        if (ShouldProccessPan() && isPrimaryTouchInContact && !isSecondaryTouchInContact)
            zoomAndPanController->ProccessOneFingerPan(f1Delta);
        else if (ShouldProccessZoom())
            zoomAndPanController->ProccessZoom(f1Pos, f2Pos);
    });
    Register(secondaryFingerContactAction, [this](Vector2) {
        isSecondaryTouchInContact = true;
        if (isPrimaryTouchInContact) wasTwoFingerTouch = true;
        // Two fingers zoom and pan: a free-hand stroke keeps what it painted so far and ends.
        if (isStrokeCreated) (void)ProccessTheEndOfTheStroke();
    });
    Register(secondaryFingerStartAction, [this](Vector2 v) {
        f2StartPos = v;
        isSecondaryFingerHittingUIAreaAtStartPoint = UtilitiesUI::IsHittingUIArea(v);
    });
    Register(secondaryFingerPositionAction, [this](Vector2 v) { f2Pos = v; });
    Register(secondaryFingerReleaseAction, [this](Vector2) {
        if (engine::IsAlive(zoomAndPanController)) zoomAndPanController->EndProcessing(!isPrimaryTouchInContact, true);
        isSecondaryTouchInContact = false;
        isSecondaryFingerHittingUIAreaAtStartPoint = false;
    });
    Register(secondaryFingerDeltaAction, [this](Vector2 v) {
        f2Delta = v;
        if (engine::IsAlive(zoomAndPanController) && ShouldProccessPan() && isPrimaryTouchInContact &&
            isSecondaryTouchInContact)
            zoomAndPanController->ProccessTwoFingersPan(f1Delta, f2Delta);
    });
}

void PaintController::UnregisterInputHandlers() {
    for (auto& [action, id] : handlerIds_) action->RemovePerformedHandler(id);
    handlerIds_.clear();
}

engine::Task<> PaintController::ProcessPrimaryFingerReleaseAsync() {
    // The flags are cleared even when ending the stroke fails: with no finger down, routing
    // assumes they are clear.
    struct ClearFlags {
        PaintController* self;
        ~ClearFlags() {
            self->isPrimaryTouchInContact = false;
            self->isPrimaryFingerHittingUIAreaAtStartPoint = false;
            self->isStrokeCreated = false;
            self->wasTwoFingerTouch = false;
            self->isFreeHandStrokeTried = false;
        }
    } clearFlags{this};

    if (!engine::IsAlive(zoomAndPanController)) co_return;
    if (zoomAndPanController->IsZoomingOrPanning()) zoomAndPanController->EndProcessing(true, true);
    if (ShouldProccessStrokeCreation() && !zoomAndPanController->IsZoomingOrPanning()) {
        if (ProccessStrokeCreation(f1Pos)) {
            isStrokeCreated = true;
            co_await ProccessTheEndOfTheStroke();
        }
    } else if (ShouldProccessStrokePoint() && !zoomAndPanController->IsZoomingOrPanning()) {
        co_await ProccessTheEndOfTheStroke();
    }
}

void PaintController::TryFreeHandStroke() {
    const auto brush = engine::IsAlive(brushFactory) ? brushFactory->SelectedBrush() : nullptr;
    if (!engine::IsAlive(brush) || !brush->CanProcessStrokePoints()) return;
    // The stroke starts where the finger touched; refused (on a line, say), the drag pans.
    if (!ProccessStrokeCreation(f1StartPos)) return;
    isStrokeCreated = true;
    ProccessStrokePoint(f1Pos);
}

std::array<InputAction*, 10> PaintController::InputActions() const {
    return {primaryFingerContactAction, primaryFingerStartAction,      primaryFingerPositionAction,
            primaryFingerReleaseAction, primaryFingerDeltaAction,      secondaryFingerContactAction,
            secondaryFingerStartAction, secondaryFingerPositionAction, secondaryFingerReleaseAction,
            secondaryFingerDeltaAction};
}

void PaintController::EnableInputActions() {
    for (InputAction* a : InputActions())
        if (a) a->Enable();
}

void PaintController::DisableInputActions() {
    for (InputAction* a : InputActions())
        if (a) a->Disable();
}

}  // namespace tessery
