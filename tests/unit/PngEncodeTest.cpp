// The PNG writer on pictures made of runs (its own deflate) and of noise (the general one): every
// file decodes to the very pixels, and its zlib stream passes a strict inflater with its checksum.
#include <gtest/gtest.h>
#include <libdeflate.h>

#include <functional>
#include <random>
#include <string>

#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/PngCodec.h"

namespace tessery {
namespace {

using engine::RgbaImage;

// Encodes each generated picture and checks the file in two ways: the codec's own decoder must
// give the pixels back, and libdeflate must inflate the IDAT payload, which also verifies the zlib
// checksum. Cases builds its pictures through Picture, from a function of x and y, and ZlibStream
// cuts the payload out of the file. A last test bounds the file size of a nearly flat layer.
RgbaImage Picture(int w, int h, const std::function<uint32_t(int, int)>& pixel) {
    RgbaImage image{w, h, std::vector<uint8_t>(size_t(w) * h * 4)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = pixel(x, y);
            // The lowest byte is red and the highest alpha, so 0xFF336699 is stored as 99 66 33 FF
            // and 0xFF0000FF is opaque red.
            for (int k = 0; k < 4; ++k) image.pixels[(size_t(y) * w + x) * 4 + k] = uint8_t(p >> (8 * k));
        }
    return image;
}

// The IDAT payload of a file the writer made (one IDAT chunk).
std::vector<uint8_t> ZlibStream(const std::vector<uint8_t>& png) {
    // Chunks start after the 8-byte signature. The condition keeps the length and type, 8 bytes
    // together, inside the file before they are read.
    for (size_t at = 8; at + 8 <= png.size();) {
        const uint32_t size =
            uint32_t(png[at]) << 24 | uint32_t(png[at + 1]) << 16 | uint32_t(png[at + 2]) << 8 | png[at + 3];
        if (std::string(png.begin() + at + 4, png.begin() + at + 8) == "IDAT")
            return {png.begin() + at + 8, png.begin() + at + 8 + size};
        // Length, type and CRC take 12 bytes beside the data: the 13-byte IHDR at 8 leads to the
        // next chunk at 33.
        at += 12 + size;
    }
    return {};
}

struct Case {
    const char* name;
    RgbaImage image;
};

std::vector<Case> Cases() {
    std::mt19937 rng(11);
    std::vector<uint32_t> noise(64 * 64);
    // Filled before the pictures are made, because the lambdas below read it by reference; Picture
    // calls them at once, so none outlives it.
    for (auto& n : noise) n = rng();
    return {
        {"OnePixel", Picture(1, 1, [](int, int) { return 0xFF336699u; })},
        {"FlatWhiteLongRows", Picture(3000, 3, [](int, int) { return 0xFFFFFFFFu; })},
        {"TallNarrow", Picture(1, 700, [](int, int y) { return y < 350 ? 0xFF0000FFu : 0xFFFFFFFFu; })},
        {"FlatRegions", Picture(512, 512,
                                [](int x, int y) {
                                    const int dx = x - 200, dy = y - 260;
                                    if (dx * dx + dy * dy < 150 * 150) return 0xFF2060C0u;
                                    if (x > 300 && y < 120) return 0xFF10E040u;
                                    return 0xFFFFFFFFu;
                                })},
        {"Stripes", Picture(300, 300, [](int x, int) { return (x / 7) % 2 ? 0xFF000000u : 0x80FFFFFFu; })},
        {"RunsOfEveryLength",
         Picture(1031, 9, [](int x, int y) { return (x % (y * 37 + 3)) == 0 ? 0xFF000000u : 0xFFFFFFFFu; })},
        {"Noise", Picture(64, 64, [&](int x, int y) { return noise[size_t(y) * 64 + x]; })},
        {"NoisyEdgesOnFlat",
         Picture(256, 256,
                 [&](int x, int y) { return x % 61 == 0 ? noise[(size_t(y) * 7 + x) % noise.size()] : 0xFFFFFFFFu; })},
    };
}

TEST(PngEncodeTest, FilesDecodeToTheSamePixelsWithAValidStream) {
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    for (const Case& c : Cases()) {
        const std::vector<uint8_t> png = engine::PngCodec::Encode(c.image);
        const RgbaImage back = engine::PngCodec::Decode(png);
        EXPECT_EQ(back.width, c.image.width) << c.name;
        EXPECT_EQ(back.height, c.image.height) << c.name;
        EXPECT_TRUE(back.pixels == c.image.pixels) << c.name;

        const std::vector<uint8_t> stream = ZlibStream(png);
        // A filter byte precedes each row's pixels, so OnePixel needs 5 bytes and
        // FlatWhiteLongRows 3 * 12001 = 36003. The buffer has exactly that size: a longer stream
        // fails to inflate, and a shorter one shows in the count below.
        std::vector<uint8_t> rows((size_t(c.image.width) * 4 + 1) * c.image.height);
        size_t inflated = 0;
        EXPECT_EQ(
            libdeflate_zlib_decompress(inflater, stream.data(), stream.size(), rows.data(), rows.size(), &inflated),
            LIBDEFLATE_SUCCESS)
            << c.name;
        EXPECT_EQ(inflated, rows.size()) << c.name;
    }
    libdeflate_free_decompressor(inflater);
}

TEST(PngEncodeTest, AFlatLayerCompressesToTensOfBytesARow) {
    // The edge moves four pixels a row, from none coloured in row 0 to 1020 in row 255, so no two
    // rows are equal. The limit of 8192 bytes for the whole file is what a single row takes
    // uncompressed.
    const RgbaImage layer = Picture(2048, 256, [](int x, int y) { return x < y * 4 ? 0xFF3050A0u : 0xFFFFFFFFu; });
    EXPECT_LT(engine::PngCodec::Encode(layer).size(), size_t(256) * 32);  // of 8 KiB a row
}

}  // namespace
}  // namespace tessery
