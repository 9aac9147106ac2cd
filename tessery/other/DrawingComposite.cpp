#include "tessery/other/DrawingComposite.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/graphics/BilinearResampler.h"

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

// Throws unless the two pictures are the same size.
void RequireSameSize(const engine::Texture2D& lineArt, const engine::Texture2D& colourLayer) {
    const int w = colourLayer.width(), h = colourLayer.height();
    if (lineArt.width() != w || lineArt.height() != h)
        throw std::invalid_argument("the line art is " + std::to_string(lineArt.width()) + "x" +
                                    std::to_string(lineArt.height()) + ", its colour layer " + std::to_string(w) + "x" +
                                    std::to_string(h));
}

// The composite's rows, each made from the two pictures' own rows.
class CompositeRows final : public engine::BilinearResampler::Picture {
public:
    CompositeRows(const engine::Texture2D& lineArt, const engine::Texture2D& colourLayer)
        : lineArt_(lineArt),
          grey_(lineArt.format() == engine::TextureFormat::Grey8),
          // A grey line art is one byte a pixel: widened a row at a time, not copied whole.
          lines_(grey_ ? lineArt.GetRawTextureData().data() : RgbaBytes(lineArt, lineCopy_).data()),
          colours_(RgbaBytes(colourLayer, colourCopy_).data()),
          width_(colourLayer.width()),
          height_(colourLayer.height()),
          greyRow_(grey_ ? size_t(width_) : 0) {}

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void ReadRow(int y, std::span<engine::Color32> row) const override {
        Compose(y, reinterpret_cast<uint8_t*>(row.data()));
    }
    // Row y as RGBA bytes into `out`: every channel alike first, which the compiler turns into wide
    // vector code, then the opaque pass while the row is still in the cache.
    void Compose(int y, uint8_t* out) const {
        const size_t rowBytes = size_t(width_) * 4, at = size_t(y) * rowBytes;
        const uint8_t* line = lines_ + at;
        if (grey_) {
            lineArt_.GetPixels32(size_t(y) * size_t(width_), greyRow_);
            line = reinterpret_cast<const uint8_t*>(greyRow_.data());
        }
        const uint8_t* colour = colours_ + at;
        for (size_t i = 0; i < rowBytes; ++i) out[i] = Times(colour[i], line[i]);
        for (size_t i = 3; i < rowBytes; i += 4) out[i] = 255;
    }

private:
    const engine::Texture2D& lineArt_;
    std::vector<engine::Color32> lineCopy_, colourCopy_;
    bool grey_;
    const uint8_t *lines_, *colours_;
    int width_, height_;
    mutable std::vector<engine::Color32> greyRow_;
};

}  // namespace

engine::Ref<engine::Texture2D> DrawingComposite::Of(const engine::Texture2D& lineArt,
                                                    const engine::Texture2D& colourLayer) {
    RequireSameSize(lineArt, colourLayer);
    const CompositeRows rows(lineArt, colourLayer);
    auto result = engine::Texture2D::Create(rows.Width(), rows.Height(), engine::TextureFormat::RGBA32, "composite");
    uint8_t* out = result->GetRawTextureData().data();
    for (int y = 0; y < rows.Height(); ++y) rows.Compose(y, out + size_t(y) * size_t(rows.Width()) * 4);
    result->ApplyOnFirstUse();
    return result;
}

engine::Ref<engine::Texture2D> DrawingComposite::ScaledTo(const engine::Texture2D& lineArt,
                                                          const engine::Texture2D& colourLayer, std::string_view name,
                                                          int width, int height) {
    RequireSameSize(lineArt, colourLayer);
    auto result = engine::Texture2D::Create(width, height, engine::TextureFormat::RGBA32, std::string(name));
    engine::BilinearResampler::Resample(CompositeRows(lineArt, colourLayer), *result);
    return result;
}

}  // namespace tessery
