// Hides an element's graphic and listed children until its animation starts.
#pragma once

#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace tessery {

class AnimationVisibility : public engine::ComponentBase<AnimationVisibility> {
public:
    // Optional.
    engine::Ref<engine::Image> targetGraphic;
    // Optional: children whose objects are switched with the graphic.
    std::vector<engine::Ref<engine::RectTransform>> children;

    void Show() { ChangeTargetVisibility(true); }
    void Hide() { ChangeTargetVisibility(false); }
    void ChangeTargetVisibility(bool isVisible);
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace tessery
