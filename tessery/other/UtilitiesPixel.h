// Pixel members of Utilities: the region codes a bucket fill writes into the `a` byte of its
// working copy of the line art, the four neighbour directions, and conversions between world
// positions, texture pixels, texture coordinates and array indices.
// A pixel array is row-major with row 0 at v = 0: pixel (x, y) has index x + y * width. Functions
// given no width take the picture as square (GetSquaredTextureWidth).
#pragma once

#include <cmath>
#include <cstdint>
#include <span>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/graphics/Color.h"

namespace engine {
class RenderTexture;
class SpriteRenderer;
class Texture;
class Texture2D;
}  // namespace engine

namespace tessery {

class UtilitiesPixel {
public:
    // Region codes, in the alpha byte.
    static constexpr uint8_t FILLED = 0;        // covered by the fill that has just run
    static constexpr uint8_t UNANALIZED = 255;  // not classified since the last reset
    static constexpr uint8_t BORDER = 102;      // line art: the fill stops here
    static constexpr uint8_t EMPTY = 204;       // paper: the fill may cover it

    // `up` points toward lower row numbers.
    enum class Direction : int32_t { left = 0, up = 1, right = 2, down = 3 };

    // `worldPos` in the pixels of the sprite's texture: into the sprite's local space, times its
    // pixels per unit, plus its rectangle's origin and its pivot in pixels.
    static engine::Vector2 PixelSpaceCoord(const engine::SpriteRenderer& spriteRenderer, engine::Vector3 worldPos);
    // PixelSpaceCoord over the texture's size: 0..1 inside the texture.
    static engine::Vector2 TextureSpaceUV(const engine::SpriteRenderer& spriteRenderer, engine::Vector3 worldPos);
    // Outside when x < 0, y < 0, x > width or y > height: the far edges count as inside.
    static bool IsOutsideTexture(const engine::Texture& texture, engine::Vector2 textureCoords);

    // The pixel at the integer parts of the coordinates (toward zero); a read on the far edges
    // gives the last column or row.
    static engine::Color32 GetColorAt(const engine::Texture2D& source, engine::Vector2 textureSpaceCoord);
    // The same after a full synchronous read-back of the render texture: for occasional reads.
    static engine::Color32 GetColorAt(const engine::Ref<engine::RenderTexture>& source,
                                      engine::Vector2 textureSpaceCoord);

    // Integer part of the square root of the array's length.
    static int GetSquaredTextureWidth(std::span<const engine::Color32> colors) {
        return static_cast<int>(std::sqrt(static_cast<double>(colors.size())));
    }

    // (x, y) of `index` in the array taken as square; row 0 when the width is 0.
    static engine::Vector2Int GetPixelCoord(std::span<const engine::Color32> colors, int index) {
        const int w = GetSquaredTextureWidth(colors);
        const int y = w == 0 ? 0 : index / w;
        return {index - y * w, y};
    }

    static bool IsOutOfRange(std::span<const engine::Color32> colors, int index) { return IndexOutside(colors, index); }
    // The column is not tested on its own: one past the right edge is the next row's first pixel.
    static bool IsOutOfRange(std::span<const engine::Color32> colors, int x_pixCoord, int y_pixCoord, int width) {
        return IndexOutside(colors, x_pixCoord + static_cast<int64_t>(y_pixCoord) * width);
    }

    // left (-d, 0), up (0, -d), right (d, 0), down (0, d); (0, 0) for any other value.
    static engine::Vector2Int GetDirectionOffset(Direction chedirection, int defaultOffset) {
        switch (chedirection) {
            case Direction::left: return {-defaultOffset, 0};
            case Direction::up: return {0, -defaultOffset};
            case Direction::right: return {defaultOffset, 0};
            case Direction::down: return {0, defaultOffset};
        }
        return {0, 0};
    }

private:
    // Wide so that x + y * width cannot overflow.
    static bool IndexOutside(std::span<const engine::Color32> colors, int64_t index) {
        return index < 0 || index >= static_cast<int64_t>(colors.size());
    }
};

}  // namespace tessery
