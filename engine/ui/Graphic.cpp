#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    auto go = gameObject();
    return go ? dynamic_cast<RectTransform*>(&go->transform()) : nullptr;
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    if (!raycastTarget || !isActiveAndEnabled()) return false;
    const RectTransform* rt = rectTransform();
    return rt && rt->ContainsWorldPoint(screenPoint);
}

}  // namespace engine
