/*
 * Draws small pictures as rows of text, runs the bucket fill on them and compares the resulting
 * colour layer, again as text, with the expected rows. `Bind` prepares a brush, `Fill` performs
 * one stroke on a fresh brush, and `Layer` turns the result back into characters. The
 * parameterised cases cover region shape, tolerance, widening and clicks off the picture. A last
 * test looks at the per-pixel codes that the fill leaves in the alpha channel of the line art.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tessery/brushes/FloodFillBrush.h"
#include "tessery/other/UtilitiesPixel.h"
#include "tessery/other/UtilitiesRegion.h"
#include "tests/support/TextLineArt.h"

namespace tessery {
namespace {

using engine::Color32;

// Colour of the untouched layer, which `Layer` prints as '.'. A pixel that is neither this nor
// `kRed` prints as '?', so a blended or wrong colour can't pass for either.
const Color32 kWhite{255, 255, 255, 255};
const Color32 kRed{255, 0, 0, 255};

using Picture = testing::TextLineArt;

Picture Art(const std::vector<std::string>& rows) { return Picture::From(rows); }

// The colour layer as text: 'R' red, '.' white, '?' anything else.
std::vector<std::string> Layer(const FloodFillBrush& brush) {
    std::vector<std::string> rows;
    for (int y = 0; y < brush.currentTextureHeight; ++y) {
        std::string row;
        for (int x = 0; x < brush.currentTextureWidth; ++x) {
            // Pixels lie row by row, so (3, 2) in a picture 7 wide is index 2 * 7 + 3 = 17.
            const Color32 c = brush.userPaintedColors[y * brush.currentTextureWidth + x];
            row += c == kRed ? 'R' : c == kWhite ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// A bucket bound to the picture as a stroke would bind it: codes reset, colour layer white.
void Bind(FloodFillBrush& brush, const Picture& p) {
    // The pixels have to be handed over before the reset, which marks every one of them as
    // unclassified. The fill relies on those codes to tell what it has already examined.
    brush.UsePixels(p.width, p.height, p.pixels, std::vector<Color32>(p.pixels.size(), kWhite));
    FloodFillBrush::ResetAlphaValues(brush.blackAndWhiteAlphaFilledColors, UtilitiesPixel::UNANALIZED);
}

std::vector<std::string> Fill(const std::vector<std::string>& art, engine::Vector2 click, int tolerance, int expand) {
    FloodFillBrush brush;
    Bind(brush, Art(art));
    brush.FloodFill(click, kRed, tolerance, expand);
    return Layer(brush);
}

// 7 by 6 pixels, with a closed outline around an interior of 3 by 2: columns 2 to 4, rows 2 and 3.
const std::vector<std::string> kBox = {
    ".......", ".#####.", ".#...#.", ".#...#.", ".#####.", ".......",
};

struct FillCase {
    // Becomes the suffix of the test's name, so it has to be unique within the suite and made of
    // characters valid in an identifier.
    const char* name;
    std::vector<std::string> art;
    engine::Vector2 click;
    int tolerance;
    int expand;
    std::vector<std::string> expected;
};

class FloodFillCases : public ::testing::TestWithParam<FillCase> {};

TEST_P(FloodFillCases, ColoursExactlyTheExpectedPixels) {
    const FillCase& c = GetParam();
    EXPECT_EQ(Fill(c.art, c.click, c.tolerance, c.expand), c.expected);
}

// The click is cut down to whole pixels, so (3.7, 2.2) starts at (3, 2). Expand 1 grows the 3 by 2
// interior by one pixel on each side to 5 by 4, which covers the outline but doesn't leak past it.
// At tolerance 255 the lines count as paper too, and the whole picture fills. Click (1, 5) lies
// below a picture of two rows and changes nothing. The wide and tall pictures would expose swapped
// width and height.
INSTANTIATE_TEST_SUITE_P(
    Regions, FloodFillCases,
    ::testing::Values(
        FillCase{"ClosedRegionOnly",
                 kBox,
                 {3.7f, 2.2f},
                 80,
                 0,
                 {".......", ".......", "..RRR..", "..RRR..", ".......", "......."}},
        FillCase{"WideningReachesUnderTheLine",
                 kBox,
                 {3, 2},
                 80,
                 1,
                 {".......", ".RRRRR.", ".RRRRR.", ".RRRRR.", ".RRRRR.", "......."}},
        FillCase{"RegionTouchingTheBorder",
                 kBox,
                 {0, 0},
                 80,
                 0,
                 {"RRRRRRR", "R.....R", "R.....R", "R.....R", "R.....R", "RRRRRRR"}},
        FillCase{"UShapedArmsEachGetASeed",
                 {"#######", "#.#.#.#", "#.#.#.#", "#.....#", "#######"},
                 {1, 1},
                 80,
                 0,
                 {".......", ".R.R.R.", ".R.R.R.", ".RRRRR.", "......."}},
        FillCase{"GreyIsPaperWithinTolerance", {"#####", "#.g.#", "#####"}, {1, 1}, 80, 0, {".....", ".RRR.", "....."}},
        FillCase{"ToleranceZeroStopsAtGrey", {"#####", "#.g.#", "#####"}, {1, 1}, 0, 0, {".....", ".R...", "....."}},
        FillCase{"ToleranceFullFillsEverything",
                 kBox,
                 {3, 2},
                 255,
                 0,
                 {"RRRRRRR", "RRRRRRR", "RRRRRRR", "RRRRRRR", "RRRRRRR", "RRRRRRR"}},
        FillCase{"ClickOutsideFillsNothing", {"...", "..."}, {1, 5}, 80, 1, {"...", "..."}},
        FillCase{"WideRectangleUsesItsOwnHeight",
                 {"........", "..####..", "........"},
                 {0, 0},
                 80,
                 0,
                 {"RRRRRRRR", "RR....RR", "RRRRRRRR"}},
        FillCase{"TallRectangleUsesItsOwnHeight",
                 {"...", ".#.", "...", "...", "..."},
                 {2, 4},
                 80,
                 0,
                 {"RRR", "R.R", "RRR", "RRR", "RRR"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FloodFillTest, FilledPixelsAreCodedAndTheRestStaysUnclassifiedOrClassified) {
    const Picture p = Art(kBox);
    FloodFillBrush brush;
    Bind(brush, p);
    brush.FloodFill({3, 2}, kRed, 80, 0);
    const auto code = [&](int x, int y) { return brush.blackAndWhiteAlphaFilledColors[y * p.width + x].a; };
    EXPECT_EQ(code(3, 2), UtilitiesPixel::FILLED);
    // (1, 2) is a line pixel beside the region: the fill examined it and stopped there.
    EXPECT_EQ(code(1, 2), UtilitiesPixel::BORDER);
    EXPECT_EQ(code(0, 0), UtilitiesPixel::UNANALIZED) << "pixels the fill never asks about stay unclassified";
    // The filled interior is 3 * 2 = 6 pixels out of 7 * 6 = 42.
    EXPECT_FLOAT_EQ(UtilitiesRegion::AreaNormalizedSize(brush.blackAndWhiteAlphaFilledColors, UtilitiesPixel::FILLED),
                    6.f / 42.f);
    // The line art's red is untouched: only `a` carries codes.
    EXPECT_EQ(brush.blackAndWhiteAlphaFilledColors[2 * p.width + 1].r, 0);
    EXPECT_EQ(brush.blackAndWhiteAlphaFilledColors[2 * p.width + 3].r, 255);
}

}  // namespace
}  // namespace tessery
