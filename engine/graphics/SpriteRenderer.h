// Draws a sprite every frame through its material (none: the default "Sprite" material), with
// the sprite's texture bound as "_MainTex" and `color` as the vertex colour. Lower sorting orders
// draw first; equal orders keep scene order. Drawn with alpha blending.
#pragma once

#include "engine/core/Component.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Sprite.h"

namespace engine {

class SpriteRenderer : public ComponentBase<SpriteRenderer> {
public:
    Ref<Sprite> sprite;
    Ref<Material> material;
    Color color = Color::White();
    int sortingOrder = 0;

    // The material drawn with: `material` when set and alive, else the shared default.
    Ref<Material> EffectiveMaterial() const;
    // World-space axis-aligned bounds of the sprite's quad; empty without a sprite.
    Rect bounds() const;

    static Ref<Material> DefaultMaterial();
};

}  // namespace engine
