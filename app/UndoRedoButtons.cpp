/*
 * Compares the paint controller's undo and redo stacks with the two buttons after every frame's
 * updates, so no code that changes a stack has to notify them. A missing stack counts as empty.
 */
#include "app/UndoRedoButtons.h"

#include "app/LayoutKit.h"
#include "tessery/controllers/PaintController.h"

namespace tessery::app {

void UndoRedoButtons::LateUpdate() {
    if (!engine::IsAlive(paintController)) return;
    const auto& undo = paintController->strokesToUndo();
    const auto& redo = paintController->strokesToRedo();
    if (undoButton) SetAvailable(*undoButton, undo && !undo->empty());
    if (redoButton) SetAvailable(*redoButton, redo && !redo->empty());
}

void UndoRedoButtons::SetAvailable(engine::Button& button, bool available) {
    // The icon is touched only when availability changes.
    if (button.interactable == available) return;
    button.interactable = available;
    if (auto icon = button.gameObject()->FindChild("Icon"))
        if (auto glyph = icon->GetComponent<engine::Graphic>())
            glyph->color.a = available ? 1.f : Look::kDisabledOpacity;
}

}  // namespace tessery::app
