#include "engine/graphics/PngDecoder.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/PngImageData.h"
#include "engine/graphics/TextureFormat.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

enum Filter : uint8_t { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };

struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

void Inflate(std::span<const uint8_t> stream, uint8_t* out, size_t size) {
    std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> inflater(libdeflate_alloc_decompressor());
    if (!inflater) throw ImageCodecError("PNG: out of memory");
    size_t used = 0, produced = 0;
    // Bytes after the stream's checksum are ignored, as libspng ignores them.
    switch (libdeflate_zlib_decompress_ex(inflater.get(), stream.data(), stream.size(), out, size, &used, &produced)) {
        case LIBDEFLATE_SUCCESS:
            if (produced != size) throw ImageCodecError("PNG image data ends before the picture does");
            return;
        case LIBDEFLATE_INSUFFICIENT_SPACE: throw ImageCodecError("PNG image data runs past the end of the picture");
        default: throw ImageCodecError("PNG image data is corrupt");
    }
}

uint8_t Paeth(int a, int b, int c) {
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

#if defined(__SSE2__)
// Paeth over pixels of 3 or 4 bytes, a pixel at a time in 16-bit lanes: the same choice as Paeth()
// without branches, with what does not depend on the pixel to the left (|b - c|) off the chain.
template <size_t kBpp>
void PaethSimd(const uint8_t* in, uint8_t* out, const uint8_t* above, size_t bytes) {
    const __m128i zero = _mm_setzero_si128();
    const auto load = [&](const uint8_t* p) {
        uint32_t v = 0;
        std::memcpy(&v, p, kBpp);
        return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(v)), zero);
    };
    const auto abs16 = [&](__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(zero, v)); };
    const auto select = [](__m128i mask, __m128i yes, __m128i no) {
        return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
    };
    __m128i a = zero, c = zero;
    for (size_t i = 0; i < bytes; i += kBpp) {
        const __m128i b = load(above + i), x = load(in + i);
        const __m128i bc = _mm_sub_epi16(b, c), ac = _mm_sub_epi16(a, c);
        const __m128i pa = abs16(bc), pb = abs16(ac), pc = abs16(_mm_add_epi16(ac, bc));
        const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
        const __m128i predictor = select(notA, select(_mm_cmpgt_epi16(pb, pc), c, b), a);
        a = _mm_and_si128(_mm_add_epi16(x, predictor), _mm_set1_epi16(0xFF));
        c = b;
        const uint32_t pixel = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(a, a)));
        std::memcpy(out + i, &pixel, kBpp);
    }
}
#endif

// Undoes `filter` on the row `in` into `out`; `above` is the row before, unfiltered (zeros above
// the first), `bpp` the bytes of a pixel.
void Unfilter(uint8_t filter, const uint8_t* in, uint8_t* out, const uint8_t* above, size_t bytes, size_t bpp) {
    const auto first = std::min(bpp, bytes);
    switch (filter) {
        case kNone: std::memcpy(out, in, bytes); return;
        case kSub:
            std::memcpy(out, in, first);
            for (size_t i = bpp; i < bytes; ++i) out[i] = static_cast<uint8_t>(in[i] + out[i - bpp]);
            return;
        case kUp:
            for (size_t i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(in[i] + above[i]);
            return;
        case kAverage:
            for (size_t i = 0; i < first; ++i) out[i] = static_cast<uint8_t>(in[i] + (above[i] >> 1));
            for (size_t i = bpp; i < bytes; ++i)
                out[i] = static_cast<uint8_t>(in[i] + ((out[i - bpp] + above[i]) >> 1));
            return;
        case kPaeth:
#if defined(__SSE2__)
            if (bpp == 4) return PaethSimd<4>(in, out, above, bytes);
            if (bpp == 3) return PaethSimd<3>(in, out, above, bytes);
#endif
            for (size_t i = 0; i < first; ++i) out[i] = static_cast<uint8_t>(in[i] + above[i]);
            for (size_t i = bpp; i < bytes; ++i)
                out[i] = static_cast<uint8_t>(in[i] + Paeth(out[i - bpp], above[i], above[i - bpp]));
            return;
        default: throw ImageCodecError("PNG row has an unknown filter type " + std::to_string(filter));
    }
}

// One unfiltered row of `width` pixels as RGBA, or of a grey picture kept grey as its grey levels.
void Expand(const PngDecoder::Layout& layout, bool grey, const uint8_t* row, uint8_t* out) {
    using ColorType = PngDecoder::ColorType;
    const size_t width = size_t(layout.width);
    if (grey && layout.colorType == ColorType::GrayAlpha) {
        for (size_t x = 0; x < width; ++x) out[x] = row[2 * x];
        return;
    }
    if (grey) {
        std::memcpy(out, row, width);
        return;
    }
    const auto& key = layout.transparent;
    switch (layout.colorType) {
        case ColorType::Rgba: std::memcpy(out, row, width * 4); return;
        case ColorType::Rgb:
            for (size_t x = 0; x < width; ++x, row += 3, out += 4) {
                out[0] = row[0], out[1] = row[1], out[2] = row[2];
                out[3] = key && std::memcmp(row, key->data(), 3) == 0 ? 0 : 255;
            }
            return;
        case ColorType::Gray:
            for (size_t x = 0; x < width; ++x, ++row, out += 4) {
                out[0] = out[1] = out[2] = row[0];
                out[3] = key && row[0] == (*key)[0] ? 0 : 255;
            }
            return;
        case ColorType::GrayAlpha:
            for (size_t x = 0; x < width; ++x, row += 2, out += 4) out[0] = out[1] = out[2] = row[0], out[3] = row[1];
            return;
        case ColorType::Palette:
            for (size_t x = 0; x < width; ++x, out += 4)
                std::memcpy(out, layout.palette.data() + size_t(row[x]) * 4, 4);
            return;
    }
}

// Unfilters each row of the inflated image data in turn and hands it to `visit(y, row)`, top row
// first, until `visit` says no more; false then. The image data is only read.
template <class Visit>
bool ForEachRow(const uint8_t* raw, size_t rowBytes, size_t bpp, size_t height, Visit&& visit) {
    std::vector<uint8_t> scratch(2 * rowBytes);  // this row and the one above, unfiltered
    uint8_t* row = scratch.data();
    uint8_t* above = row + rowBytes;  // zeros above the first row
    for (size_t y = 0; y < height; ++y) {
        const uint8_t* in = raw + y * (rowBytes + 1);
        Unfilter(in[0], in + 1, row, above, rowBytes, bpp);
        if (!visit(y, static_cast<const uint8_t*>(row))) return false;
        std::swap(row, above);
    }
    return true;
}

// The grey level of every pixel of an RGB or RGBA picture whose every pixel is grey (red, green and
// blue the same; alpha goes), rows as asked; none at the first pixel that is not.
std::optional<std::vector<uint8_t>> GreyLevels(const uint8_t* raw, const PngDecoder::Layout& layout,
                                               bool bottomRowFirst) {
    const size_t width = size_t(layout.width), height = size_t(layout.height);
    const size_t bpp = size_t(PngDecoder::Channels(layout.colorType));
    std::vector<uint8_t> levels(width * height);
    const bool grey = ForEachRow(raw, width * bpp, bpp, height, [&](size_t y, const uint8_t* row) {
        uint8_t* out = levels.data() + (bottomRowFirst ? height - 1 - y : y) * width;
        if (bpp == 4) return PixelFormat::CopyRedOfGrey(row, width, out);
        for (size_t x = 0; x < width; ++x, row += 3) {
            if (row[0] != row[1] || row[1] != row[2]) return false;
            out[x] = row[0];
        }
        return true;
    });
    if (!grey) return std::nullopt;
    return levels;
}

}  // namespace

