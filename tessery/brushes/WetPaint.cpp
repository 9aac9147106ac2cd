/*
 * Keeps the bounding box of what a stroke painted on a GPU layer, and at the end blends that box
 * into the colour layer on the CPU. Begin clears the layer and empties the box, Include grows it
 * dab by dab, and DryInto reads it back, blends, uploads and empties it again. Begin has to come
 * first, since it sets the layer and the material that DryInto uses.
 */
#include "tessery/brushes/WetPaint.h"

#include <algorithm>
#include <stdexcept>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture2D.h"

namespace tessery {

void WetPaint::Begin(const engine::Ref<engine::RenderTexture>& layer) {
    if (!engine::IsAlive(material_)) material_ = engine::Material::Create("WetPaint");
    layer_ = layer;
    engine::Graphics::Blit(nullptr, layer_, *material_, 1);
    engine::RenderTexture::SetActive(nullptr);
    x0_ = y0_ = 0;
    x1_ = y1_ = -1;
}

void WetPaint::Include(const engine::PixelRegion& r) {
    if (r.width <= 0 || r.height <= 0) return;
    // The box is inclusive, hence the minus one: x 10 with width 5 ends at 14.
    const int right = r.x + r.width - 1, top = r.y + r.height - 1;
    // The first region replaces the empty box. Merged with it, the box would always stretch to
    // pixel 0, 0.
    if (IsEmpty()) {
        x0_ = r.x, y0_ = r.y, x1_ = right, y1_ = top;
        return;
    }
    x0_ = std::min(x0_, r.x), y0_ = std::min(y0_, r.y);
    x1_ = std::max(x1_, right), y1_ = std::max(y1_, top);
}

void WetPaint::DryInto(engine::Texture2D& colourLayer, bool cover) {
    if (IsEmpty() || !engine::IsAlive(layer_)) return;
    // The loop below indexes both pictures by the layer's width at four bytes a pixel, so a
    // mismatch must stop here.
    if (colourLayer.width() != layer_->width() || colourLayer.height() != layer_->height() ||
        colourLayer.format() != engine::TextureFormat::RGBA32)
        throw std::logic_error("the colour layer is not an RGBA 8-bit picture of the paint's size");
    const int w = x1_ - x0_ + 1, h = y1_ - y0_ + 1;

    // Only the painted rectangle comes back from the GPU.
    auto region = engine::RenderTexture::GetTemporary(w, h);
    material_->SetVector("_Region_Origin", engine::Vector4(float(x0_), float(y0_), 0, 0));
    engine::Graphics::Blit(layer_, region, *material_, 0);
    auto wet = engine::Texture2D::Create(w, h);
    engine::Graphics::ReadPixels(*region, *wet);
    engine::RenderTexture::ReleaseTemporary(region);
    engine::RenderTexture::SetActive(nullptr);

    const auto paint = wet->GetRawTextureData();
    auto pixels = colourLayer.GetRawTextureData();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &paint[(size_t(y) * w + x) * 4];
            if (p[3] == 0) continue;
            const unsigned a = cover ? 255u : p[3];
            uint8_t* c = &pixels[(size_t(y0_ + y) * layer_->width() + size_t(x0_ + x)) * 4];
            // Adding 127 rounds to nearest: 200 under paint of 100 at alpha 128 gives (25400 +
            // 12800 + 127) / 255 = 150. Only the three colour bytes change; the layer's own alpha
            // stays.
            for (int k = 0; k < 3; ++k) c[k] = static_cast<uint8_t>((c[k] * (255u - a) + p[k] * a + 127u) / 255u);
        }
    engine::Destroy(wet);
    colourLayer.ApplyRegion(x0_, y0_, w, h);
    // Emptied so that a second call does not blend the same paint twice.
    x0_ = y0_ = 0;
    x1_ = y1_ = -1;
}

void WetPaint::Forget() {
    layer_ = nullptr;
    x0_ = y0_ = 0;
    x1_ = y1_ = -1;
}

}  // namespace tessery
