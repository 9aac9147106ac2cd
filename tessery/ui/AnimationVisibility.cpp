/*
 * Switches the graphic by enabling its component and the children by activating their whole
 * objects; entries that are none are skipped, so both kinds of target stay optional.
 */
#include "tessery/ui/AnimationVisibility.h"

#include "engine/core/GameObject.h"

namespace tessery {

void AnimationVisibility::ChangeTargetVisibility(bool isVisible) {
    if (targetGraphic) targetGraphic->SetEnabled(isVisible);
    for (auto& child : children)
        if (auto go = child ? child->gameObject() : nullptr) go->SetActive(isVisible);
}

void AnimationVisibility::RemapReferences(const engine::CloneMap& map) {
    targetGraphic = map.Map(targetGraphic);
    for (auto& child : children) child = map.Map(child);
}

}  // namespace tessery
