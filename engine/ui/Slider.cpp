/*
 * Turns presses and drags along a slider into a limited value and shows that value through the
 * anchors of its fill and handle. Both pointer events go through SetFromPointer to SetValue, which
 * stores, redraws and then raises the event if the stored value differs.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

float Slider::Clamped(float v) const {
    v = Mathf::Clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    const float before = value_;
    SetValueWithoutNotify(v);
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamped(v);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero, so it reads as 0. A reversed range works: from 10 to 0,
    // a value of 7 gives (7 - 10) / -10 = 0.3.
    return maxValue == minValue ? 0.f : Mathf::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetFromPointer(Vector2 screen) {
    auto* rt = dynamic_cast<RectTransform*>(&transform());
    if (!interactable || !rt) return;
    const Rect r = rt->rect();
    if (r.width <= 0) return;
    const float localX = rt->InverseTransformPoint({screen.x, screen.y, 0}).x;
    // The pointer's share of the width picks the value: 50 units into a width of 200, with a range
    // of 10 to 20, gives 12.5. Beyond the ends the share stays at 0 or 1.
    SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01((localX - r.xMin()) / r.width));
}

void Slider::OnPointerDown(Vector2 screen) { SetFromPointer(screen); }
void Slider::OnDrag(Vector2 screen, Vector2) { SetFromPointer(screen); }

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    if (IsAlive(fillRect)) fillRect->SetAnchors({0, 0}, {t, 1});
    if (IsAlive(handleRect)) handleRect->SetAnchors({t, 0}, {t, 1});
}

void Slider::RemapReferences(const CloneMap& map) {
    fillRect = map.Map(fillRect);
    handleRect = map.Map(handleRect);
}

}  // namespace engine
