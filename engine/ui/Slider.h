// A horizontal value between minValue and maxValue, set by pressing or dragging along the element.
// The fill rectangle stretches from the left to the value and the handle sits at it; both are
// children laid out by their anchors.
#pragma once

#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Slider : public ComponentBase<Slider>, public PointerHandler {
public:
    bool interactable = true;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UIEvent<float> onValueChanged;

    float value() const { return value_; }
    // Clamped to the range (rounded with wholeNumbers); raises onValueChanged when it changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as a share of the range, 0..1.
    float normalizedValue() const;

    void OnPointerDown(Vector2 screen) override;
    bool OnBeginDrag(Vector2) override { return interactable; }
    void OnDrag(Vector2 screen, Vector2) override;
    void OnEnable() override { UpdateVisuals(); }
    void RemapReferences(const CloneMap& map) override;

private:
    float Clamped(float v) const;
    void SetFromPointer(Vector2 screen);
    void UpdateVisuals();
    float value_ = 0;
};

}  // namespace engine
