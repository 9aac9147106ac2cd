/*
 * Clips pixel rectangles to a texture on construction and merges them by bounding box; merging
 * does no clipping, so its result stays inside only when both inputs do.
 */
#include "tessery/fill_tool/TextureRegion.h"

#include <algorithm>

namespace tessery {

// With x 6, width 5 and textureWidth 8, width becomes 2; an x past the edge gives 0.
TextureRegion::TextureRegion(int32_t x_, int32_t y_, int32_t width_, int32_t height_, int32_t textureWidth,
                             int32_t textureHeight)
    : x(std::max(x_, 0)), y(std::max(y_, 0)) {
    // The far edge is kept inside the texture too: a region past it could not be uploaded.
    width = std::clamp(std::min(width_, textureWidth), 0, std::max(textureWidth - x, 0));
    height = std::clamp(std::min(height_, textureHeight), 0, std::max(textureHeight - y, 0));
}

TextureRegion TextureRegion::Union(const TextureRegion& other) const {
    TextureRegion u;
    u.x = std::min(x, other.x);
    u.y = std::min(y, other.y);
    // Far edges are exclusive: x 2, width 3 and x 4, width 5 end at 5 and 9, giving width 7.
    u.width = std::max(x + width, other.x + other.width) - u.x;
    u.height = std::max(y + height, other.y + other.height) - u.y;
    return u;
}

std::string TextureRegion::ToString() const {
    return "Dirty area (x,y) = (" + std::to_string(x) + "," + std::to_string(y) + "), (width,height) = (" +
           std::to_string(width) + "," + std::to_string(height) + ")";
}

}  // namespace tessery
