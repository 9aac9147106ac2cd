// A rectangle of a texture's pixels: the pending changes of a DrawableTextureContainer.
#pragma once

#include <cstdint>
#include <string>

namespace tessery {

struct TextureRegion {
    int32_t x = 0, y = 0, width = 0, height = 0;

    TextureRegion() = default;
    // The rectangle clipped to a texture of that size: x and y raised to at least 0, width and
    // height lowered so that the region ends inside the texture (never negative).
    TextureRegion(int32_t x, int32_t y, int32_t width, int32_t height, int32_t textureWidth, int32_t textureHeight);

    // All zero: nothing pending.
    bool IsEmpty() const { return x == 0 && y == 0 && width == 0 && height == 0; }
    // The smallest region holding both.
    TextureRegion Union(const TextureRegion& other) const;
    bool operator==(const TextureRegion&) const = default;

    // "Dirty area (x,y) = (X,Y), (width,height) = (W,H)".
    std::string ToString() const;
};

}  // namespace tessery
