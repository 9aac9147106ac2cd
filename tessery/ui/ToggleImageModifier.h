// Shows an image only while the toggle next to it is off (an "off" icon, say).
#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

namespace tessery {

class ToggleImageModifier : public engine::ComponentBase<ToggleImageModifier> {
public:
    engine::Ref<engine::Image> targetToDisableOnToggle;
    engine::Ref<engine::Toggle> toggle;

    void Start() override;
    // Enables the image exactly when `isOn` is false.
    void UpdateVisual(bool isOn);
    void RemapReferences(const engine::CloneMap& map) override {
        targetToDisableOnToggle = map.Map(targetToDisableOnToggle);
    }
};

}  // namespace tessery
