#include "engine/graphics/PngCodec.h"

#include <libdeflate.h>
#include <spng.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <queue>
#include <memory>
#include <string>

#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/PngDecoder.h"
#include "engine/graphics/PngImageData.h"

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
    const int noTrns = spng_get_trns(ctx, &trns);
    if (noTrns != SPNG_ECHUNKAVAIL) Check(noTrns, "chunks");
    if (layout.colorType == ColorType::Palette) {
        spng_plte plte{};
        Check(spng_get_plte(ctx, &plte), "palette");
        for (size_t i = 0; i < 256; ++i) {
            uint8_t* entry = layout.palette.data() + i * 4;
            entry[0] = plte.entries[i].red, entry[1] = plte.entries[i].green, entry[2] = plte.entries[i].blue;
            entry[3] = !noTrns && i < trns.n_type3_entries ? trns.type3_alpha[i] : 255;
        }
    } else if (!noTrns && layout.colorType == ColorType::Gray) {
        layout.transparent = std::array<uint8_t, 3>{static_cast<uint8_t>(trns.gray), 0, 0};
    } else if (!noTrns && layout.colorType == ColorType::Rgb) {
        layout.transparent = std::array<uint8_t, 3>{static_cast<uint8_t>(trns.red), static_cast<uint8_t>(trns.green),
                                                    static_cast<uint8_t>(trns.blue)};
    }
    return layout;
}

