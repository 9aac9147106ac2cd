/*
 * Builds sprites and converts their pixel rectangle and pivot into local bounds in world units. A
 * sprite shares its texture, and texture() turns a destroyed one into null, so callers have a
 * single case to test.
 */
#include "engine/graphics/Sprite.h"

namespace engine {

// A scale of zero or less becomes 100, which keeps the divisions in bounds() finite.
Sprite::Sprite(Ref<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit)
    : texture_(std::move(texture)),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 100.f) {
    if (texture_) name = texture_->name;
}

Ref<Sprite> Sprite::Create(Ref<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit) {
    return std::make_shared<Sprite>(std::move(texture), rect, pivot, pixelsPerUnit);
}

Ref<Sprite> Sprite::Create(const Ref<Texture>& texture) {
    if (!IsAlive(texture)) return nullptr;
    return Create(texture, Rect(0, 0, float(texture->width()), float(texture->height())), {0.5f, 0.5f});
}

Ref<Texture> Sprite::texture() const { return IsAlive(texture_) ? texture_ : nullptr; }

Rect Sprite::bounds() const {
    const Vector2 pivotPx = pivotInPixels();
    // A 200 x 100 rectangle with a centred pivot and 100 pixels per unit gives x -1, y -0.5, width
    // 2, height 1.
    return {-pivotPx.x / pixelsPerUnit_, -pivotPx.y / pixelsPerUnit_, rect_.width / pixelsPerUnit_,
            rect_.height / pixelsPerUnit_};
}

}  // namespace engine
