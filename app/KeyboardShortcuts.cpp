/*
 * Ties keys to painting while the component is enabled: OnEnable hooks handlers to the shared
 * input actions and notes them in handlerIds_, and OnDisable unhooks them from that list. Digit
 * keys go through SelectColor, which prefers the palette and otherwise sets the colour on the
 * brush asset.
 */
#include "app/KeyboardShortcuts.h"

#include "engine/input/TouchInput.h"
#include "tessery/brushes/BrushBase.h"
#include "tessery/brushes/BrushFactory.h"
#include "tessery/controllers/ColorsPaletteController.h"
#include "tessery/controllers/PaintController.h"
#include "tessery/data/ColorDescriptor.h"
#include "tessery/data/PaintBrushAsset.h"

namespace tessery::app {

template <class Fn>
void KeyboardShortcuts::Bind(engine::InputAction& action, Fn handler) {
    handlerIds_.emplace_back(&action, action.AddPerformedHandler([handler](const auto&) { handler(); }));
    action.Enable();
}

void KeyboardShortcuts::OnEnable() {
    using engine::Shortcut;
    using engine::TouchInput;
    auto& input = TouchInput::Main();
    Bind(input.Action(Shortcut::Undo), [this] {
        if (engine::IsAlive(paintController)) (void)paintController->UndoAsync();
    });
    Bind(input.Action(Shortcut::Redo), [this] {
        if (engine::IsAlive(paintController)) (void)paintController->RedoAsync();
    });
    // Key 1 picks index 0 and key 9 index 8.
    for (int digit = 1; digit <= 9; ++digit)
        Bind(input.Action(TouchInput::NumberKey(digit)), [this, digit] { SelectColor(size_t(digit - 1)); });
}

void KeyboardShortcuts::OnDisable() {
    // The handlers capture `this`, so they must be gone before the component is. The actions
    // themselves stay enabled.
    for (auto& [action, id] : handlerIds_) action->RemovePerformedHandler(id);
    handlerIds_.clear();
}

bool KeyboardShortcuts::SelectColor(size_t index) const {
    if (!engine::IsAlive(brushFactory)) return false;
    auto brush = brushFactory->SelectedBrush();
    if (!engine::IsAlive(brush) || !brush->brushAsset) return false;
    const auto colors = brush->brushAsset->GetAllColors();
    if (index >= colors.size()) return false;
    // The palette may show another brush or have fewer swatches than the asset has colours; the
    // index would then not fit it, so the asset is set directly.
    if (engine::IsAlive(colorsPalette) && colorsPalette->CurrentBrush() &&
        colorsPalette->CurrentBrush()->brushAsset == brush->brushAsset && index < colorsPalette->children.size()) {
        colorsPalette->children[index]->Select(true);
        return true;
    }
    brush->brushAsset->SetPrefferedColor(colors[index]);
    return true;
}

}  // namespace tessery::app
