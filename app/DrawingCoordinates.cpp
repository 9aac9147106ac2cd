/*
 * Maps a pixel of the open drawing to the screen by way of the sprite's local space, its transform
 * and the main camera.
 */
#include "app/DrawingCoordinates.h"

#include <stdexcept>

#include "engine/graphics/Camera.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/Texture2D.h"
#include "tessery/controllers/PaintController.h"

namespace tessery::app {

// A drawing must be open, as its renderer and artwork are used without a check.
engine::Vector2 ScreenPointOfTexturePixel(const PaintController& paint, int x, int y) {
    const auto& renderer = *paint.CurrentDrawingSpriteRenderer();
    const auto& texture = *paint.originalArtworkClone();
    // The half pixel below aims at a pixel's centre: 200 pixels wide at 100 per unit, x = 0 gives
    // (0.5 - 100) / 100 = -0.995.
    const float pixelsPerUnit = renderer.sprite->pixelsPerUnit();
    // The drawing's sprite shows the whole texture with its pivot at the centre.
    const engine::Vector3 local((x + 0.5f - texture.width() / 2.f) / pixelsPerUnit,
                                (y + 0.5f - texture.height() / 2.f) / pixelsPerUnit, 0);
    const auto camera = engine::Camera::main();
    if (!camera) throw std::runtime_error("no camera shows the drawing");
    const engine::Vector3 screen = camera->WorldToScreenPoint(renderer.transform().TransformPoint(local));
    return {screen.x, screen.y};
}

engine::Vector2 ScreenPointOfPicturePixel(const PaintController& paint, int column, int row) {
    // Texture rows count from the bottom: in a picture 100 high, row 0 becomes 99.
    return ScreenPointOfTexturePixel(paint, column, paint.originalArtworkClone()->height() - 1 - row);
}

}  // namespace tessery::app
