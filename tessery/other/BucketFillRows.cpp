#include "tessery/other/BucketFillRows.h"

#include <algorithm>
#include <bit>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// The 256-bit path is compiled for its own functions only and taken where the processor has it;
// the web build's SSE2 is an emulation over 128-bit WebAssembly vectors, so it stops there.
#if (defined(__x86_64__) || defined(__i386__)) && defined(__SSE2__) && !defined(__EMSCRIPTEN__)
#define TESSERY_FILL_AVX2 1
#include <immintrin.h>
#endif

#include "tessery/other/BucketFill.h"
#include "tessery/other/UtilitiesPixel.h"

namespace tessery {

namespace {

static_assert(sizeof(CodedPixel) == 2 && offsetof(CodedPixel, a) == 1 && std::endian::native == std::endian::little,
              "codes are the top byte of a pixel word");

constexpr uint16_t kRedByte = 0x00FF;
constexpr uint16_t kEmptyWord = uint16_t(UtilitiesPixel::EMPTY << 8);
constexpr uint16_t kBorderWord = uint16_t(UtilitiesPixel::BORDER << 8);
constexpr uint16_t kFilledWord = uint16_t(UtilitiesPixel::FILLED << 8);

// Paper is red > this (IsProbablyWhite: 255 - red <= tolerance), kept within a signed byte's
// compare so every tolerance works on 16-bit lanes.
int PaperAbove(int tolerance) { return int(std::clamp<int64_t>(int64_t(254) - tolerance, -1, 255)); }

// A pixel at a time, from x, `open` when the pixel left of x is EMPTY: the plain path, and every
// path's last pixels.
int ClassifyPixels(CodedPixel* row, int x, int last, int tolerance, bool fresh, bool open, int* seeds) {
    int count = 0;
    for (; x <= last; ++x) {
        CodedPixel& pixel = row[x];
        if (fresh) pixel.a = UtilitiesPixel::UNANALIZED;
        const bool empty = BucketFill::IsFillable(pixel, tolerance);
        if (empty && !open) seeds[count++] = x;
        open = empty;
    }
    return count;
}

int FillPixels(CodedPixel* row, int x, int last, int tolerance) {
    for (; x <= last; ++x) {
        if (!BucketFill::IsFillable(row[x], tolerance)) return x;
        row[x].a = UtilitiesPixel::FILLED;
    }
    return last + 1;
}

int ClassifyScalar(CodedPixel* row, int first, int last, int tolerance, bool fresh, int* seeds) {
    return ClassifyPixels(row, first, last, tolerance, fresh, false, seeds);
}

}  // namespace

#if defined(__SSE2__)
namespace {
namespace sse2 {
struct V {
    using T = __m128i;
    static constexpr int kLanes = 8;
    static T Set(int v) { return _mm_set1_epi16(int16_t(v)); }
    static T Load(const CodedPixel* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static void Store(CodedPixel* p, T v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
    static T And(T a, T b) { return _mm_and_si128(a, b); }
    static T Or(T a, T b) { return _mm_or_si128(a, b); }
    static T Xor(T a, T b) { return _mm_xor_si128(a, b); }
    static T Top(T v) { return _mm_srli_epi16(v, 8); }
    static T Equal(T a, T b) { return _mm_cmpeq_epi16(a, b); }
    static T Greater(T a, T b) { return _mm_cmpgt_epi16(a, b); }
    static bool Any(T v) { return _mm_movemask_epi8(v) != 0; }
    static bool All(T v) { return _mm_movemask_epi8(v) == 0xFFFF; }
    // One bit a lane of two lane masks, a's lanes first: a byte's movemask gives two a lane, so
    // the lanes are packed to bytes first.
    static uint32_t Bits(T a, T b) { return uint32_t(_mm_movemask_epi8(_mm_packs_epi16(a, b))); }
};
#include "tessery/other/BucketFillBlocks.inl"
}  // namespace sse2
}  // namespace
#endif

#if defined(TESSERY_FILL_AVX2)
// Everything defined from here to the pop is compiled for AVX2, and only called where the
// processor has it.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
namespace {
namespace avx2 {
struct V {
    using T = __m256i;
    static constexpr int kLanes = 16;
    static T Set(int v) { return _mm256_set1_epi16(int16_t(v)); }
    static T Load(const CodedPixel* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static void Store(CodedPixel* p, T v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    static T And(T a, T b) { return _mm256_and_si256(a, b); }
    static T Or(T a, T b) { return _mm256_or_si256(a, b); }
    static T Xor(T a, T b) { return _mm256_xor_si256(a, b); }
    static T Top(T v) { return _mm256_srli_epi16(v, 8); }
    static T Equal(T a, T b) { return _mm256_cmpeq_epi16(a, b); }
    static T Greater(T a, T b) { return _mm256_cmpgt_epi16(a, b); }
    static bool Any(T v) { return !_mm256_testz_si256(v, v); }
    static bool All(T v) { return _mm256_movemask_epi8(v) == -1; }
    // The same as SSE2's; the pack works within each 128-bit half, so its 64-bit quarters are put
    // back in lane order (a's low half, a's high half, then b's).
    static uint32_t Bits(T a, T b) {
        return uint32_t(_mm256_movemask_epi8(_mm256_permute4x64_epi64(_mm256_packs_epi16(a, b), 0xD8)));
    }
};
#include "tessery/other/BucketFillBlocks.inl"
}  // namespace avx2
}  // namespace
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif

namespace {

std::span<const BucketFillRows::Path> DetectPaths() {
    using Path = BucketFillRows::Path;
    static constexpr Path kAll[] = {Path::Scalar, Path::Sse2, Path::Avx2};
    size_t count = 1;
#if defined(__SSE2__)
    count = 2;
#endif
#if defined(TESSERY_FILL_AVX2)
    if (__builtin_cpu_supports("avx2")) count = 3;
#endif
    return {kAll, count};
}

}  // namespace

std::span<const BucketFillRows::Path> BucketFillRows::Available() {
    static const std::span<const Path> paths = DetectPaths();
    return paths;
}

const char* BucketFillRows::NameOf(Path path) {
    switch (path) {
        case Path::Sse2: return "sse2";
        case Path::Avx2: return "avx2";
        default: return "scalar";
    }
}

BucketFillRows::BucketFillRows(Path path) : path_(path), classify_(ClassifyScalar), fillRun_(FillPixels) {
    const auto available = Available();
    if (std::find(available.begin(), available.end(), path) == available.end()) path_ = Path::Scalar;
#if defined(__SSE2__)
    if (path_ == Path::Sse2) classify_ = sse2::Classify, fillRun_ = sse2::FillRun;
#endif
#if defined(TESSERY_FILL_AVX2)
    if (path_ == Path::Avx2) classify_ = avx2::Classify, fillRun_ = avx2::FillRun;
#endif
}

}  // namespace tessery
