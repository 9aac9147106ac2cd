/*
 * Shades the target graphic between pointer down and up, and raises onClick separately through
 * Press.
 */
#include "engine/ui/Button.h"

namespace engine {

namespace {
constexpr float kPressedShade = 0.85f;
}

void Button::Press() {
    if (interactable && isActiveAndEnabled()) onClick.Invoke();
}

void Button::OnPointerDown(Vector2) {
    // A second press while tinted is ignored; otherwise red 1.0, already shown as 0.85, would be
    // saved as the resting colour.
    if (!interactable || !IsAlive(targetGraphic) || tinted_) return;
    restingColor_ = targetGraphic->color;
    const Color c = restingColor_;
    targetGraphic->color = {c.r * kPressedShade, c.g * kPressedShade, c.b * kPressedShade, c.a};
    tinted_ = true;
}

void Button::OnPointerUp(Vector2) {
    if (tinted_ && IsAlive(targetGraphic)) targetGraphic->color = restingColor_;
    tinted_ = false;
}

}  // namespace engine
