/*
 * Reads PNG files into RGBA or grey pixels and writes RGBA pixels as PNG. Decoding opens the file
 * with libspng, gathers a layout from its leading chunks and lets PngDecoder judge whether it can
 * take the picture; if not, libspng starts again on a fresh context. Encoding tries RunDeflater
 * first, falls back to libdeflate, and wraps the result in three chunks. Both ways check the
 * picture's size before allocating its pixels.
 */
#include "engine/graphics/PngCodec.h"

#include <libdeflate.h>
#include <spng.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/PngDecoder.h"
#include "engine/graphics/PngImageData.h"
#include "engine/graphics/RunDeflater.h"

namespace engine {

namespace {

constexpr size_t kChunkLimit = 64u << 20;  // no single chunk or ancillary cache beyond 64 MiB

struct SpngDeleter {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

using Spng = std::unique_ptr<spng_ctx, SpngDeleter>;

void Check(int err, const char* what) {
    if (err) throw ImageCodecError(std::string("PNG ") + what + ": " + spng_strerror(err));
}

// A libspng reader of `file` whose header is read and within the size limits.
Spng Open(std::span<const uint8_t> file, spng_ihdr& ihdr) {
    // The context reads from the memory of `file` and keeps no copy, so that memory must outlive
    // it.
    Spng ctx(spng_ctx_new(0));
    if (!ctx) throw ImageCodecError("PNG decoder unavailable");
    // No image limits of libspng's own: CheckSize refuses a picture with the reason a person reads.
    Check(spng_set_chunk_limits(ctx.get(), kChunkLimit, kChunkLimit), "limits");
    Check(spng_set_png_buffer(ctx.get(), file.data(), file.size()), "buffer");
    Check(spng_get_ihdr(ctx.get(), &ihdr), "header");
    ImageCodec::CheckSize(static_cast<int>(ihdr.width), static_cast<int>(ihdr.height));
    return ctx;
}

// The picture as the header and the chunks before the image data describe it. libspng reads and
// checks those chunks here, as it does before decoding, so a file it refuses or whose damaged
// ancillary chunks it skips reads the same either way.
PngDecoder::Layout LayoutOf(spng_ctx* ctx, const spng_ihdr& ihdr) {
    using ColorType = PngDecoder::ColorType;
    PngDecoder::Layout layout;
    layout.width = static_cast<int>(ihdr.width);
    layout.height = static_cast<int>(ihdr.height);
    layout.bitDepth = ihdr.bit_depth;
    layout.colorType = static_cast<ColorType>(ihdr.color_type);
    layout.interlaced = ihdr.interlace_method != 0;
    spng_trns trns{};
    // Nonzero means there is no transparency to apply. SPNG_ECHUNKAVAIL is the ordinary case of a
    // file without that chunk; any other code is a real error and throws.
    const int noTrns = spng_get_trns(ctx, &trns);
    if (noTrns != SPNG_ECHUNKAVAIL) Check(noTrns, "chunks");
    if (layout.colorType == ColorType::Palette) {
        spng_plte plte{};
        Check(spng_get_plte(ctx, &plte), "palette");
        // All 256 entries are filled, so any 8-bit index finds one. The transparency chunk may be
        // shorter than the palette: with 3 alphas, index 2 takes its own and index 3 onwards is
        // opaque.
        for (size_t i = 0; i < 256; ++i) {
            uint8_t* entry = layout.palette.data() + i * 4;
            entry[0] = plte.entries[i].red, entry[1] = plte.entries[i].green, entry[2] = plte.entries[i].blue;
            entry[3] = !noTrns && i < trns.n_type3_entries ? trns.type3_alpha[i] : 255;
        }
    } else if (!noTrns && layout.colorType == ColorType::Gray) {
        // Keeping the low byte is enough, as the layout's key is used only for 8-bit samples;
        // PngDecoder::Handles turns other depths away.
        layout.transparent = std::array<uint8_t, 3>{static_cast<uint8_t>(trns.gray), 0, 0};
    } else if (!noTrns && layout.colorType == ColorType::Rgb) {
        layout.transparent = std::array<uint8_t, 3>{static_cast<uint8_t>(trns.red), static_cast<uint8_t>(trns.green),
                                                    static_cast<uint8_t>(trns.blue)};
    }
    return layout;
}

// The fewest bytes the rows can inflate to, filter bytes and padding left out.
size_t LeastRawBytes(const PngDecoder::Layout& layout) {
    // The division rounds down to stay a lower bound: 10 grey pixels of 1 bit count as 1 byte,
    // though the row takes 2 and a filter byte.
    const size_t rowBits =
        size_t(layout.width) * size_t(PngDecoder::Channels(layout.colorType)) * size_t(layout.bitDepth);
    return rowBits / 8 * size_t(layout.height);
}

// PNG numbers are big-endian whatever the machine: 258 is written as 0, 0, 1, 2.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    out.insert(out.end(), b, b + 4);
}

// The length counts the data alone, while the checksum covers type and data, hence `start` after
// the length and `size + 4`. An empty chunk such as IEND may pass null data.
void PutChunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
    PutU32(out, static_cast<uint32_t>(size));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    PutU32(out, libdeflate_crc32(0, out.data() + start, size + 4));
}

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

}  // namespace

