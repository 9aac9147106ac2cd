// One quad of the interface draw list: what engine/ui hands to the drawing backend. Corners are
// screen pixels (origin bottom-left); the default look rounds the corners, softens the edge and cuts
// a radial fill, all in the rectangle's own pixels.
#pragma once

#include <array>

#include "engine/core/Math.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Texture.h"

namespace engine {

struct UIDrawCommand {
    // Bottom-left, top-left, top-right, bottom-right, as RectTransform::GetWorldCorners.
    std::array<Vector2, 4> corners;
    Color color = Color::White();
    // None: a flat colour.
    Ref<Texture> texture;
    // The part of the texture shown, in texture coordinates.
    Rect uv{0, 0, 1, 1};
    // None: the default interface look; otherwise drawn as it stands, with the texture as _MainTex.
    Ref<Material> material;
    // Size of the quad on screen, for the rounding.
    Vector2 pixelSize;
    float cornerRadius = 0;
    // Width of the faded edge in screen pixels (0: a crisp, antialiased edge).
    float softness = 0;
    // Radial 360° fill: the share of the turn shown, clockwise from the top.
    bool radialFill = false;
    float fillAmount = 1;
    // Off: the quad replaces what is below it, alpha included.
    bool alphaBlend = true;
};

}  // namespace engine
