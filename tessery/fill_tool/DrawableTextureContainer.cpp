/*
 * Keeps a picture as an array of pixels that can be changed cheaply and brings its texture up to
 * date late. Code that changes pixels reports the rectangle through addDirtyZone, and getTexture
 * uploads the collected area and clears it. setPixelColor marks nothing by itself, so a change
 * that is not reported does not make getTexture upload.
 */
#include "tessery/fill_tool/DrawableTextureContainer.h"

#include "engine/graphics/Texture2D.h"

namespace tessery {

DrawableTextureContainer::DrawableTextureContainer(const engine::Texture2D& source, bool convertToPureBW)
    : pixels(source.GetPixels32()), width(source.width()), height(source.height()) {
    texture = engine::Texture2D::Create(width, height, TextureFormatUsed(), source.name + " container");
    texture->SetPixels32(pixels);
    texture->Apply();
    offsetTable.resize(static_cast<size_t>(height));
    // Has to be filled before ConvertToPureBW, which finds its pixels through it. With a width of
    // 100, pixel (5, 2) is at 2 * 100 + 5 = 205.
    for (int32_t y = 0; y < height; ++y) offsetTable[y] = y * width;
    if (convertToPureBW) ConvertToPureBW(0.5f);
}

DrawableTextureContainer::~DrawableTextureContainer() { engine::Destroy(texture); }

engine::TextureFormat DrawableTextureContainer::TextureFormatUsed() { return engine::TextureFormat::ARGB32; }

void DrawableTextureContainer::ConvertToPureBW(float ratio) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) ConvertPixelToPureBW(x, y, ratio);
    texture->SetPixels32(pixels);
    texture->Apply();
}

void DrawableTextureContainer::ConvertPixelToPureBW(int x, int y, float ratio) {
    const engine::Color32 c = getPixelColor(x, y);
    // 765 is 3 * 255. At ratio 0.5 a sum of 382 gives 0.499 and black, 383 gives 0.501 and white;
    // alpha plays no part and ends up as 255.
    const float brightness = (int(c.r) + int(c.g) + int(c.b)) / 765.f;
    setPixelColor(x, y, brightness > ratio ? WHITE : BLACK);
}

float DrawableTextureContainer::getGrayFloat(int x, int y) const {
    const engine::Color32 c = getPixelColor(x, y);
    // The weights add up to 1, so the result runs from 0 for black to 1 for white.
    return 0.299f * c.r / 255.f + 0.587f * c.g / 255.f + 0.114f * c.b / 255.f;
}

void DrawableTextureContainer::addDirtyZone(int x, int y, int w, int h) {
    isDirty = true;
    const TextureRegion zone(x, y, w, h, width, height);
    dirtyArea = dirtyArea.IsEmpty() ? zone : dirtyArea.Union(zone);
}

void DrawableTextureContainer::MarkFullAsDirty() { addDirtyZone(0, 0, width, height); }

std::vector<engine::Color32> DrawableTextureContainer::getDirtyAreaAsColorArray() const {
    std::vector<engine::Color32> area;
    area.reserve(static_cast<size_t>(dirtyArea.width) * static_cast<size_t>(dirtyArea.height));
    for (int y = dirtyArea.y; y < dirtyArea.y + dirtyArea.height; ++y)
        for (int x = dirtyArea.x; x < dirtyArea.x + dirtyArea.width; ++x) area.push_back(getPixelColor(x, y));
    return area;
}

const engine::Ref<engine::Texture2D>& DrawableTextureContainer::getTexture() {
    if (isDirty) {
        Upload(dirtyArea.IsEmpty() ? TextureRegion(0, 0, width, height, width, height) : dirtyArea);
        isDirty = false;
        dirtyArea = {};
    }
    return texture;
}

void DrawableTextureContainer::Upload(const TextureRegion& region) {
    const auto format = texture->format();
    const size_t bytes = engine::PixelFormat::BytesPerPixel(format);
    // Rows are taken as packed and as wide as the picture, so offsetTable serves both arrays: at 4
    // bytes a pixel, index 205 starts at byte 820.
    auto raw = texture->GetRawTextureData();
    for (int y = region.y; y < region.y + region.height; ++y)
        for (int x = region.x; x < region.x + region.width; ++x)
            engine::PixelFormat::WriteColor32(format, &raw[(size_t(offsetTable[y]) + size_t(x)) * bytes],
                                              getPixelColor(x, y));
    texture->ApplyRegion(region.x, region.y, region.width, region.height);
}

}  // namespace tessery
