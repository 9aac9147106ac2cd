#include "tessery/other/DrawingComposite.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessery {

namespace {

// The raw RGBA bytes of `texture`, in place when they are RGBA32 already, else converted into `copy`.
std::span<const uint8_t> RgbaBytes(const engine::Texture2D& texture, std::vector<engine::Color32>& copy) {
    if (texture.format() == engine::TextureFormat::RGBA32) return texture.GetRawTextureData();
    copy = texture.GetPixels32();
    return {reinterpret_cast<const uint8_t*>(copy.data()), copy.size() * sizeof(engine::Color32)};
}

// a * b / 255 rounded to the nearest whole number (never a tie), for bytes a and b.
inline uint8_t Times(uint32_t a, uint32_t b) {
    const uint32_t x = a * b + 128;
    return static_cast<uint8_t>((x + (x >> 8)) >> 8);
}

}  // namespace

engine::Ref<engine::Texture2D> DrawingComposite::Of(const engine::Texture2D& lineArt,
                                                    const engine::Texture2D& colourLayer, std::vector<uint8_t> memory) {
    const int w = colourLayer.width(), h = colourLayer.height();
    if (lineArt.width() != w || lineArt.height() != h)
        throw std::invalid_argument("the line art is " + std::to_string(lineArt.width()) + "x" +
                                    std::to_string(lineArt.height()) + ", its colour layer " + std::to_string(w) + "x" +
                                    std::to_string(h));
    std::vector<engine::Color32> lineCopy, colourCopy;
    // A grey line art is one byte a pixel: widened a row at a time, not copied whole.
    const bool grey = lineArt.format() == engine::TextureFormat::Grey8;
    const uint8_t* lines = grey ? lineArt.GetRawTextureData().data() : RgbaBytes(lineArt, lineCopy).data();
    const uint8_t* colours = RgbaBytes(colourLayer, colourCopy).data();
    const size_t rowBytes = size_t(w) * 4;
    // Every byte is written below, so what `memory` held stays unread.
    memory.resize(rowBytes * size_t(h));
    auto result = std::make_shared<engine::Texture2D>(w, h, engine::TextureFormat::RGBA32, std::move(memory));
    result->name = "composite";
    uint8_t* out = result->GetRawTextureData().data();
    std::vector<engine::Color32> greyRow(grey ? size_t(w) : 0);
    // Row by row, so that the opaque pass finds the row still in the cache; every channel alike
    // first, which the compiler turns into wide vector code.
    for (int y = 0; y < h; ++y) {
        const size_t at = size_t(y) * rowBytes;
        const uint8_t* line = lines + at;
        if (grey) {
            lineArt.GetPixels32(size_t(y) * size_t(w), greyRow);
            line = reinterpret_cast<const uint8_t*>(greyRow.data());
        }
        for (size_t i = 0; i < rowBytes; ++i) out[at + i] = Times(colours[at + i], line[i]);
        for (size_t i = 3; i < rowBytes; i += 4) out[at + i] = 255;
    }
    result->ApplyOnFirstUse();
    return result;
}

}  // namespace tessery
