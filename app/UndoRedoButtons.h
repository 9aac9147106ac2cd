// The undo and redo buttons act only when there is something to undo or redo; otherwise they
// cannot be pressed and their icons (the child named "Icon") fade to the disabled opacity.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Button.h"

namespace tessery {
class PaintController;
}

namespace tessery::app {

class UndoRedoButtons : public engine::ComponentBase<UndoRedoButtons> {
public:
    engine::Ref<PaintController> paintController;
    engine::Ref<engine::Button> undoButton;
    engine::Ref<engine::Button> redoButton;

    void LateUpdate() override;

private:
    static void SetAvailable(engine::Button& button, bool available);
};

}  // namespace tessery::app