int PngDecoder::Channels(ColorType colorType) {
    switch (colorType) {
        case ColorType::Rgb: return 3;
        case ColorType::GrayAlpha: return 2;
        case ColorType::Rgba: return 4;
        default: return 1;
    }
}

bool PngDecoder::Handles(const Layout& layout, const PngImageData& data) {
    if (layout.bitDepth != 8 || layout.interlaced) return false;
    // libspng's zlib refuses distances beyond the window the stream declares; libdeflate allows
    // the full 32 KiB. A smaller window matters only where the rows are longer than it.
    const auto stream = data.Stream();
    const size_t window = stream.empty() ? 0 : size_t(256) << std::min(stream[0] >> 4, 7);
    const size_t raw = (size_t(layout.width) * size_t(Channels(layout.colorType)) + 1) * size_t(layout.height);
    return window >= size_t(32768) || window >= raw;
}

RgbaImage PngDecoder::Decode(const PngImageData& data, const Layout& layout, bool bottomRowFirst, bool keepGrey) {
    const bool grey = keepGrey && (layout.colorType == ColorType::Gray || layout.colorType == ColorType::GrayAlpha);
    const bool maybeGrey = keepGrey && (layout.colorType == ColorType::Rgb || layout.colorType == ColorType::Rgba);
    const size_t bpp = size_t(Channels(layout.colorType));
    const size_t width = size_t(layout.width), height = size_t(layout.height);
    const size_t rowBytes = width * bpp, stride = rowBytes + 1, outBytes = width * (grey ? 1 : 4);
    const size_t rawSize = stride * height, outSize = outBytes * height;
    // The rows are inflated into the end of the picture's own buffer (fresh memory is dear) and
    // each is expanded to a place where no row still to be read lies: a row's own place top-down.
    // Bottom-up, a row of the upper half waits in its top-down place and moves to its own when the
    // row of the lower half that belongs there is done.
    RgbaImage image{layout.width, layout.height, std::vector<uint8_t>(std::max(rawSize, outSize)), grey};
    uint8_t* const buffer = image.pixels.data();
    uint8_t* const raw = buffer + image.pixels.size() - rawSize;
    Inflate(data.Stream(), raw, rawSize);
    // A picture of greys stored in colour, kept grey: its levels alone, or, at the first pixel in
    // colour, the picture as ever from the same image data.
    if (maybeGrey)
        if (auto levels = GreyLevels(raw, layout, bottomRowFirst))
            return {layout.width, layout.height, std::move(*levels), true};

    const auto place = [&](size_t y) { return buffer + y * outBytes; };
    ForEachRow(raw, rowBytes, bpp, height, [&](size_t y, const uint8_t* row) {
        const size_t mirror = height - 1 - y;
        if (bottomRowFirst && mirror < y) {
            std::memcpy(place(y), place(mirror), outBytes);
            Expand(layout, grey, row, place(mirror));
        } else {
            Expand(layout, grey, row, place(y));
        }
        return true;
    });
    image.pixels.resize(outSize);
    return image;
}

}  // namespace engine
