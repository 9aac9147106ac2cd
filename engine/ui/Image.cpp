/*
 * Turns an image into a single draw command: the rectangle is fitted to the sprite if asked,
 * transformed by QuadOver, then given its texture, material and shape settings. Shape sizes are
 * converted from interface units to pixels on the way.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine {

void Image::AddDrawCommands(std::vector<UIDrawCommand>& out) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect local = rt->rect();
    auto texture = sprite ? sprite->texture() : nullptr;
    if (texture && preserveAspect && local.width > 0 && local.height > 0) {
        const Rect r = sprite->rect();
        const float aspect = r.width / std::max(r.height, 1.f);
        const Vector2 fit = local.width / local.height > aspect ? Vector2{local.height * aspect, local.height}
                                                                : Vector2{local.width, local.width / aspect};
        // Shrinks the rectangle about its centre before the quad is built, so the pixel size and
        // the scale below describe the fitted picture.
        local = {local.Center().x - fit.x / 2, local.Center().y - fit.y / 2, fit.x, fit.y};
    }
    UIDrawCommand quad = QuadOver(local);
    if (texture) {
        const Rect r = sprite->rect();
        const float w = float(std::max(texture->width(), 1)), h = float(std::max(texture->height(), 1));
        quad.texture = texture;
        // Turns the sprite's pixel rectangle into fractions of its texture: x 64 in a texture 256
        // wide becomes 0.25.
        quad.uv = {r.x / w, r.y / h, r.width / w, r.height / h};
    }
    quad.material = IsAlive(material) ? material : nullptr;
    // Interface units to screen pixels along the rectangle's width.
    const float scale = local.width > 0 ? quad.pixelSize.x / local.width : 1.f;
    // A rectangle 200 units wide drawn over 400 pixels has scale 2, so a radius of 10 becomes 20
    // pixels.
    quad.cornerRadius = cornerRadius * scale;
    quad.softness = softness * scale;
    quad.radialFill = type == Type::Filled;
    quad.fillAmount = std::clamp(fillAmount, 0.f, 1.f);
    if (quad.radialFill && quad.fillAmount <= 0) return;
    out.push_back(std::move(quad));
}

}  // namespace engine
