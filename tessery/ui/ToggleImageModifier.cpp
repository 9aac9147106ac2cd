/*
 * Applies the toggle's current state once at start, because the listener added afterwards reports
 * only later changes; with no toggle it does nothing.
 */
#include "tessery/ui/ToggleImageModifier.h"

#include "engine/core/GameObject.h"

namespace tessery {

void ToggleImageModifier::Start() {
    toggle = gameObject()->GetComponent<engine::Toggle>();
    if (!toggle) return;
    UpdateVisual(toggle->isOn());
    toggle->onValueChanged.AddListener([this](bool isOn) { UpdateVisual(isOn); });
}

void ToggleImageModifier::UpdateVisual(bool isOn) {
    if (targetToDisableOnToggle) targetToDisableOnToggle->SetEnabled(!isOn);
}

}  // namespace tessery
