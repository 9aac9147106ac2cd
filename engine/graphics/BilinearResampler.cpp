#include "engine/graphics/BilinearResampler.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/graphics/BilinearTap.h"
#include "engine/graphics/Texture2D.h"

namespace engine {

namespace {

// Four channels in one register. Lane by lane these are the same single-precision operations as
// Color's, so the results match GetPixelBilinear bit for bit.
typedef float Lanes __attribute__((vector_size(16)));

Lanes Lerp(Lanes x, Lanes y, float t) {
    return x + (y - x) * t;  // Color::Lerp; t is already within 0..1
}

struct AnyReader {
    TextureFormat format;
    Lanes operator()(const uint8_t* p) const {
        const Color c = PixelFormat::ReadColor(format, p);
        return Lanes{c.r, c.g, c.b, c.a};
    }
};

struct AnyWriter {
    TextureFormat format;
    void operator()(uint8_t* p, Lanes c) const { PixelFormat::WriteColor(format, p, Color(c[0], c[1], c[2], c[3])); }
};

#ifdef __SSE2__
// 8-bit RGBA in a few vector instructions a texel. A Color32 turns into floats as channel / 255.
struct Rgba32Reader {
    Lanes operator()(const uint8_t* p) const {
        int32_t word;
        std::memcpy(&word, p, sizeof word);
        const __m128i zero = _mm_setzero_si128();
        const __m128i channels = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(word), zero), zero);
        return Lanes(_mm_cvtepi32_ps(channels)) / 255.f;
    }
};

// As Color to Color32: the byte values truncated (they are whole numbers 0..255 already).
struct Rgba32Writer {
    void operator()(uint8_t* p, Lanes c) const {
        const __m128i values = _mm_cvttps_epi32(__m128(detail::ByteValue(c)));
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(values, values), values);
        const int32_t word = _mm_cvtsi128_si32(bytes);
        std::memcpy(p, &word, sizeof word);
    }
};
#endif

// The taps of a target column, as byte offsets into a source row.
struct ColumnTap {
    size_t first, second;
    float weight;
};

float ClampedWeight(const BilinearTap& tap) {
    return std::clamp(tap.weight, 0.f, 1.f);  // as Color::Lerp clamps it
}

template <class Read, class Write>
void ResampleWith(const Texture2D& source, Texture2D& target, Read read, Write write) {
    const int width = target.width(), height = target.height();
    const size_t sourceBpp = PixelFormat::BytesPerPixel(source.format());
    const size_t targetBpp = PixelFormat::BytesPerPixel(target.format());
    const size_t sourceRow = size_t(source.width()) * sourceBpp;
    std::vector<ColumnTap> columns(static_cast<size_t>(width));
    for (int j = 0; j < width; ++j) {
        const BilinearTap tap = BilinearTap::At(static_cast<float>(j) / static_cast<float>(width), source.width());
        columns[size_t(j)] = {size_t(tap.first) * sourceBpp, size_t(tap.second) * sourceBpp, ClampedWeight(tap)};
    }
    const uint8_t* pixels = source.GetRawTextureData().data();
    uint8_t* out = target.GetRawTextureData().data();
    auto rowAt = [&](int i) {
        return BilinearTap::At(static_cast<float>(i) / static_cast<float>(height), source.height());
    };
    // The rows of the next target row are fetched while this one is worked on.
    BilinearTap next = rowAt(0);
    for (int i = 0; i < height; ++i) {
        const BilinearTap row = next;
        next = rowAt(std::min(i + 1, height - 1));
        const float rowWeight = ClampedWeight(row);
        const uint8_t* bottom = pixels + size_t(row.first) * sourceRow;
        const uint8_t* top = pixels + size_t(row.second) * sourceRow;
        const uint8_t* nextBottom = pixels + size_t(next.first) * sourceRow;
        const uint8_t* nextTop = pixels + size_t(next.second) * sourceRow;
        for (const ColumnTap& column : columns) {
            __builtin_prefetch(nextBottom + column.first);
            __builtin_prefetch(nextTop + column.first);
            const Lanes lower = Lerp(read(bottom + column.first), read(bottom + column.second), column.weight);
            const Lanes upper = Lerp(read(top + column.first), read(top + column.second), column.weight);
            write(out, Lerp(lower, upper, rowWeight));
            out += targetBpp;
        }
    }
}

}  // namespace

void BilinearResampler::Resample(const Texture2D& source, Texture2D& target) {
    if (source.GetRawTextureData().empty() || target.GetRawTextureData().empty()) {
        // A destroyed source samples as clear; a destroyed target has no pixels to fill.
        if (!target.GetRawTextureData().empty())
            target.SetPixels(std::vector<Color>(size_t(target.width()) * size_t(target.height()), Color::Clear()));
        return;
    }
#ifdef __SSE2__
    if (source.format() == TextureFormat::RGBA32 && target.format() == TextureFormat::RGBA32)
        return ResampleWith(source, target, Rgba32Reader{}, Rgba32Writer{});
#endif
    ResampleWith(source, target, AnyReader{source.format()}, AnyWriter{target.format()});
}

}  // namespace engine
