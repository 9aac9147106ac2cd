/*
 * Maps world positions to pixels and coordinates of a sprite's texture, and reads single colours
 * from textures. Both conversions go through a check that the renderer shows a texture, and
 * TextureSpaceUV builds on PixelSpaceCoord. Reading a render texture makes a temporary CPU copy
 * and hands it to the Texture2D overload.
 */
#include "tessery/other/UtilitiesPixel.h"

#include <stdexcept>

#include "engine/core/Transform.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/Texture2D.h"
#include "tessery/other/UtilitiesTexture.h"

namespace tessery {

using engine::Vector2;

namespace {
const engine::Sprite& ShownSprite(const engine::SpriteRenderer& spriteRenderer) {
    // Throwing here lets the callers use the sprite and its texture without null tests of their
    // own.
    if (!engine::IsAlive(spriteRenderer.sprite) || !spriteRenderer.sprite->texture())
        throw std::invalid_argument("the sprite renderer shows no texture");
    return *spriteRenderer.sprite;
}
}  // namespace

Vector2 UtilitiesPixel::PixelSpaceCoord(const engine::SpriteRenderer& spriteRenderer, engine::Vector3 worldPos) {
    const engine::Sprite& sprite = ShownSprite(spriteRenderer);
    const Vector2 local = spriteRenderer.transform().InverseTransformPoint(worldPos).XY();
    const engine::Rect rect = sprite.rect();
    // The rectangle's origin matters when the sprite is only part of its texture. Local (0.5,
    // -0.25) at 100 pixels per unit, with origin (64, 0) and pivot (32, 32), gives (50 + 64 + 32,
    // -25 + 0 + 32) = (146, 7).
    return local * sprite.pixelsPerUnit() + Vector2(rect.x, rect.y) + sprite.pivotInPixels();
}

Vector2 UtilitiesPixel::TextureSpaceUV(const engine::SpriteRenderer& spriteRenderer, engine::Vector3 worldPos) {
    const Vector2 pixel = PixelSpaceCoord(spriteRenderer, worldPos);
    const engine::Ref<engine::Texture> texture = ShownSprite(spriteRenderer).texture();
    // The divisor is the whole texture's size, not the sprite rectangle's: pixel (64, 128) of a
    // 256 x 256 texture gives (0.25, 0.5).
    return {pixel.x / static_cast<float>(texture->width()), pixel.y / static_cast<float>(texture->height())};
}

bool UtilitiesPixel::IsOutsideTexture(const engine::Texture& texture, Vector2 textureCoords) {
    return textureCoords.x < 0.f || textureCoords.y < 0.f || textureCoords.x > static_cast<float>(texture.width()) ||
           textureCoords.y > static_cast<float>(texture.height());
}

engine::Color32 UtilitiesPixel::GetColorAt(const engine::Texture2D& source, Vector2 textureSpaceCoord) {
    // GetPixel32 clamps to the edge.
    return source.GetPixel32(static_cast<int>(textureSpaceCoord.x), static_cast<int>(textureSpaceCoord.y));
}

engine::Color32 UtilitiesPixel::GetColorAt(const engine::Ref<engine::RenderTexture>& source,
                                           Vector2 textureSpaceCoord) {
    // The copy belongs to this call and is destroyed below; the colour is held by value, so it
    // outlives the copy.
    const engine::Ref<engine::Texture2D> copy = UtilitiesTexture::CreateTexture2D(source, false, "GetColorAt");
    const engine::Color32 color = GetColorAt(*copy, textureSpaceCoord);
    engine::Destroy(copy);
    return color;
}

}  // namespace tessery
