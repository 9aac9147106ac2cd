// PNG decoding against libspng on the same files: pictures libspng writes with each filter, colour
// type and bit depth, interlaced or not, with transparency and gamma chunks, at odd sizes; image
// data laid out oddly; the shipped drawings and a corpus of odd files. Decode must give libspng's
// very pixels, top row first and bottom row first.
#include <gtest/gtest.h>
#include <spng.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/PngCodec.h"
#include "engine/graphics/PngDecoder.h"
#include "engine/graphics/PngImageData.h"
#include "tests/support/PngChunks.h"

namespace tessery::testing {
namespace {

using engine::PngCodec;
using engine::PngDecoder;
using engine::RgbaImage;
namespace fs = std::filesystem;

std::vector<uint8_t> ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<uint8_t> Flipped(const RgbaImage& image) {
    std::vector<uint8_t> out(image.pixels.size());
    const size_t row = size_t(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        std::copy_n(image.pixels.begin() + std::ptrdiff_t(size_t(y) * row), row,
                    out.begin() + std::ptrdiff_t(size_t(image.height - 1 - y) * row));
    return out;
}

std::vector<uint8_t> Reds(const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> reds(rgba.size() / 4);
    for (size_t i = 0; i < reds.size(); ++i) reds[i] = rgba[i * 4];
    return reds;
}

// Decode gives libspng's pixels either way up.
void ExpectReadsAsLibspng(std::span<const uint8_t> png) {
    const RgbaImage reference = PngCodec::DecodeWithLibspng(png);
    const RgbaImage topDown = PngCodec::Decode(png);
    ASSERT_EQ(topDown.width, reference.width);
    ASSERT_EQ(topDown.height, reference.height);
    EXPECT_TRUE(topDown.pixels == reference.pixels) << "top row first";
    const RgbaImage bottomUp = PngCodec::Decode(png, true);
    EXPECT_TRUE(bottomUp.pixels == Flipped(reference)) << "bottom row first";
    EXPECT_TRUE(PngCodec::DecodeWithLibspng(png, true).pixels == Flipped(reference)) << "libspng bottom row first";
}

struct Picture {
    const char* name;
    uint32_t width, height;
    uint8_t colorType, bitDepth;
    int filters = SPNG_FILTER_CHOICE_ALL;
    bool interlaced = false;
    bool transparency = false;
    bool gamma = false;
    int windowBits = 15;
    enum class Greys { No, Every, ButTheLastPixel } greys = Greys::No;  // of a picture in colour
};

constexpr uint8_t kFlat = 0x40;  // the value of every sample in the flat patches; the colour key

int Channels(uint8_t colorType) { return colorType == 2 ? 3 : colorType == 4 ? 2 : colorType == 6 ? 4 : 1; }

// Patches of noise, of flat colour and of gradients, so that each filter's every case comes up.
std::vector<uint8_t> Samples(const Picture& p) {
    const size_t rowBytes = (size_t(p.width) * Channels(p.colorType) * p.bitDepth + 7) / 8;
    std::vector<uint8_t> out(rowBytes * p.height);
    std::mt19937 rng(p.width * 131 + p.height * 7 + p.colorType);
    for (size_t y = 0; y < p.height; ++y)
        for (size_t i = 0; i < rowBytes; ++i) {
            const size_t patch = (i / 7 + y / 5) % 3;
            out[y * rowBytes + i] = patch == 0 ? uint8_t(rng()) : patch == 1 ? kFlat : uint8_t(i * 3 + y * 5);
        }
    if (p.greys != Picture::Greys::No)
        for (size_t at = 0, bpp = size_t(Channels(p.colorType)); at < out.size(); at += bpp)
            out[at + 1] = out[at + 2] = out[at];
    if (p.greys == Picture::Greys::ButTheLastPixel) out[out.size() - Channels(p.colorType) + 1] ^= 1;
    return out;
}

std::vector<uint8_t> Encode(const Picture& p) {
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_set_option(ctx, SPNG_FILTER_CHOICE, p.filters);
    spng_set_option(ctx, SPNG_IMG_WINDOW_BITS, p.windowBits);
    spng_ihdr ihdr{p.width, p.height, p.bitDepth, p.colorType, 0, 0, uint8_t(p.interlaced ? 1 : 0)};
    spng_set_ihdr(ctx, &ihdr);
    if (p.colorType == SPNG_COLOR_TYPE_INDEXED) {
        spng_plte plte{};
        plte.n_entries = std::min(200u, 1u << p.bitDepth);  // 8-bit pictures use indices past the end
        for (uint32_t i = 0; i < plte.n_entries; ++i)
            plte.entries[i] = {uint8_t(i * 7), uint8_t(255 - i), uint8_t(i * 13), 0};
        spng_set_plte(ctx, &plte);
    }
    if (p.transparency) {
        spng_trns trns{};
        const uint16_t key =
            p.bitDepth == 16 ? uint16_t(kFlat << 8 | kFlat) : uint16_t(kFlat & ((1u << p.bitDepth) - 1));
        trns.gray = trns.red = trns.green = trns.blue = key;
        trns.n_type3_entries = std::min(60u, 1u << p.bitDepth);
        for (uint32_t i = 0; i < trns.n_type3_entries; ++i) trns.type3_alpha[i] = uint8_t(i * 4);
        spng_set_trns(ctx, &trns);
    }
    if (p.gamma) spng_set_gama(ctx, 1.0 / 1.8);
    const std::vector<uint8_t> samples = Samples(p);
    int err = spng_encode_image(ctx, samples.data(), samples.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    size_t size = 0;
    void* buffer = err ? nullptr : spng_get_png_buffer(ctx, &size, &err);
    spng_ctx_free(ctx);
    if (!buffer) throw std::runtime_error(std::string("libspng could not write ") + p.name + ": " + spng_strerror(err));
    std::vector<uint8_t> png(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + size);
    std::free(buffer);
    return png;
}

// What PngDecoder would be asked: Handles tells whether Decode took the direct path.
bool DirectlyDecoded(const Picture& p, std::span<const uint8_t> png) {
    PngDecoder::Layout layout;
    layout.width = int(p.width), layout.height = int(p.height), layout.bitDepth = p.bitDepth;
    layout.colorType = PngDecoder::ColorType(p.colorType), layout.interlaced = p.interlaced;
    return PngDecoder::Handles(layout, engine::PngImageData(png, 0));
}

TEST(PngDecodeTest, EveryKindOfPictureReadsAsLibspngReadsIt) {
    const Picture pictures[] = {
        {"rgba no filter", 67, 23, 6, 8, SPNG_FILTER_CHOICE_NONE},
        {"rgba sub", 67, 23, 6, 8, SPNG_FILTER_CHOICE_SUB},
        {"rgba up", 67, 23, 6, 8, SPNG_FILTER_CHOICE_UP},
        {"rgba average", 67, 23, 6, 8, SPNG_FILTER_CHOICE_AVG},
        {"rgba paeth", 67, 23, 6, 8, SPNG_FILTER_CHOICE_PAETH},
        {"rgba mixed filters", 257, 3, 6, 8},
        {"rgba one pixel", 1, 1, 6, 8, SPNG_FILTER_CHOICE_PAETH},
        {"rgba gamma chunk", 3, 5, 6, 8, SPNG_FILTER_CHOICE_ALL, false, false, true},
        {"rgb sub", 45, 9, 2, 8, SPNG_FILTER_CHOICE_SUB},
        {"rgb average", 45, 9, 2, 8, SPNG_FILTER_CHOICE_AVG},
        {"rgb paeth", 45, 9, 2, 8, SPNG_FILTER_CHOICE_PAETH},
        {"rgb colour key", 45, 9, 2, 8, SPNG_FILTER_CHOICE_ALL, false, true},
        {"rgb one pixel", 1, 1, 2, 8, SPNG_FILTER_CHOICE_PAETH},
        {"rgba greys", 67, 23, 6, 8, SPNG_FILTER_CHOICE_ALL, false, false, false, 15, Picture::Greys::Every},
        {"rgba greys but the last pixel", 67, 23, 6, 8, SPNG_FILTER_CHOICE_ALL, false, false, false, 15,
         Picture::Greys::ButTheLastPixel},
        {"rgb greys with a colour key", 45, 9, 2, 8, SPNG_FILTER_CHOICE_ALL, false, true, false, 15,
         Picture::Greys::Every},
        {"rgb greys but the last pixel", 45, 9, 2, 8, SPNG_FILTER_CHOICE_ALL, false, false, false, 15,
         Picture::Greys::ButTheLastPixel},
        {"gray paeth", 301, 40, 0, 8, SPNG_FILTER_CHOICE_PAETH},
        {"gray average", 33, 17, 0, 8, SPNG_FILTER_CHOICE_AVG},
        {"gray colour key and gamma", 33, 17, 0, 8, SPNG_FILTER_CHOICE_ALL, false, true, true},
        {"gray alpha paeth", 3, 5, 4, 8, SPNG_FILTER_CHOICE_PAETH},
        {"gray alpha sub", 31, 4, 4, 8, SPNG_FILTER_CHOICE_SUB},
        {"palette", 40, 12, 3, 8},
        {"palette with transparency", 40, 12, 3, 8, SPNG_FILTER_CHOICE_ALL, false, true},
        {"small window on long rows", 300, 40, 6, 8, SPNG_FILTER_CHOICE_ALL, false, false, false, 9},
        {"small window on a small picture", 5, 3, 6, 8, SPNG_FILTER_CHOICE_ALL, false, false, false, 9},
        // The kinds libspng decodes alone.
        {"rgba interlaced", 37, 29, 6, 8, SPNG_FILTER_CHOICE_ALL, true},
        {"rgba 16-bit", 19, 7, 6, 16},
        {"rgb 16-bit colour key", 19, 7, 2, 16, SPNG_FILTER_CHOICE_ALL, false, true},
        {"gray 1-bit", 29, 5, 0, 1},
        {"gray 4-bit colour key", 29, 5, 0, 4, SPNG_FILTER_CHOICE_ALL, false, true},
        {"palette 2-bit interlaced", 13, 11, 3, 2, SPNG_FILTER_CHOICE_ALL, true, true},
        {"gray alpha 16-bit interlaced", 9, 9, 4, 16, SPNG_FILTER_CHOICE_ALL, true},
    };
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.name);
        const std::vector<uint8_t> png = Encode(p);
        const bool direct = p.bitDepth == 8 && !p.interlaced && std::string(p.name) != "small window on long rows";
        EXPECT_EQ(DirectlyDecoded(p, png), direct);
        ExpectReadsAsLibspng(png);
        // Kept grey, the grey kinds the direct path reads come as their levels alone, the red of
        // what libspng reads, and so do pictures in colour of greys alone; every other as ever.
        const bool grey =
            direct && (p.colorType == SPNG_COLOR_TYPE_GRAYSCALE || p.colorType == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ||
                       p.greys == Picture::Greys::Every);
        const RgbaImage kept = PngCodec::Decode(png, true, true);
        EXPECT_EQ(kept.grey, grey);
        const std::vector<uint8_t> reference = Flipped(PngCodec::DecodeWithLibspng(png));
        EXPECT_TRUE(kept.pixels == (grey ? Reds(reference) : reference)) << "kept grey";
        // 8-bit RGBA samples are the pixels themselves: an oracle beside libspng for every path.
        if (p.colorType == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA && p.bitDepth == 8) {
            EXPECT_TRUE(PngCodec::Decode(png).pixels == Samples(p)) << "pixels are not the samples written";
        }
    }
}

TEST(PngDecodeTest, OddlyLaidOutImageDataReadsTheSame) {
    // 3 x 4 RGBA, every row Paeth-filtered noise.
    std::mt19937 rng(5);
    std::vector<uint8_t> rows(4 * 13);
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = i % 13 == 0 ? 4 : uint8_t(rng());
    const auto stream = Zlib(rows);
    const auto part = [&](size_t from, size_t to) {
        return Chunk("IDAT", std::span<const uint8_t>(stream).subspan(from, to - from));
    };
    const auto ihdr = Ihdr(3, 4, 8, 6), iend = Chunk("IEND", {});
    auto trailing = stream;
    trailing.insert(trailing.end(), {1, 2, 3});
    const struct {
        const char* what;
        std::vector<uint8_t> png;
    } cases[] = {
        {"one chunk", PngFile({ihdr, part(0, stream.size()), iend})},
        {"split in three", PngFile({ihdr, part(0, 1), part(1, 9), part(9, stream.size()), iend})},
        {"empty chunks between", PngFile({ihdr, part(0, 0), part(0, 5), part(5, 5), part(5, stream.size()), iend})},
        {"no end chunk", PngFile({ihdr, part(0, stream.size())})},
        {"ancillary chunks around", PngFile({ihdr, Chunk("tEXt", std::vector<uint8_t>{'a', 0, 'b'}),
                                             part(0, stream.size()), Chunk("tIME", std::vector<uint8_t>(7)), iend})},
        {"bytes after the stream", PngFile({ihdr, Chunk("IDAT", trailing), iend})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectReadsAsLibspng(c.png);
    }
}

// Random damage to the compressed rows, each chunk's CRC made good so that the damage reaches the
// inflater: Decode refuses it rather than show other pixels (libspng's zlib does not always reach
// the stream's checksum), and nothing is read out of bounds (the sanitizers watch).
TEST(PngDecodeTest, DamagedRowsAreRefusedNotMisread) {
    const Picture p{"rgb paeth", 45, 9, 2, 8, SPNG_FILTER_CHOICE_PAETH};
    const std::vector<uint8_t> good = Encode(p);
    const RgbaImage original = PngCodec::Decode(good);
    const size_t idat = 33;  // the one IDAT chunk follows the header
    ASSERT_EQ(std::string(good.begin() + idat + 4, good.begin() + idat + 8), "IDAT");
    const size_t length =
        size_t(good[idat]) << 24 | size_t(good[idat + 1]) << 16 | size_t(good[idat + 2]) << 8 | good[idat + 3];
    std::mt19937 rng(17);
    int refused = 0;
    for (int i = 0; i < 300; ++i) {
        auto png = good;
        for (int k = 0; k < 1 + i % 3; ++k) png[idat + 8 + rng() % length] ^= uint8_t(1 + rng() % 255);
        const uint32_t crc = libdeflate_crc32(0, png.data() + idat + 4, length + 4);
        for (int b = 0; b < 4; ++b) png[idat + 8 + length + b] = uint8_t(crc >> (24 - 8 * b));
        try {
            EXPECT_TRUE(PngCodec::Decode(png).pixels == original.pixels) << "damage " << i << " read as other pixels";
        } catch (const engine::ImageCodecError&) {
            ++refused;
        }
    }
    EXPECT_GT(refused, 0);
}

// A file cut inside its last IDAT after the zlib stream has ended (its CRC and the end chunk
// lost) holds the whole picture: it reads as the whole file does, as libspng and browsers read it.
// Cut inside the stream, it is refused.
TEST(PngDecodeTest, ALastImageDataChunkCutAfterItsStreamEndsStillReads) {
    std::vector<uint8_t> rows;
    for (int y = 0; y < 4; ++y) {
        rows.push_back(0);
        for (int x = 0; x < 4 * 4; ++x) rows.push_back(uint8_t(y * 40 + x * 7));
    }
    const auto stream = Zlib(rows);
    const auto whole = PngFile({Ihdr(4, 4, 8, 6), Chunk("IDAT", stream), Chunk("IEND", {})});
    const size_t streamEnd = 8 + 25 + 8 + stream.size();
    const RgbaImage original = PngCodec::Decode(whole);
    for (size_t cut = streamEnd; cut < whole.size(); ++cut) {
        const std::vector<uint8_t> file(whole.begin(), whole.begin() + cut);
        EXPECT_EQ(PngCodec::Decode(file).pixels, original.pixels) << "cut at " << cut;
    }
    for (size_t cut : {streamEnd - 1, streamEnd - 5, size_t(8 + 25 + 9)}) {
        const std::vector<uint8_t> file(whole.begin(), whole.begin() + cut);
        EXPECT_THROW(PngCodec::Decode(file), engine::ImageCodecError) << "cut at " << cut;
    }
}

TEST(PngDecodeTest, ShippedDrawingsReadAsLibspngReadsThem) {
    int read = 0;
    for (const auto& entry : fs::recursive_directory_iterator("assets/drawings")) {
        if (entry.path().extension() != ".png") continue;
        SCOPED_TRACE(entry.path().string());
        ExpectReadsAsLibspng(ReadFile(entry.path()));
        ++read;
    }
    EXPECT_GE(read, 6);
}

// Odd and damaged files of Debian's golang-1.19-src and gdk-pixbuf-tests: what Decode reads, libspng
// reads the same; what Decode refuses, libspng refuses too, or its image data is damaged in a way
// libspng does not check (the last chunk's CRC, the stream's checksum).
TEST(PngDecodeTest, CorpusFilesReadAsLibspngReadsThem) {
    int compared = 0;
    for (const fs::path root : {"/usr/share/go-1.19/src/image", "/usr/libexec/installed-tests/gdk-pixbuf"}) {
        if (!fs::is_directory(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
            SCOPED_TRACE(entry.path().string());
            const auto png = ReadFile(entry.path());
            RgbaImage reference;
            try {
                reference = PngCodec::DecodeWithLibspng(png);
            } catch (const engine::ImageCodecError&) {
                EXPECT_THROW(PngCodec::Decode(png), engine::ImageCodecError);
                continue;
            }
            try {
                EXPECT_TRUE(PngCodec::Decode(png).pixels == reference.pixels);
                ++compared;
            } catch (const engine::ImageCodecError& e) {
                ADD_FAILURE() << e.what();
            }
        }
    }
    if (compared == 0) GTEST_SKIP() << "golang-1.19-src and gdk-pixbuf-tests are not installed";
}

}  // namespace
}  // namespace tessery::testing