// The fewest bytes the rows can inflate to, filter bytes and padding left out.
size_t LeastRawBytes(const PngDecoder::Layout& layout) {
    const size_t rowBits = size_t(layout.width) * size_t(PngDecoder::Channels(layout.colorType)) * size_t(layout.bitDepth);
    return rowBits / 8 * size_t(layout.height);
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


// Rows of RGBA pixels in file order, the top row first, whichever way they lie in memory.
struct Rows {
    const uint8_t* pixels;
    size_t bytes;  // of a row
    int height;
    bool bottomRowFirst;
    const uint8_t* Row(int y) const { return pixels + size_t(bottomRowFirst ? height - 1 - y : y) * bytes; }
};

// A zlib stream of one dynamic-Huffman deflate block whose only matches are runs of one byte
// (distance 1). On an Up-filtered colour layer, where nearly every byte is part of a long run of
// zeros, this is several times faster than a general match finder and about as small.
class RunDeflater {
public:
    // The PNG data stream of `image`, rows filtered None (the first) and Up (the rest), read
    // straight from the pixels: a run of zeros is where a row equals the row above. Empty when the
    // picture is not made of runs enough for this to pay.
    static std::vector<uint8_t> Compress(const Rows& rows) {
        const size_t rowBytes = rows.bytes;
        const size_t limit = (rowBytes + 1) * size_t(rows.height) / 16 + 64;
        std::vector<uint16_t> tokens;
        Adler adler;
        for (int y = 0; y < rows.height; ++y) {
            const uint8_t* row = rows.Row(y);
            const uint8_t* above = y == 0 ? nullptr : rows.Row(y - 1);
            const auto at = [&](size_t i) { return static_cast<uint8_t>(above ? row[i] - above[i] : row[i]); };
            const uint8_t filter = above ? 2 : 0;
            tokens.push_back(filter);
            adler.Add(filter, 1);
            for (size_t i = 0; i < rowBytes;) {
                const uint8_t b = at(i);
                size_t end = i + 1;
                if (b == 0 && above) {
                    for (; end + 8 <= rowBytes && std::memcmp(row + end, above + end, 8) == 0;) end += 8;
                }
                while (end < rowBytes && at(end) == b) ++end;
                // Short of a run, the pixel before may repeat: the edge of a colour region.
                size_t repeat = 0;
                if (end - i < 4 && i >= 4)
                    while (repeat < 258 && i + repeat < rowBytes && at(i + repeat) == at(i + repeat - 4)) ++repeat;
                if (repeat >= 3) {
                    tokens.push_back(static_cast<uint16_t>(kPixelMatch + repeat));
                    for (size_t k = 0; k < repeat; ++k) adler.Add(at(i + k), 1);
                    i += repeat;
                } else {
                    AddRun(tokens, b, end - i);
                    adler.Add(b, end - i);
                    i = end;
                }
                if (tokens.size() > limit) return {};
            }
        }
        tokens.push_back(kEndOfBlock);
        return Encode(tokens, adler.Value());
    }

private:
    static constexpr uint16_t kEndOfBlock = 256;
    static constexpr uint16_t kMatch = 512;        // a token kMatch + n is a run of n bytes at distance 1
    static constexpr uint16_t kPixelMatch = 1024;  // kPixelMatch + n: n bytes repeating those 4 before

    // Adler-32 over runs of one byte value at a time.
    class Adler {
    public:
        void Add(uint8_t b, size_t n) {
            constexpr uint64_t kMod = 65521;
            const uint64_t count = n % kMod;
            const uint64_t triangle = (uint64_t(n % (2 * kMod)) * ((n + 1) % (2 * kMod)) / 2) % kMod;
            s2_ = (s2_ + count * s1_ + b * triangle) % kMod;
            s1_ = (s1_ + count * b) % kMod;
        }
        uint32_t Value() const { return static_cast<uint32_t>((s2_ << 16) | s1_); }

    private:
        uint64_t s1_ = 1, s2_ = 0;
    };

    // A literal and then matches at distance 1 for the rest of the run.
    static void AddRun(std::vector<uint16_t>& tokens, uint8_t b, size_t n) {
        tokens.push_back(b);
        size_t run = n - 1;
        while (run >= 3) {
            size_t length = std::min<size_t>(run, 258);
            if (run > length && run - length < 3) length -= 3;
            tokens.push_back(static_cast<uint16_t>(kMatch + length));
            run -= length;
        }
        for (; run > 0; --run) tokens.push_back(b);
    }

    static size_t MatchLength(uint16_t token) { return token - (token >= kPixelMatch ? kPixelMatch : kMatch); }
    // Distance codes 0 and 3 are distances 1 and 4, without extra bits.
    static int DistanceCode(uint16_t token) { return token >= kPixelMatch ? 3 : 0; }

    struct LengthCode {
        uint16_t symbol;
        uint8_t extraBits;
        uint16_t extra;
    };
    static LengthCode CodeOfLength(size_t length) {
        static const uint16_t base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                          31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        static const uint8_t extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                          2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        int code = 28;
        while (base[code] > length) --code;
        return {static_cast<uint16_t>(257 + code), extra[code], static_cast<uint16_t>(length - base[code])};
    }

    // Huffman code lengths of at most `maxBits`; every tree gets at least two codes, so each code
    // is complete.
    static std::vector<uint8_t> CodeLengths(std::vector<uint32_t> freq, int maxBits) {
        int used = 0;
        for (uint32_t f : freq) used += f > 0;
        for (size_t s = 0; used < 2 && s < freq.size(); ++s)
            if (!freq[s]) freq[s] = 1, ++used;
        std::vector<uint8_t> lengths(freq.size());
        for (;;) {
            // Nodes: leaves then inner nodes; a min-heap of (weight, node).
            std::vector<int> parent(2 * freq.size(), -1);
            std::priority_queue<std::pair<uint64_t, int>, std::vector<std::pair<uint64_t, int>>, std::greater<>> heap;
            for (size_t s = 0; s < freq.size(); ++s)
                if (freq[s]) heap.push({freq[s], static_cast<int>(s)});
            int next = static_cast<int>(freq.size());
            while (heap.size() > 1) {
                const auto a = heap.top();
                heap.pop();
                const auto b = heap.top();
                heap.pop();
                parent[a.second] = parent[b.second] = next;
                heap.push({a.first + b.first, next++});
            }
            int longest = 0;
            for (size_t s = 0; s < freq.size(); ++s) {
                int depth = 0;
                if (freq[s])
                    for (int n = static_cast<int>(s); parent[n] >= 0; n = parent[n]) ++depth;
                lengths[s] = static_cast<uint8_t>(depth);
                longest = std::max(longest, depth);
            }
            if (longest <= maxBits) return lengths;
            for (auto& f : freq)
                if (f) f = f / 2 + 1;  // flatten and try again
        }
    }

    // Canonical codes, bit-reversed for the LSB-first stream.
    static std::vector<uint16_t> Codes(const std::vector<uint8_t>& lengths) {
        uint16_t count[16] = {}, next[16] = {};
        for (uint8_t l : lengths) ++count[l];
        count[0] = 0;
        for (int bits = 1, code = 0; bits < 16; ++bits) {
            code = (code + count[bits - 1]) << 1;
            next[bits] = static_cast<uint16_t>(code);
        }
        std::vector<uint16_t> codes(lengths.size());
        for (size_t s = 0; s < lengths.size(); ++s) {
            if (!lengths[s]) continue;
            const uint16_t code = next[lengths[s]]++;
            uint16_t reversed = 0;
            for (int b = 0; b < lengths[s]; ++b) reversed |= static_cast<uint16_t>(((code >> b) & 1) << (lengths[s] - 1 - b));
            codes[s] = reversed;
        }
        return codes;
    }

    class Bits {
    public:
        explicit Bits(std::vector<uint8_t>& out) : out_(out) {}
        void Put(uint32_t value, int count) {
            buffer_ |= uint64_t(value) << filled_;
            filled_ += count;
            while (filled_ >= 8) {
                out_.push_back(static_cast<uint8_t>(buffer_));
                buffer_ >>= 8;
                filled_ -= 8;
            }
        }
        void Flush() {
            if (filled_ > 0) out_.push_back(static_cast<uint8_t>(buffer_));
            buffer_ = 0;
            filled_ = 0;
        }

    private:
        std::vector<uint8_t>& out_;
        uint64_t buffer_ = 0;
        int filled_ = 0;
    };

    static std::vector<uint8_t> Encode(const std::vector<uint16_t>& tokens, uint32_t adler) {
        std::vector<uint32_t> litFreq(286), distFreq(30);
        for (uint16_t t : tokens) {
            if (t >= kMatch) {
                ++litFreq[CodeOfLength(MatchLength(t)).symbol];
                ++distFreq[DistanceCode(t)];
            } else {
                ++litFreq[t];
            }
        }
        const auto litLengths = CodeLengths(litFreq, 15), distLengths = CodeLengths(distFreq, 15);
        const auto litCodes = Codes(litLengths), distCodes = Codes(distLengths);

        int hlit = 286, hdist = 30;
        while (hlit > 257 && !litLengths[hlit - 1]) --hlit;
        while (hdist > 1 && !distLengths[hdist - 1]) --hdist;
        std::vector<uint8_t> all(litLengths.begin(), litLengths.begin() + hlit);
        all.insert(all.end(), distLengths.begin(), distLengths.begin() + hdist);
        // The code lengths themselves, with the repeat codes 16, 17 and 18.
        struct Repeat {
            uint8_t symbol, extraBits, extra;
        };
        std::vector<Repeat> lengthTokens;
        for (size_t i = 0; i < all.size();) {
            size_t run = 1;
            while (i + run < all.size() && all[i + run] == all[i]) ++run;
            size_t left = run;
            if (all[i] == 0) {
                while (left >= 11) {
                    const size_t n = std::min<size_t>(left, 138);
                    lengthTokens.push_back({18, 7, static_cast<uint8_t>(n - 11)});
                    left -= n;
                }
                if (left >= 3) {
                    lengthTokens.push_back({17, 3, static_cast<uint8_t>(left - 3)});
                    left = 0;
                }
            } else {
                lengthTokens.push_back({all[i], 0, 0});
                --left;
                while (left >= 3) {
                    const size_t n = std::min<size_t>(left, 6);
                    lengthTokens.push_back({16, 2, static_cast<uint8_t>(n - 3)});
                    left -= n;
                }
            }
            for (; left > 0; --left) lengthTokens.push_back({all[i], 0, 0});
            i += run;
        }
        std::vector<uint32_t> clFreq(19);
        for (const auto& t : lengthTokens) ++clFreq[t.symbol];
        const auto clLengths = CodeLengths(clFreq, 7);
        const auto clCodes = Codes(clLengths);
        static const uint8_t order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        int hclen = 19;
        while (hclen > 4 && !clLengths[order[hclen - 1]]) --hclen;

        std::vector<uint8_t> out = {0x78, 0x01};
        out.reserve(tokens.size() / 2 + 1024);
        Bits bits(out);
        bits.Put(1, 1);  // final block
        bits.Put(2, 2);  // dynamic Huffman
        bits.Put(static_cast<uint32_t>(hlit - 257), 5);
        bits.Put(static_cast<uint32_t>(hdist - 1), 5);
        bits.Put(static_cast<uint32_t>(hclen - 4), 4);
        for (int i = 0; i < hclen; ++i) bits.Put(clLengths[order[i]], 3);
        for (const auto& t : lengthTokens) {
            bits.Put(clCodes[t.symbol], clLengths[t.symbol]);
            if (t.extraBits) bits.Put(t.extra, t.extraBits);
        }
        for (uint16_t t : tokens) {
            if (t >= kMatch) {
                const LengthCode c = CodeOfLength(MatchLength(t));
                bits.Put(litCodes[c.symbol], litLengths[c.symbol]);
                if (c.extraBits) bits.Put(c.extra, c.extraBits);
                bits.Put(distCodes[DistanceCode(t)], distLengths[DistanceCode(t)]);
            } else {
                bits.Put(litCodes[t], litLengths[t]);
            }
        }
        bits.Flush();
        PutU32(out, adler);
        return out;
    }
};

}  // namespace

