// Small textures with known pixels for storage and painting tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/Texture2D.h"

namespace tessery::testing {

// A pixel that depends on the seed and the index, so that no two versions or places agree.
inline engine::Color32 NoisePixel(uint32_t seed, uint32_t index) {
    uint32_t h = seed * 0x9E3779B1u ^ (index + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return {static_cast<uint8_t>(h), static_cast<uint8_t>(h >> 8), static_cast<uint8_t>(h >> 16), 255};
}

inline std::vector<engine::Color32> NoisePixels(int width, int height, uint32_t seed) {
    std::vector<engine::Color32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = NoisePixel(seed, static_cast<uint32_t>(i));
    return pixels;
}

inline engine::Ref<engine::Texture2D> NoiseTexture(int width, int height, uint32_t seed, std::string name = "noise") {
    auto texture = engine::Texture2D::Create(width, height, engine::TextureFormat::RGBA32, std::move(name));
    texture->SetPixels32(NoisePixels(width, height, seed));
    return texture;
}

// A square of paper with a closed box drawn in it: inside (the box) and outside are two regions.
inline engine::Ref<engine::Texture2D> BoxArt(int size, const std::string& name) {
    auto art = engine::Texture2D::Create(size, size, engine::TextureFormat::RGBA32, name);
    std::vector<engine::Color32> pixels(static_cast<size_t>(size) * size, engine::Color32(255, 255, 255, 255));
    const int lo = size / 4, hi = size - size / 4;
    for (int y = lo; y <= hi; ++y)
        for (int x = lo; x <= hi; ++x)
            if (x == lo || x == hi || y == lo || y == hi) pixels[y * size + x] = engine::Color32(0, 0, 0, 255);
    art->SetPixels32(pixels);
    art->Apply();
    art->name = name;
    return art;
}

}  // namespace tessery::testing
