/*
 * Keeps a toggle's state and its graphic in step; handlers run after both are updated, and setting
 * the same state again raises nothing.
 */
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::SetIsOn(bool value) {
    if (value == isOn_) return;
    SetIsOnWithoutNotify(value);
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn_ = value;
    UpdateGraphic();
}

void Toggle::OnPointerClick(Vector2) {
    if (interactable) SetIsOn(!isOn_);
}

void Toggle::UpdateGraphic() {
    if (IsAlive(graphic)) graphic->SetEnabled(isOn_);
}

}  // namespace engine
