#include "app/LoaderArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace tessery::app {

namespace {

using engine::Color32;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kCentre = LoaderArt::kSize / 2.f;
constexpr float kRingWidth = 46;
constexpr int kRings = 5;  // the centre disc and four rings around it
constexpr float kOuterRadius = kRingWidth * kRings;
constexpr float kHalfLine = 2.2f;
constexpr std::array<int, kRings> kTilesPerRing = {1, 8, 12, 16, 20};

constexpr Color32 kInk{0x2B, 0x2A, 0x33, 255};
constexpr Color32 kPaper{0xFF, 0xFF, 0xFF, 255};
// Terracotta, its soft tint, sage, sky, sand and heather; white tiles are still to colour.
constexpr std::array<Color32, 7> kTileColours = {
    Color32{0xE2, 0x72, 0x5B, 255},
    Color32{0xF6, 0xD5, 0xCC, 255},
    Color32{0x9D, 0xB8, 0x9A, 255},
    Color32{0x8F, 0xB3, 0xCF, 255},
    Color32{0xE9, 0xC4, 0x6A, 255},
    Color32{0xB5, 0x8D, 0xB6, 255},
    kPaper,
};

Color32 Mix(Color32 a, Color32 b, float t) {
    auto channel = [t](uint8_t x, uint8_t y) { return uint8_t(std::lround(float(x) + (float(y) - float(x)) * t)); };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

Color32 TileColour(int ring, int tile) {
    // A fixed scatter, the same on every launch; the centre is always coloured.
    const unsigned hash = unsigned(ring * 7919 + tile * 104729 + 17) * 2654435761u;
    return ring == 0 ? kTileColours[0] : kTileColours[(hash >> 24) % kTileColours.size()];
}

// The tile at a point, and how far the point is from the nearest line between tiles, in pixels.
Color32 PixelAt(float x, float y) {
    const float dx = x - kCentre, dy = y - kCentre;
    const float r = std::hypot(dx, dy);
    const int ring = std::min(int(r / kRingWidth), kRings - 1);
    float distance = std::abs(r - kOuterRadius);
    if (ring > 0) distance = std::min(distance, r - float(ring) * kRingWidth);
    if (ring < kRings - 1) distance = std::min(distance, float(ring + 1) * kRingWidth - r);
    int tile = 0;
    if (ring > 0) {
        const int tiles = kTilesPerRing[size_t(ring)];
        // Alternate rings are turned by half a tile, as laid stones are.
        const float offset = (ring % 2) * 0.5f;
        const float turns = std::atan2(dy, dx) / (2 * kPi) * float(tiles) + float(tiles) + offset;
        tile = int(turns) % tiles;
        const float toEdge = std::min(turns - std::floor(turns), std::ceil(turns) - turns);
        distance = std::min(distance, toEdge * 2 * kPi * r / float(tiles));
    }
    const float ink = std::clamp(kHalfLine + 0.5f - distance, 0.f, 1.f);
    Color32 c = Mix(TileColour(ring, tile), kInk, ink);
    // Outside the outer line the picture is clear.
    const float outside = std::clamp(r - kOuterRadius - kHalfLine + 0.5f, 0.f, 1.f);
    c.a = uint8_t(std::lround(255 * (1 - outside)));
    return c;
}

}  // namespace

engine::Ref<engine::Texture2D> LoaderArt::Paint() {
    std::vector<Color32> pixels(size_t(kSize) * kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) pixels[size_t(y) * kSize + x] = PixelAt(float(x) + 0.5f, float(y) + 0.5f);
    auto texture = engine::Texture2D::Create(kSize, kSize);
    texture->SetPixels32(pixels);
    texture->Apply();
    return texture;
}

}  // namespace tessery::app
