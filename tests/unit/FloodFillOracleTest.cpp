// The bucket fill against its plain form, pixel for pixel on both arrays, over generated line art,
// the shipped drawings, and awkward clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/graphics/ImageCodec.h"
#include "tessery/brushes/FloodFillBrush.h"
#include "tessery/other/UtilitiesPixel.h"
#include "tests/support/PlainBucketFill.h"

namespace tessery {
namespace {

using engine::Color32;

const Color32 kWhite{255, 255, 255, 255};

struct LineArt {
    int width = 0, height = 0;
    std::vector<Color32> pixels;
};

// White paper with random rectangle outlines, U-shapes, diagonal strokes and specks of grey.
LineArt RandomArt(int width, int height, uint32_t seed) {
    std::mt19937 rng(seed);
    LineArt art{width, height, std::vector<Color32>(size_t(width) * height, kWhite)};
    const auto grey = [&] {
        const uint8_t v = static_cast<uint8_t>(std::uniform_int_distribution<int>(0, 255)(rng));
        return Color32(v, v, v, 255);
    };
    const auto put = [&](int x, int y, Color32 c) {
        if (x >= 0 && y >= 0 && x < width && y < height) art.pixels[size_t(y) * width + x] = c;
    };
    std::uniform_int_distribution<int> px(0, width - 1), py(0, height - 1);
    const int shapes = std::uniform_int_distribution<int>(1, 12)(rng);
    for (int s = 0; s < shapes; ++s) {
        const int x0 = px(rng), y0 = py(rng), x1 = px(rng), y1 = py(rng);
        const Color32 c = grey();
        const int kind = s % 3;
        for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) {
            put(x, y0, c);
            if (kind != 1) put(x, y1, c);  // kind 1 leaves the bottom open: a U turned over
        }
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) {
            put(x0, y, c);
            put(x1, y, c);
        }
        if (kind == 2)
            for (int t = 0; t < std::max(width, height); ++t) put(x0 + t, y0 + t / 2, c);
    }
    const int specks = std::uniform_int_distribution<int>(0, width * height / 8)(rng);
    for (int s = 0; s < specks; ++s) put(px(rng), py(rng), grey());
    return art;
}

struct Stroke {
    engine::Vector2 click;
    int tolerance;
    int expand;
};

// Points the brush at a drawing as binding does: its line art, a white colour layer.
void BindTo(FloodFillBrush& brush, const LineArt& art) {
    brush.UsePixels(art.width, art.height, art.pixels, std::vector<Color32>(art.pixels.size(), kWhite));
}

// The fast fill, in both its forms (reset then fill, and the two in one), against the plain one
// from the same arrays; several strokes in a row, as a user's taps on one drawing. `fused` may come
// from earlier drawings, as a pooled brush does.
void ExpectSameAsPlain(const LineArt& art, const std::vector<Stroke>& strokes, const std::string& what,
                       FloodFillBrush& fused) {
    FloodFillBrush separate;
    BindTo(separate, art);
    BindTo(fused, art);
    std::vector<CodedPixel> plainCodes = PlainBucketFill::Codes(art.pixels);
    std::vector<Color32> plainLayer(separate.userPaintedColors.begin(), separate.userPaintedColors.end());
    int n = 0;
    for (const Stroke& s : strokes) {
        const Color32 color(static_cast<uint8_t>(40 * n), static_cast<uint8_t>(255 - 30 * n), 7, 255);
        FloodFillBrush::ResetAlphaValues(separate.blackAndWhiteAlphaFilledColors, UtilitiesPixel::UNANALIZED);
        separate.FloodFill(s.click, color, s.tolerance, s.expand);
        const float share = fused.ResetAndFloodFill(s.click, color, s.tolerance, s.expand);
        const float plainShare = PlainBucketFill::Stroke(plainCodes, plainLayer, art.width, art.height, s.click, color,
                                                         s.tolerance, s.expand);
        const std::string where = what + ", stroke " + std::to_string(n) + " at (" + std::to_string(s.click.x) + ", " +
                                  std::to_string(s.click.y) + ") tolerance " + std::to_string(s.tolerance) +
                                  " expand " + std::to_string(s.expand);
        ASSERT_TRUE(std::ranges::equal(separate.blackAndWhiteAlphaFilledColors, plainCodes))
            << where << ": codes differ";
        ASSERT_TRUE(std::ranges::equal(separate.userPaintedColors, plainLayer)) << where << ": colour layer differs";
        ASSERT_TRUE(std::ranges::equal(fused.blackAndWhiteAlphaFilledColors, plainCodes))
            << where << ": codes differ, fused reset";
        ASSERT_TRUE(std::ranges::equal(fused.userPaintedColors, plainLayer))
            << where << ": colour layer differs, fused reset";
        ASSERT_EQ(share, plainShare) << where;
        ++n;
    }
}

void ExpectSameAsPlain(const LineArt& art, const std::vector<Stroke>& strokes, const std::string& what) {
    FloodFillBrush fresh;
    ExpectSameAsPlain(art, strokes, what, fresh);
}

std::vector<Stroke> RandomStrokes(int width, int height, uint32_t seed, int count) {
    std::mt19937 rng(seed);
    const int tolerances[] = {0, 10, 80, 200, 255};
    std::vector<Stroke> strokes;
    for (int i = 0; i < count; ++i) {
        const float x = std::uniform_real_distribution<float>(0, float(width))(rng);
        const float y = std::uniform_real_distribution<float>(0, float(height))(rng);
        strokes.push_back({{x, y}, tolerances[rng() % 5], std::uniform_int_distribution<int>(-1, 4)(rng)});
    }
    return strokes;
}

