// A picture kept as CPU pixels between fills, rows addressed through an offset table, with a
// rectangle of pending changes that goes to its GPU texture only when the texture is asked for.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/TextureFormat.h"
#include "tessery/fill_tool/TextureRegion.h"

namespace engine {
class Texture2D;
}

namespace tessery {

class DrawableTextureContainer {
public:
    static constexpr engine::Color32 BLACK{0, 0, 0, 255};
    static constexpr engine::Color32 WHITE{255, 255, 255, 255};
    // The most queue entries one fill examines.
    static constexpr int32_t COLORING_FAILSAFE_LIMIT = 256000;

    // A copy of `source`'s pixels and a texture of them (uploaded); with `convertToPureBW` both
    // become pure black and white first. The container owns its texture.
    DrawableTextureContainer(const engine::Texture2D& source, bool convertToPureBW);
    ~DrawableTextureContainer();
    DrawableTextureContainer(const DrawableTextureContainer&) = delete;
    DrawableTextureContainer& operator=(const DrawableTextureContainer&) = delete;

    // The first of 8-bit ARGB, 4-bit RGBA, 8-bit RGBA and float RGBA that the platform takes: this
    // engine uploads all of them on every GL ES 3.0 context, so the first.
    static engine::TextureFormat TextureFormatUsed();

    // Every pixel becomes WHITE when (r + g + b) / 765 > ratio, else BLACK; then the texture.
    void ConvertToPureBW(float ratio);
    void ConvertPixelToPureBW(int x, int y, float ratio);
    float getGrayFloat(int x, int y) const;

    // The rectangle joins the pending changes.
    void addDirtyZone(int x, int y, int width, int height);
    void MarkFullAsDirty();
    // The pending rectangle's pixels, row by row.
    std::vector<engine::Color32> getDirtyAreaAsColorArray() const;
    // Uploads what is pending (everything when the area is empty) and returns the texture, which
    // the container keeps owning.
    const engine::Ref<engine::Texture2D>& getTexture();

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    std::vector<engine::Color32>& getPixels() { return pixels; }
    const TextureRegion& getDirtyArea() const { return dirtyArea; }
    bool IsDirty() const { return isDirty; }
    engine::Color32 getPixelColor(int x, int y) const { return pixels[offsetTable[y] + x]; }
    void setPixelColor(int x, int y, engine::Color32 c) { pixels[offsetTable[y] + x] = c; }
    bool IsInImageBounds(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

private:
    // Writes the region's pixels into the texture's CPU copy and uploads just them.
    void Upload(const TextureRegion& region);

    std::vector<engine::Color32> pixels;
    std::vector<int32_t> offsetTable;
    engine::Ref<engine::Texture2D> texture;
    int32_t width = -1, height = -1;
    bool isDirty = false;
    TextureRegion dirtyArea;
};

}  // namespace tessery
