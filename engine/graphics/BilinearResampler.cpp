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

// The rows of a texture's own pixels, whose next ones are fetched while a row is worked on.
struct TextureRows {
    static constexpr bool kFetchAhead = true;
    const uint8_t* pixels;
    size_t rowBytes;
    const uint8_t* Row(int y) { return pixels + size_t(y) * rowBytes; }
};

// The rows of a picture that is never made whole, each made when first sampled; the two last made
// are kept, as a target row samples two and the next one often the same.
class PictureRows {
public:
    static constexpr bool kFetchAhead = false;
    explicit PictureRows(const BilinearResampler::Picture& picture) : picture_(picture) {
        for (auto& row : rows_) row.resize(size_t(picture.Width()));
    }
    const uint8_t* Row(int y) {
        int slot = y == y_[0] ? 0 : (y == y_[1] ? 1 : -1);
        if (slot < 0) {
            slot = 1 - last_;
            picture_.ReadRow(y, rows_[size_t(slot)]);
            y_[slot] = y;
        }
        last_ = slot;
        return reinterpret_cast<const uint8_t*>(rows_[size_t(slot)].data());
    }

private:
    const BilinearResampler::Picture& picture_;
    std::vector<Color32> rows_[2];
    int y_[2] = {-1, -1}, last_ = 0;
};

template <class Rows, class Read, class Write>
void ResampleWith(int sourceWidth, int sourceHeight, size_t sourceBpp, Rows rows, Read read, Texture2D& target,
                  Write write) {
    const int width = target.width(), height = target.height();
    const size_t targetBpp = PixelFormat::BytesPerPixel(target.format());
    std::vector<ColumnTap> columns(static_cast<size_t>(width));
    for (int j = 0; j < width; ++j) {
        const BilinearTap tap = BilinearTap::At(static_cast<float>(j) / static_cast<float>(width), sourceWidth);
        columns[size_t(j)] = {size_t(tap.first) * sourceBpp, size_t(tap.second) * sourceBpp, ClampedWeight(tap)};
    }
    uint8_t* out = target.GetRawTextureData().data();
    auto rowAt = [&](int i) {
        return BilinearTap::At(static_cast<float>(i) / static_cast<float>(height), sourceHeight);
    };
    BilinearTap next = rowAt(0);
    for (int i = 0; i < height; ++i) {
        const BilinearTap row = next;
        next = rowAt(std::min(i + 1, height - 1));
        const float rowWeight = ClampedWeight(row);
        const uint8_t* bottom = rows.Row(row.first);
        const uint8_t* top = rows.Row(row.second);
        const uint8_t* nextBottom = Rows::kFetchAhead ? rows.Row(next.first) : nullptr;
        const uint8_t* nextTop = Rows::kFetchAhead ? rows.Row(next.second) : nullptr;
        for (const ColumnTap& column : columns) {
            if constexpr (Rows::kFetchAhead) {
                __builtin_prefetch(nextBottom + column.first);
                __builtin_prefetch(nextTop + column.first);
            }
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
    const size_t bpp = PixelFormat::BytesPerPixel(source.format());
    const TextureRows rows{source.GetRawTextureData().data(), size_t(source.width()) * bpp};
#ifdef __SSE2__
    if (source.format() == TextureFormat::RGBA32 && target.format() == TextureFormat::RGBA32)
        return ResampleWith(source.width(), source.height(), bpp, rows, Rgba32Reader{}, target, Rgba32Writer{});
#endif
    ResampleWith(source.width(), source.height(), bpp, rows, AnyReader{source.format()}, target,
                 AnyWriter{target.format()});
}

void BilinearResampler::Resample(const Picture& source, Texture2D& target) {
    if (target.GetRawTextureData().empty() || source.Width() <= 0 || source.Height() <= 0) return;
#ifdef __SSE2__
    // Rows reach the sampling as 8-bit RGBA whatever the picture is made from.
    if (target.format() == TextureFormat::RGBA32)
        return ResampleWith(source.Width(), source.Height(), 4, PictureRows(source), Rgba32Reader{}, target,
                            Rgba32Writer{});
#endif
    ResampleWith(source.Width(), source.Height(), 4, PictureRows(source), AnyReader{TextureFormat::RGBA32}, target,
                 AnyWriter{target.format()});
}

}  // namespace engine