RgbaImage PngCodec::Decode(std::span<const uint8_t> file, bool bottomRowFirst, bool keepGrey) {
    spng_ihdr ihdr{};
    const Spng ctx = Open(file, ihdr);
    const PngDecoder::Layout layout = LayoutOf(ctx.get(), ihdr);
    const PngImageData data(file, LeastRawBytes(layout));
    // Besides other depths and interlaced files, a declared zlib window that is too small for the
    // rows also leads to libspng.
    if (PngDecoder::Handles(layout, data)) return PngDecoder::Decode(data, layout, bottomRowFirst, keepGrey);
    return DecodeWithLibspng(file, bottomRowFirst);
}

RgbaImage PngCodec::DecodeWithLibspng(std::span<const uint8_t> file, bool bottomRowFirst) {
    spng_ihdr ihdr{};
    const Spng ctx = Open(file, ihdr);
    size_t size = 0;
    Check(spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size), "size");
    RgbaImage image{static_cast<int>(ihdr.width), static_cast<int>(ihdr.height), {}};
    // The loop below computes row addresses from width and height, so libspng's idea of the size
    // must agree with them.
    if (size != size_t(image.width) * size_t(image.height) * 4) throw ImageCodecError("PNG size mismatch");
    image.pixels.resize(size);
    // Row by row, to lay the rows either way up; the transparency chunk applies, gamma does not.
    Check(spng_decode_image(ctx.get(), nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE), "data");
    const size_t rowBytes = size_t(image.width) * 4;
    spng_row_info row{};
    int err = 0;
    while (!(err = spng_get_row_info(ctx.get(), &row))) {
        // With 4 rows stored bottom-up, row 0 goes to place 3. An interlaced file visits a row in
        // several passes, so the place must depend on row_num and not on a running count.
        const size_t y = bottomRowFirst ? size_t(image.height) - 1 - row.row_num : row.row_num;
        if ((err = spng_decode_row(ctx.get(), image.pixels.data() + y * rowBytes, rowBytes))) break;
    }
    // SPNG_EOI is the normal end, reported with the last row; any other code means damaged data.
    if (err != SPNG_EOI) Check(err, "data");
    return image;
}

std::vector<uint8_t> PngCodec::Encode(const RgbaImage& image) {
    return Encode(image.width, image.height, image.pixels, false);
}

std::vector<uint8_t> PngCodec::Encode(int width, int height, std::span<const uint8_t> pixels, bool bottomRowFirst) {
    ImageCodec::CheckSize(width, height);
    const size_t rowBytes = size_t(width) * 4;
    if (pixels.size() != rowBytes * size_t(height)) throw ImageCodecError("PNG: pixel count mismatch");
    const RunDeflater::Rows rows{pixels.data(), rowBytes, height, bottomRowFirst};

    std::vector<uint8_t> idat = RunDeflater::Compress(rows);
    // Kept apart from idat.size(), because the fallback sizes the vector for the worst case and
    // fills only its first idatSize bytes.
    size_t idatSize = idat.size();
    if (idat.empty()) {
        // Not made of runs: the same filtered rows through a general fast deflate.
        std::vector<uint8_t> raw((rowBytes + 1) * size_t(height));
        for (int y = 0; y < height; ++y) {
            uint8_t* out = raw.data() + size_t(y) * (rowBytes + 1);
            const uint8_t* row = rows.Row(y);
            // Each row starts with its filter type: 0 (None) for the first, which has no row
            // above, and 2 (Up) for the rest.
            out[0] = y == 0 ? 0 : 2;
            if (y == 0) {
                std::memcpy(out + 1, row, rowBytes);
                continue;
            }
            const uint8_t* above = rows.Row(y - 1);
            // Differences wrap modulo 256: 3 under 250 is stored as 9, and a decoder gets 250 + 9
            // = 259, which is 3 again. Equal rows become zeros, which deflate well.
            for (size_t i = 0; i < rowBytes; ++i) out[1 + i] = static_cast<uint8_t>(row[i] - above[i]);
        }
        std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(libdeflate_alloc_compressor(1));
        if (!compressor) throw ImageCodecError("PNG: out of memory");
        // With room for the bound the output always fits, so a result of 0 is a failure and not a
        // short buffer.
        idat.resize(libdeflate_zlib_compress_bound(compressor.get(), raw.size()));
        idatSize = libdeflate_zlib_compress(compressor.get(), raw.data(), raw.size(), idat.data(), idat.size());
        if (idatSize == 0) throw ImageCodecError("PNG: compression failed");
    }

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The 64 spare bytes cover the chunk framing: 25 for IHDR, 12 around IDAT and 12 for IEND make
    // 49, so the vector does not grow again.
    out.reserve(out.size() + idatSize + 64);
    std::vector<uint8_t> ihdr;
    PutU32(ihdr, static_cast<uint32_t>(width));
    PutU32(ihdr, static_cast<uint32_t>(height));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit, RGBA, deflate, adaptive filters, no interlace
    PutChunk(out, "IHDR", ihdr.data(), ihdr.size());
    PutChunk(out, "IDAT", idat.data(), idatSize);
    PutChunk(out, "IEND", nullptr, 0);
    return out;
}

}  // namespace engine
