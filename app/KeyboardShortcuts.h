// The desktop keyboard on the painting screen: the undo and redo shortcuts start the paint
// controller's undo and redo (without waiting for them, as the buttons do), and the digit keys 1 to
// 9 pick the first nine colours of the selected brush's colour catalogue (through the colour
// palette when it shows them, so the palette selects the swatch as a tap would).
#pragma once

#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class InputAction;
}

namespace tessery {
class BrushFactory;
class ColorsPaletteController;
class PaintController;
}  // namespace tessery

namespace tessery::app {

class KeyboardShortcuts : public engine::ComponentBase<KeyboardShortcuts> {
public:
    engine::Ref<PaintController> paintController;
    engine::Ref<BrushFactory> brushFactory;
    // May be none.
    engine::Ref<ColorsPaletteController> colorsPalette;

    void OnEnable() override;
    void OnDisable() override;

    // Makes colour `index` (from 0) of the selected brush's catalogue its stroke colour; false
    // when there is no such colour.
    bool SelectColor(size_t index) const;

private:
    template <class Fn>
    void Bind(engine::InputAction& action, Fn handler);

    std::vector<std::pair<engine::InputAction*, int>> handlerIds_;
};

}  // namespace tessery::app
