/*
 * Converts single pixels between raw byte layouts and the two colour types, Color32 and Color. The
 * integer formats are decoded in the Color32 functions and RGBAFloat in the Color functions; each
 * side hands what it does not decode to the other through a cast, and the calls end because no
 * format is forwarded by both. Pointers come without a size, so the caller must supply
 * BytesPerPixel bytes at each.
 */
#include "engine/graphics/TextureFormat.h"

#include <algorithm>
#include <cstring>

namespace engine::PixelFormat {

std::size_t BytesPerPixel(TextureFormat format) {
    switch (format) {
        case TextureFormat::RGBA32:
        case TextureFormat::ARGB32: return 4;
        case TextureFormat::RGBA4444: return 2;
        case TextureFormat::RGBAFloat: return 16;
        case TextureFormat::Grey8: return 1;
    }
    return 4;
}

const char* Name(TextureFormat format) {
    switch (format) {
        case TextureFormat::RGBA32: return "RGBA32";
        case TextureFormat::ARGB32: return "ARGB32";
        case TextureFormat::RGBA4444: return "RGBA4444";
        case TextureFormat::RGBAFloat: return "RGBAFloat";
        case TextureFormat::Grey8: return "Grey8";
    }
    return "?";
}

namespace {
// 4-bit channel to 8 bits and back: n * 17 spreads 0..15 over 0..255 exactly.
uint8_t Expand4(unsigned n) { return static_cast<uint8_t>((n & 0xF) * 17); }
// Rounds to the nearest of 16 steps: 128 gives (1920 + 127) / 255 = 8. A value made by Expand4
// comes back unchanged, since n * 17 * 15 is 255 * n.
unsigned Reduce4(uint8_t v) { return (v * 15u + 127u) / 255u; }

// Copied bytewise because a pixel pointer need not be aligned for a 16-bit load.
uint16_t Load16(const uint8_t* p) {
    uint16_t w;
    std::memcpy(&w, p, 2);
    return w;
}
void Store16(uint8_t* p, uint16_t w) { std::memcpy(p, &w, 2); }
}  // namespace

Color32 ReadColor32(TextureFormat format, const uint8_t* p) {
    switch (format) {
        case TextureFormat::RGBA32: return {p[0], p[1], p[2], p[3]};
        case TextureFormat::ARGB32: return {p[1], p[2], p[3], p[0]};
        case TextureFormat::RGBA4444: {
            const uint16_t w = Load16(p);
            // Expand4 masks its argument to the low nibble, so the higher channels left by each
            // shift do no harm: 0xF08C reads as 255, 0, 136, 204.
            return {Expand4(w >> 12), Expand4(w >> 8), Expand4(w >> 4), Expand4(w)};
        }
        case TextureFormat::RGBAFloat: return static_cast<Color32>(ReadColor(format, p));
        case TextureFormat::Grey8: return {p[0], p[0], p[0], 255};
    }
    return {};
}

void WriteColor32(TextureFormat format, uint8_t* p, Color32 c) {
    switch (format) {
        case TextureFormat::RGBA32: p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a; return;
        case TextureFormat::ARGB32: p[0] = c.a, p[1] = c.r, p[2] = c.g, p[3] = c.b; return;
        case TextureFormat::RGBA4444:
            Store16(p,
                    static_cast<uint16_t>(Reduce4(c.r) << 12 | Reduce4(c.g) << 8 | Reduce4(c.b) << 4 | Reduce4(c.a)));
            return;
        case TextureFormat::RGBAFloat: WriteColor(format, p, static_cast<Color>(c)); return;
        // The weights add up to 256, so a grey colour keeps its value exactly.
        case TextureFormat::Grey8: p[0] = uint8_t((c.r * 77u + c.g * 150u + c.b * 29u + 128u) >> 8); return;
    }
}

Color ReadColor(TextureFormat format, const uint8_t* p) {
    if (format != TextureFormat::RGBAFloat) return static_cast<Color>(ReadColor32(format, p));
    float f[4];
    std::memcpy(f, p, sizeof f);
    return {f[0], f[1], f[2], f[3]};
}

void WriteColor(TextureFormat format, uint8_t* p, Color c) {
    if (format != TextureFormat::RGBAFloat) return WriteColor32(format, p, static_cast<Color32>(c));
    const float f[4] = {c.r, c.g, c.b, c.a};
    std::memcpy(p, f, sizeof f);
}

bool CopyRedOfGrey(const uint8_t* rgba, size_t count, uint8_t* out) {
    // A block at a time, which vectorises: r ^ g and g ^ b are the two low bytes of
    // word ^ (word >> 8).
    constexpr size_t kBlock = 4096;
    for (size_t first = 0; first < count; first += kBlock) {
        const size_t end = std::min(count, first + kBlock);
        uint32_t differ = 0;
        for (size_t i = first; i < end; ++i) {
            uint32_t word;
            std::memcpy(&word, rgba + i * 4, 4);
            // The mask drops the byte that holds b ^ a, so alpha plays no part in the test.
            // Differences are only gathered here and tested after the block, which keeps this loop
            // free of branches.
            differ |= (word ^ (word >> 8)) & 0xFFFFu;
            // The lowest byte of the word is red on a little-endian machine.
            out[i] = uint8_t(word);
        }
        if (differ) return false;
    }
    return true;
}

TextureFormat ReadbackLayout(RenderTextureFormat format) {
    return format == RenderTextureFormat::ARGBFloat ? TextureFormat::RGBAFloat : TextureFormat::RGBA32;
}

}  // namespace engine::PixelFormat