RgbaImage PngCodec::Decode(std::span<const uint8_t> file, bool bottomRowFirst) {
    spng_ihdr ihdr{};
    const Spng ctx = Open(file, ihdr);
    const PngDecoder::Layout layout = LayoutOf(ctx.get(), ihdr);
    const PngImageData data(file, LeastRawBytes(layout));
    if (PngDecoder::Handles(layout, data)) return PngDecoder::Decode(data, layout, bottomRowFirst);
    return DecodeWithLibspng(file, bottomRowFirst);
}

RgbaImage PngCodec::DecodeWithLibspng(std::span<const uint8_t> file, bool bottomRowFirst) {
    spng_ihdr ihdr{};
    const Spng ctx = Open(file, ihdr);
    size_t size = 0;
    Check(spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size), "size");
    RgbaImage image{static_cast<int>(ihdr.width), static_cast<int>(ihdr.height), {}};
    if (size != size_t(image.width) * size_t(image.height) * 4) throw ImageCodecError("PNG size mismatch");
    image.pixels.resize(size);
    // Row by row, to lay the rows either way up; the transparency chunk applies, gamma does not.
    Check(spng_decode_image(ctx.get(), nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE), "data");
    const size_t rowBytes = size_t(image.width) * 4;
    spng_row_info row{};
    int err = 0;
    while (!(err = spng_get_row_info(ctx.get(), &row))) {
        const size_t y = bottomRowFirst ? size_t(image.height) - 1 - row.row_num : row.row_num;
        if ((err = spng_decode_row(ctx.get(), image.pixels.data() + y * rowBytes, rowBytes))) break;
    }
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
    const Rows rows{pixels.data(), rowBytes, height, bottomRowFirst};

    std::vector<uint8_t> idat = RunDeflater::Compress(rows);
    size_t idatSize = idat.size();
    if (idat.empty()) {
        // Not made of runs: the same filtered rows through a general fast deflate.
        std::vector<uint8_t> raw((rowBytes + 1) * size_t(height));
        for (int y = 0; y < height; ++y) {
            uint8_t* out = raw.data() + size_t(y) * (rowBytes + 1);
            const uint8_t* row = rows.Row(y);
            out[0] = y == 0 ? 0 : 2;
            if (y == 0) {
                std::memcpy(out + 1, row, rowBytes);
                continue;
            }
            const uint8_t* above = rows.Row(y - 1);
            for (size_t i = 0; i < rowBytes; ++i) out[1 + i] = static_cast<uint8_t>(row[i] - above[i]);
        }
        std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(libdeflate_alloc_compressor(1));
        if (!compressor) throw ImageCodecError("PNG: out of memory");
        idat.resize(libdeflate_zlib_compress_bound(compressor.get(), raw.size()));
        idatSize = libdeflate_zlib_compress(compressor.get(), raw.data(), raw.size(), idat.data(), idat.size());
        if (idatSize == 0) throw ImageCodecError("PNG: compression failed");
    }

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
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
