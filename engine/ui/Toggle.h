// An on/off switch: a click flips it and raises onValueChanged with the new state. The graphic,
// when set, is enabled exactly while the toggle is on (a check mark, a knob on the right).
#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Toggle : public ComponentBase<Toggle>, public PointerHandler {
public:
    bool interactable = true;
    Ref<Graphic> graphic;
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Raises onValueChanged when the state changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void OnPointerClick(Vector2) override;
    void OnEnable() override { UpdateGraphic(); }
    void RemapReferences(const CloneMap& map) override { graphic = map.Map(graphic); }

private:
    void UpdateGraphic();
    bool isOn_ = false;
};

}  // namespace engine