TEST(FloodFillOracleTest, RandomLineArtOfManyShapesAndSizes) {
    const int sizes[][2] = {{1, 1}, {1, 9}, {9, 1}, {2, 2}, {17, 5}, {5, 17}, {32, 32}, {64, 40}, {97, 131}};
    uint32_t seed = 1;
    for (const auto& size : sizes)
        for (int picture = 0; picture < 12; ++picture, ++seed) {
            const LineArt art = RandomArt(size[0], size[1], seed);
            ExpectSameAsPlain(
                art, RandomStrokes(size[0], size[1], seed * 7919u, 4),
                std::to_string(size[0]) + "x" + std::to_string(size[1]) + " seed " + std::to_string(seed));
        }
}

TEST(FloodFillOracleTest, BlankPaperAndTheBordersOfThePicture) {
    const LineArt blank{23, 11, std::vector<Color32>(23 * 11, kWhite)};
    std::vector<Stroke> strokes;
    for (int e = -1; e <= 3; ++e)
        for (const engine::Vector2 click : {engine::Vector2{0, 0}, {22, 10}, {22, 0}, {0, 10}, {11, 5}})
            strokes.push_back({click, 80, e});
    ExpectSameAsPlain(blank, strokes, "blank");
}

TEST(FloodFillOracleTest, ClicksOffThePictureBehaveAsThePlainFill) {
    // Off the picture but inside the array, the plain walk runs on from the neighbouring row; on
    // some pages it walks on past the first row, where no pixel is fillable.
    for (const uint32_t seed : {99u, 9u, 21u, 47u, 48u}) {
        SCOPED_TRACE(::testing::Message() << "page " << seed);
        const LineArt art = RandomArt(16, 12, seed);
        for (const engine::Vector2 click : {engine::Vector2{-3, 4}, {20, 2}, {-1, 0}, {5, 12}, {-20, 11}, {3, -1}})
            for (int e : {0, 2}) ExpectSameAsPlain(art, {{click, 80, e}}, "off the picture");
    }
}

// Paper split into a grid of closed cells, `cell` pixels apart: a page of many small regions.
LineArt GridArt(int width, int height, int cell) {
    LineArt art{width, height, std::vector<Color32>(size_t(width) * height, kWhite)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (x % cell == 0 || y % cell == 0) art.pixels[size_t(y) * width + x] = Color32(30, 30, 30, 255);
    return art;
}

TEST(FloodFillOracleTest, LongSequencesMixingSmallAndLargeRegionsOnOneBrush) {
    // Small cells after large regions and back: codes a stroke leaves behind must be cleared by the
    // next one wherever they lie, whatever the tolerance (at 255 the lines are paper too).
    struct Case {
        const char* name;
        LineArt art;
        std::vector<Stroke> strokes;
    };
    const LineArt grid = GridArt(61, 47, 9);
    const std::vector<Case> cases = {
        {"grid, cells then all",
         grid,
         {{{4, 4}, 80, 1},
          {{40, 22}, 80, 0},
          {{4, 4}, 255, 2},
          {{13, 40}, 80, -1},
          {{58, 4}, 80, 3},
          {{30, 30}, 255, 0},
          {{31, 31}, 0, 1},
          {{4, 4}, 80, 1}}},
        {"grid, off the picture in between",
         grid,
         {{{22, 22}, 80, 1}, {{-4, 20}, 80, 1}, {{22, 22}, 80, 1}, {{70, 3}, 255, 0}, {{5, 41}, 80, 2}}},
        {"random art, many strokes", RandomArt(83, 71, 4242), RandomStrokes(83, 71, 77, 30)},
        {"random art, every tolerance change",
         RandomArt(40, 40, 17),
         {{{20, 20}, 0, 1},
          {{20, 20}, 10, 1},
          {{20, 20}, 80, 1},
          {{20, 20}, 200, 1},
          {{20, 20}, 255, 1},
          {{20, 20}, 80, 1},
          {{20, 20}, 0, 1}}},
    };
    for (const Case& c : cases) ExpectSameAsPlain(c.art, c.strokes, c.name);
}

TEST(FloodFillOracleTest, APooledBrushMovesBetweenDrawings) {
    // One brush over drawings of other sizes, then the same size with other lines: nothing it
    // remembers of one drawing's codes may leak into the next.
    FloodFillBrush pooled;
    const LineArt drawings[] = {GridArt(50, 50, 7),   RandomArt(50, 50, 3), GridArt(50, 31, 5),
                                RandomArt(31, 50, 8), GridArt(64, 64, 64),  RandomArt(64, 64, 9)};
    uint32_t seed = 100;
    for (const LineArt& art : drawings) {
        ExpectSameAsPlain(
            art, RandomStrokes(art.width, art.height, seed, 6),
            "drawing " + std::to_string(art.width) + "x" + std::to_string(art.height) + " seed " + std::to_string(seed),
            pooled);
        ++seed;
    }
}

TEST(FloodFillOracleTest, ShippedDrawings) {
    for (const char* name : {"assets/drawings/Flowers-1.png", "assets/drawings/Mandalas-2.png"}) {
        std::ifstream file(name, std::ios::binary);
        ASSERT_TRUE(file) << name;
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
        const engine::RgbaImage image = engine::ImageCodec::Decode(bytes);
        LineArt art{image.width, image.height, std::vector<Color32>(size_t(image.width) * image.height)};
        std::memcpy(art.pixels.data(), image.pixels.data(), image.pixels.size());
        ExpectSameAsPlain(art, RandomStrokes(art.width, art.height, 5, 6), name);
    }
}

}  // namespace
}  // namespace tessery
