// A 2048^2 drawing as the painting screen holds it: the shipped page scaled up as line art, and a
// colour layer with ten regions filled by the bucket, white elsewhere.
#pragma once

#include <random>
#include <span>

#include "bench/LineArtInputs.h"
#include "engine/graphics/Texture2D.h"
#include "tessery/brushes/FloodFillBrush.h"

namespace bench {

struct Drawing {
    LineArt art;
    std::vector<engine::Color32> colourLayer;
};

inline Drawing MakeDrawing(int side = 2048) {
    Drawing d{MakeLineArt(Region::Page, side), {}};
    tessery::FloodFillBrush brush;
    brush.UsePixels(side, side, d.art.pixels,
                    std::vector<engine::Color32>(d.art.pixels.size(), engine::Color32(255, 255, 255, 255)));
    std::mt19937 rng(3);
    for (int filled = 0; filled < 10;) {
        const int x = int(rng() % side), y = int(rng() % side);
        if (d.art.pixels[size_t(y) * side + x].r != 255) continue;
        tessery::FloodFillBrush::ResetAlphaValues(brush.blackAndWhiteAlphaFilledColors, 255);
        const engine::Color32 colour{static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()),
                                     static_cast<uint8_t>(rng()), 255};
        brush.FloodFill({x + 0.5f, y + 0.5f}, colour, 80, 1);
        ++filled;
    }
    d.colourLayer.assign(brush.userPaintedColors.begin(), brush.userPaintedColors.end());
    return d;
}

inline engine::Ref<engine::Texture2D> TextureOf(std::span<const engine::Color32> pixels, int side, const char* name) {
    auto texture = engine::Texture2D::Create(side, side, engine::TextureFormat::RGBA32, name);
    texture->SetPixels32(pixels);
    texture->Apply();
    return texture;
}

}  // namespace bench
