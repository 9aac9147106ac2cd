#include "engine/graphics/PngCodec.h"

#include <libdeflate.h>
#include <spng.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/graphics/ImageCodec.h"

namespace engine {

namespace {

constexpr size_t kChunkLimit = 64u << 20;  // no single chunk or ancillary cache beyond 64 MiB

struct SpngDeleter {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

void Check(int err, const char* what) {
    if (err) throw ImageCodecError(std::string("PNG ") + what + ": " + spng_strerror(err));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    out.insert(out.end(), b, b + 4);
}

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

RgbaImage PngCodec::Decode(std::span<const uint8_t> file) {
    std::unique_ptr<spng_ctx, SpngDeleter> ctx(spng_ctx_new(0));
    if (!ctx) throw ImageCodecError("PNG decoder unavailable");
    Check(spng_set_image_limits(ctx.get(), ImageCodec::kMaxSide, ImageCodec::kMaxSide), "limits");
    Check(spng_set_chunk_limits(ctx.get(), kChunkLimit, kChunkLimit), "limits");
    Check(spng_set_png_buffer(ctx.get(), file.data(), file.size()), "buffer");
    spng_ihdr ihdr{};
    Check(spng_get_ihdr(ctx.get(), &ihdr), "header");
    ImageCodec::CheckSize(static_cast<int>(ihdr.width), static_cast<int>(ihdr.height));

    size_t size = 0;
    Check(spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size), "size");
    RgbaImage image{static_cast<int>(ihdr.width), static_cast<int>(ihdr.height), {}};
    if (size != size_t(image.width) * size_t(image.height) * 4) throw ImageCodecError("PNG size mismatch");
    image.pixels.resize(size);
    Check(spng_decode_image(ctx.get(), image.pixels.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS), "data");
    return image;
}

std::vector<uint8_t> PngCodec::Encode(const RgbaImage& image) {
    ImageCodec::CheckSize(image.width, image.height);
    const size_t rowBytes = size_t(image.width) * 4;
    if (image.pixels.size() != rowBytes * size_t(image.height))
        throw ImageCodecError("PNG: pixel count mismatch");

    // Filter type None: each row is a zero byte followed by the row.
    std::vector<uint8_t> raw((rowBytes + 1) * size_t(image.height));
    for (int y = 0; y < image.height; ++y) {
        uint8_t* row = raw.data() + size_t(y) * (rowBytes + 1);
        row[0] = 0;
        std::memcpy(row + 1, image.pixels.data() + size_t(y) * rowBytes, rowBytes);
    }
    std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(libdeflate_alloc_compressor(1));
    if (!compressor) throw ImageCodecError("PNG: out of memory");
    std::vector<uint8_t> idat(libdeflate_zlib_compress_bound(compressor.get(), raw.size()));
    const size_t idatSize =
        libdeflate_zlib_compress(compressor.get(), raw.data(), raw.size(), idat.data(), idat.size());
    if (idatSize == 0) throw ImageCodecError("PNG: compression failed");

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.reserve(out.size() + idatSize + 64);
    std::vector<uint8_t> ihdr;
    PutU32(ihdr, static_cast<uint32_t>(image.width));
    PutU32(ihdr, static_cast<uint32_t>(image.height));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit, RGBA, deflate, adaptive filters, no interlace
    PutChunk(out, "IHDR", ihdr.data(), ihdr.size());
    PutChunk(out, "IDAT", idat.data(), idatSize);
    PutChunk(out, "IEND", nullptr, 0);
    return out;
}

}  // namespace engine
