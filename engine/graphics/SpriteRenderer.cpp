/*
 * Chooses the material a sprite is drawn with and works out the world-space box around its quad,
 * from the sprite's local bounds and the object's transform.
 */
#include "engine/graphics/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

Ref<Material> SpriteRenderer::DefaultMaterial() {
    static Ref<Material> shared;
    // The shared material is made on first use, and made again if it or its shader has been
    // destroyed since.
    if (!IsAlive(shared) || !IsAlive(shared->shader())) shared = Material::Create("Sprite");
    return shared;
}

Ref<Material> SpriteRenderer::EffectiveMaterial() const { return IsAlive(material) ? material : DefaultMaterial(); }

Rect SpriteRenderer::bounds() const {
    if (!IsAlive(sprite) || !gameObject()) return {};
    const Rect local = sprite->bounds();
    const Matrix4x4 m = transform().LocalToWorldMatrix();
    // All four corners are needed because under rotation any of them can be the outermost. A 1 x 1
    // quad turned by 45 degrees gets a box about 1.41 wide and high.
    const Vector3 corners[4] = {
        m.MultiplyPoint({local.xMin(), local.yMin()}), m.MultiplyPoint({local.xMax(), local.yMin()}),
        m.MultiplyPoint({local.xMin(), local.yMax()}), m.MultiplyPoint({local.xMax(), local.yMax()})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const auto& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
