/*
 * Gives interface elements their link to the RectTransform, their pointer hit test and the
 * transformed quad that drawing starts from.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    auto go = gameObject();
    return go ? dynamic_cast<RectTransform*>(&go->transform()) : nullptr;
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    // The screen point is then used as a world point without conversion, so the two spaces must
    // coincide.
    if (!raycastTarget || !isActiveAndEnabled()) return false;
    const RectTransform* rt = rectTransform();
    return rt && rt->ContainsWorldPoint(screenPoint);
}

UIDrawCommand Graphic::QuadOver(Rect local) const {
    UIDrawCommand quad;
    quad.color = color;
    const RectTransform* rt = rectTransform();
    // Without a RectTransform the quad carries only the colour, and its corners keep their
    // defaults.
    if (!rt) return quad;
    const Matrix4x4 m = rt->LocalToWorldMatrix();
    const Vector3 corners[4] = {
        m.MultiplyPoint({local.xMin(), local.yMin()}), m.MultiplyPoint({local.xMin(), local.yMax()}),
        m.MultiplyPoint({local.xMax(), local.yMax()}), m.MultiplyPoint({local.xMax(), local.yMin()})};
    for (int i = 0; i < 4; ++i) quad.corners[i] = corners[i].XY();
    // Measured along the bottom and left edges after the transform, so rotation does not change
    // the size while scale does.
    quad.pixelSize = {(corners[3] - corners[0]).XY().Magnitude(), (corners[1] - corners[0]).XY().Magnitude()};
    return quad;
}

}  // namespace engine
