// The fill kernel on bare arrays: its one fill rule, what it reports as changed, and how it
// forgets codes written behind its back.
#include <gtest/gtest.h>

#include <array>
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
    std::vector<Color32> codes, layer;
    BucketFill::Pixels Pixels() { return {width, height, codes, layer}; }
};

// Codes UNANALIZED, colour layer white.
Arrays Art(const std::vector<std::string>& rows) {
    const auto art = testing::TextLineArt::From(rows);
    Arrays a{art.width, art.height, art.pixels, std::vector<Color32>(art.pixels.size(), kWhite)};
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
        Color32 pixel{c.red, c.red, c.red, c.code};
        EXPECT_EQ(BucketFill::IsFillable(pixel, c.tolerance), c.fillable);
        EXPECT_EQ(pixel.a, c.codeAfter);
        EXPECT_EQ(pixel.r, c.red) << "only the alpha byte carries the code";
    }
}

// A 2 x 2 region inside a box, paper all around.
const std::vector<std::string> kBoxInACorner = {
    "..........", ".####.....", ".#..#.....", ".#..#.....", ".####.....", "..........",
};

// x0, y0, x1, y1.
std::array<int, 4> Corners(const PixelBox& box) { return {box.x0, box.y0, box.x1, box.y1}; }

TEST(BucketFillTest, ReportsTheRectanglesEachFillChanged) {
    Arrays a = Art(kBoxInACorner);
    BucketFill fill;
    EXPECT_EQ(fill.Fill(a.Pixels(), {2, 2}, kRed, 80, 1, true), 4);
    // Widening 1 around the 2 x 2 region; the first reset covers every code.
    EXPECT_EQ(Corners(fill.LayerChanged()), (std::array<int, 4>{1, 1, 4, 4}));
    EXPECT_EQ(Corners(fill.CodesChanged()), (std::array<int, 4>{0, 0, 9, 5}));

    // The next fill changes what it codes and what the last one coded (reset), nothing more.
    EXPECT_EQ(fill.Fill(a.Pixels(), {3, 3}, kWhite, 80, 0, true), 4);
    EXPECT_EQ(Corners(fill.LayerChanged()), (std::array<int, 4>{2, 2, 3, 3}));
    EXPECT_EQ(Corners(fill.CodesChanged()), (std::array<int, 4>{1, 1, 4, 4}));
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
    EXPECT_EQ(Corners(fill.CodesChanged()), (std::array<int, 4>{1, 1, 4, 4}));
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

}  // namespace
}  // namespace tessery
