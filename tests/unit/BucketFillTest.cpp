// The fill kernel on bare arrays: its one fill rule, what it reports as changed, how it forgets
// codes written behind its back, and the same pixels on every vector path.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "tessery/other/BucketFill.h"
#include "tests/support/TextLineArt.h"

namespace tessery {
namespace {

using engine::Color32;

const Color32 kWhite{255, 255, 255, 255};
const Color32 kRed{255, 0, 0, 255};

struct Arrays {
    int width = 0, height = 0;
    std::vector<CodedPixel> codes;
    std::vector<Color32> layer;
    BucketFill::Pixels Pixels() { return {width, height, codes, layer}; }
};

// Codes UNANALIZED, colour layer white.
Arrays Art(const std::vector<std::string>& rows) {
    const auto art = testing::TextLineArt::From(rows);
    Arrays a{art.width, art.height, CodedPixel::WorkingCopyOf(art.pixels),
             std::vector<Color32>(art.pixels.size(), kWhite)};
    return a;
}

TEST(BucketFillTest, IsFillableClassifiesOnlyUnanalizedPixels) {
    const struct {
        uint8_t red, code;
        int tolerance;
        bool fillable;
        uint8_t codeAfter;
    } cases[] = {
        {255, UtilitiesPixel::UNANALIZED, 0, true, UtilitiesPixel::EMPTY},
        {254, UtilitiesPixel::UNANALIZED, 0, false, UtilitiesPixel::BORDER},
        {175, UtilitiesPixel::UNANALIZED, 80, true, UtilitiesPixel::EMPTY},  // 255 - 175 = 80: still paper
        {174, UtilitiesPixel::UNANALIZED, 80, false, UtilitiesPixel::BORDER},
        {0, UtilitiesPixel::UNANALIZED, 255, true, UtilitiesPixel::EMPTY},
        {255, UtilitiesPixel::BORDER, 255, false, UtilitiesPixel::BORDER},  // a code once given stays
        {0, UtilitiesPixel::EMPTY, 0, true, UtilitiesPixel::EMPTY},
        {255, UtilitiesPixel::FILLED, 255, false, UtilitiesPixel::FILLED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "red " << int(c.red) << " code " << int(c.code) << " tolerance " << c.tolerance);
        CodedPixel pixel{c.red, c.code};
        EXPECT_EQ(BucketFill::IsFillable(pixel, c.tolerance), c.fillable);
        EXPECT_EQ(pixel.a, c.codeAfter);
        EXPECT_EQ(pixel.r, c.red) << "only `a` carries the code";
    }
}

// A 2 x 2 region inside a box, paper all around.
const std::vector<std::string> kBoxInACorner = {
    "..........", ".####.....", ".#..#.....", ".#..#.....", ".####.....", "..........",
};

// x0, y0, x1, y1.
std::array<int, 4> Corners(const PixelBox& box) { return {box.x0, box.y0, box.x1, box.y1}; }

TEST(BucketFillTest, ReportsTheRectangleOfTheColourLayerEachFillChanged) {
    Arrays a = Art(kBoxInACorner);
    BucketFill fill;
    EXPECT_EQ(fill.Fill(a.Pixels(), {2, 2}, kRed, 80, 1, true), 4);
    // Widening 1 around the 2 x 2 region.
    EXPECT_EQ(Corners(fill.LayerChanged()), (std::array<int, 4>{1, 1, 4, 4}));

    // The next fill paints only its own region; codes it never reached stay as they were.
    EXPECT_EQ(fill.Fill(a.Pixels(), {3, 3}, kWhite, 80, 0, true), 4);
    EXPECT_EQ(Corners(fill.LayerChanged()), (std::array<int, 4>{2, 2, 3, 3}));
    EXPECT_EQ(a.codes[0].a, UtilitiesPixel::UNANALIZED) << "never coded, never touched";
}

TEST(BucketFillTest, ArraysKnownUnanalizedMakeTheFirstFillResetOnlyWhatItCodes) {
    Arrays unknown = Art(kBoxInACorner);
    BucketFill unknownFill;
    unknownFill.Fill(unknown.Pixels(), {2, 2}, kRed, 80, 1, true);

    Arrays known = Art(kBoxInACorner);
    BucketFill fill;
    fill.CodesAreUnanalized(known.width, known.height);
    EXPECT_EQ(fill.Fill(known.Pixels(), {2, 2}, kRed, 80, 1, true), 4);
    EXPECT_TRUE(known.codes == unknown.codes);
    EXPECT_TRUE(known.layer == unknown.layer);
    // The next fill still resets what the first one coded.
    EXPECT_EQ(fill.Fill(known.Pixels(), {0, 0}, kRed, 80, 0, true), 44);
    EXPECT_EQ(known.codes[size_t(2) * known.width + 2].a, UtilitiesPixel::UNANALIZED);
}

TEST(BucketFillTest, AfterForgettingItResetsCodesWrittenBehindItsBack) {
    const std::vector<std::string> art = {".....", ".###.", ".#.#.", ".###.", "....."};
    Arrays fresh = Art(art);
    BucketFill freshFill;
    freshFill.Fill(fresh.Pixels(), {0, 0}, kRed, 80, 0, true);

    Arrays reused = Art(art);
    BucketFill fill;
    fill.Fill(reused.Pixels(), {2, 2}, kRed, 80, 0, true);
    // Someone else codes the whole outside FILLED, where the fill never wrote.
    BucketFill::SetAllCodes(reused.codes, UtilitiesPixel::FILLED);
    reused.layer.assign(reused.layer.size(), kWhite);
    fill.ForgetCodes();
    EXPECT_EQ(fill.Fill(reused.Pixels(), {0, 0}, kRed, 80, 0, true), 16);
    EXPECT_TRUE(reused.codes == fresh.codes);
    EXPECT_TRUE(reused.layer == fresh.layer);
}

// Mostly paper in long stretches, with specks of greys on both sides of every tolerance's edge,
// and codes left over from earlier fills here and there: each path's blocks, their tails and its
// handling of codes already given all get their turn.
Arrays Speckled(int width, int height, uint32_t seed) {
    std::mt19937 rng(seed);
    const uint8_t greys[] = {0, 1, 127, 174, 175, 176, 253, 254};
    const uint8_t codes[] = {UtilitiesPixel::EMPTY, UtilitiesPixel::BORDER, UtilitiesPixel::FILLED};
    Arrays a{width, height, std::vector<CodedPixel>(size_t(width) * height), {}};
    for (CodedPixel& c : a.codes) {
        const uint8_t red = rng() % 8 ? 255 : greys[rng() % 8];
        c = {red, rng() % 16 ? UtilitiesPixel::UNANALIZED : codes[rng() % 3]};
    }
    a.layer.assign(a.codes.size(), kWhite);
    return a;
}

TEST(BucketFillTest, EveryVectorPathCodesAndPaintsTheSamePixels) {
    const auto paths = BucketFillRows::Available();
    ASSERT_EQ(paths.front(), BucketFillRows::Path::Scalar);
    const int sizes[][2] = {{1, 3}, {7, 5}, {31, 9}, {33, 33}, {64, 20}, {97, 41}, {200, 60}};
    const int tolerances[] = {0, 1, 80, 254, 255};
    uint32_t seed = 1;
    for (const auto& size : sizes) {
        const Arrays art = Speckled(size[0], size[1], seed++);
        std::mt19937 rng(seed);
        std::vector<Arrays> results(paths.size(), art);
        std::vector<BucketFill> fills;
        for (const auto path : paths) fills.emplace_back(path);
        // Taps in a row on one drawing, resetting or keeping the codes, widening or not.
        for (int tap = 0; tap < 12; ++tap) {
            const engine::Vector2 click{float(rng() % uint32_t(size[0])), float(rng() % uint32_t(size[1]))};
            const int tolerance = tolerances[rng() % 5], expand = int(rng() % 4) - 1;
            const bool reset = tap % 4 != 3;
            const Color32 colour(uint8_t(20 * tap), 90, uint8_t(255 - 20 * tap), 255);
            std::vector<int64_t> filled;
            for (size_t p = 0; p < paths.size(); ++p)
                filled.push_back(fills[p].Fill(results[p].Pixels(), click, colour, tolerance, expand, reset));
            for (size_t p = 1; p < paths.size(); ++p) {
                SCOPED_TRACE(::testing::Message() << BucketFillRows::NameOf(paths[p]) << ", " << size[0] << " x "
                                                  << size[1] << ", tap " << tap << " tolerance " << tolerance);
                EXPECT_EQ(filled[p], filled[0]);
                ASSERT_TRUE(results[p].codes == results[0].codes) << "codes differ";
                ASSERT_TRUE(results[p].layer == results[0].layer) << "colour layer differs";
                EXPECT_EQ(Corners(fills[p].LayerChanged()), Corners(fills[0].LayerChanged()));
            }
        }
    }
}

}  // namespace
}  // namespace tessery
