/*
 * Checks painting, classifying and filling of regions in flat pixel arrays against sets of
 * expected cells. Pictures are written as text, the operation runs on the array, and CellsWhere
 * turns the result back into coordinates, so a failure shows which cells differ. The
 * classification and the alpha fill keep their region codes in the alpha byte, whereas the colour
 * fill compares and replaces whole colours. Tests of the classification share a static cached
 * width, which has to be reset around each of them.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tessery/other/Utilities.h"

namespace tessery {
namespace {

using engine::Color32;
using engine::Vector2;
using engine::Vector2Int;
using Direction = Utilities::Direction;
using Cells = std::set<std::pair<int, int>>;

// Alpha 255 equals the code UNANALIZED, so an opaque picture starts out as not yet classified.
constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kPaint{10, 120, 200, 255};

// Cells (x, y) of a pixel array `width` wide that satisfy `pick`.
template <class Pick>
Cells CellsWhere(const std::vector<Color32>& colors, int width, Pick pick) {
    Cells cells;
    for (size_t i = 0; i < colors.size(); ++i)
        if (pick(colors[i])) cells.insert({int(i) % width, int(i) / width});
    return cells;
}
// Both bounds are inclusive, so Box(4, 4, 5, 5) is the single cell (4, 5).
Cells Box(int xMin, int xMax, int yMin, int yMax) {
    Cells cells;
    for (int y = yMin; y <= yMax; ++y)
        for (int x = xMin; x <= xMax; ++x) cells.insert({x, y});
    return cells;
}
// Line art from text, row 0 first: '#' black line, anything else white paper; alpha `code`.
std::vector<Color32> Picture(const std::vector<std::string>& rows, uint8_t code = Utilities::UNANALIZED) {
    // The rows must have equal length, because the array keeps no row breaks and cells are found
    // again by dividing by the width.
    std::vector<Color32> colors;
    for (const std::string& row : rows)
        for (char c : row) {
            Color32 pixel = c == '#' ? kBlack : kWhite;
            // With another code than 255 the pixels no longer equal kBlack or kWhite, since the
            // comparison of colours includes alpha.
            pixel.a = code;
            colors.push_back(pixel);
        }
    return colors;
}

TEST(UtilitiesRegion, ExpandWritesTheClippedSquare) {
    struct Case {
        int x, y, expandSize;
        Cells expected;
    };
    // A negative size paints nothing, while 0 paints the centre alone. The centre may lie outside:
    // at x = 12 with size 2 the columns 10 to 14 miss the picture altogether and must not wrap
    // into the next row.
    const Case cases[] = {
        {0, 0, 2, Box(0, 2, 0, 2)},
        {9, 9, 1, Box(8, 9, 8, 9)},
        {4, 5, 0, Box(4, 4, 5, 5)},
        {4, 5, -1, {}},
        {4, 5, 1, Box(3, 5, 4, 6)},
        {-2, 4, 2, Box(0, 0, 2, 6)},  // only the column inside the picture
        {12, 4, 2, {}},
    };
    for (const Case& c : cases) {
        std::vector<Color32> colors(100, kWhite);
        Utilities::Expand(colors, c.x, c.y, kPaint, 10, c.expandSize);
        EXPECT_EQ(CellsWhere(colors, 10, [](Color32 p) { return p == kPaint; }), c.expected)
            << c.x << "," << c.y << " e " << c.expandSize;
    }
}

TEST(UtilitiesRegion, ExpandNeverWritesPastAShortArray) {
    // 10 wide but only 3 rows: the square form would reach rows 3 and 4.
    std::vector<Color32> colors(30, kWhite);
    // Rows 0 to 4 are asked for but the array ends after row 2, so the clipping has to use the
    // array's length as well as the width.
    Utilities::Expand(colors, 5, 2, kPaint, 10, 2);
    EXPECT_EQ(CellsWhere(colors, 10, [](Color32 p) { return p == kPaint; }), Box(3, 7, 0, 2));

    std::vector<Color32> wide(30, kWhite);
    // This form takes a further number before the reach; the 3 matches the rows of this array.
    // With reach 1 around (5, 0), row -1 is cut off and rows 0 and 1 remain.
    Utilities::Expand(wide, 5, 0, kPaint, 10, 3, 1);
    EXPECT_EQ(CellsWhere(wide, 10, [](Color32 p) { return p == kPaint; }), Box(4, 6, 0, 1));
}

TEST(UtilitiesRegion, ExpandWithACodeWritesOnlyAlpha) {
    std::vector<Color32> colors(100, kPaint);
    // Passing a code instead of a colour selects the form that marks pixels. The array starts with
    // alpha 255, so any alpha equal to BORDER was written by this call.
    Utilities::Expand(colors, Vector2Int(1, 1), Utilities::BORDER, 10, 1);
    EXPECT_EQ(CellsWhere(colors, 10, [](Color32 p) { return p.a == Utilities::BORDER; }), Box(0, 2, 0, 2));
    EXPECT_EQ(CellsWhere(colors, 10, [](Color32 p) { return p.r != kPaint.r || p.b != kPaint.b; }), Cells{});
}

TEST(UtilitiesRegion, ExpandTowardADirectionReachesOneStepThatWay) {
    struct Case {
        Direction direction;
        Cells expected;  // columns x - e .. x + dx, rows y - e .. y + dy around (5, 5), e = 1
    };
    // The near side stays at x - e and y - e; only the far side moves with the direction. For
    // left, dx is -1, so the columns run from 4 to 4 and the centre column is not painted; for
    // right they run from 4 to 6.
    const Case cases[] = {
        {Direction::left, Box(4, 4, 4, 5)},
        {Direction::up, Box(4, 5, 4, 4)},
        {Direction::right, Box(4, 6, 4, 5)},
        {Direction::down, Box(4, 5, 4, 6)},
    };
    for (const Case& c : cases) {
        std::vector<Color32> byCoords(100, kWhite), byVector(100, kWhite);
        Utilities::Expand(byCoords, 5, 5, c.direction, Utilities::FILLED, 10, 1);
        Utilities::Expand(byVector, Vector2Int(5, 5), c.direction, Utilities::FILLED, 10, 1);
        auto filled = [](Color32 p) { return p.a == Utilities::FILLED; };
        EXPECT_EQ(CellsWhere(byCoords, 10, filled), c.expected) << static_cast<int>(c.direction);
        // The vector form must give the same array as the one with separate coordinates, in the
        // untouched pixels too.
        EXPECT_EQ(byVector, byCoords);
    }
}

TEST(UtilitiesRegion, AreaNormalizedSizeIsTheShareOfTheCode) {
    std::vector<Color32> colors(16, Color32(0, 0, 0, Utilities::EMPTY));
    EXPECT_EQ(Utilities::AreaNormalizedSize(colors, Utilities::FILLED), 0.f);
    for (int i = 0; i < 4; ++i) colors[size_t(i)].a = Utilities::FILLED;
    // 4 of 16 is exactly representable as a float, so an exact comparison is fine here.
    EXPECT_EQ(Utilities::AreaNormalizedSize(colors, Utilities::FILLED), 0.25f);
    EXPECT_EQ(Utilities::AreaNormalizedSize(colors, Utilities::EMPTY), 0.75f);
    for (Color32& c : colors) c.a = Utilities::FILLED;
    EXPECT_EQ(Utilities::AreaNormalizedSize(colors, Utilities::FILLED), 1.f);
    // An empty array has to give 0, where a plain division would be 0 / 0.
    EXPECT_EQ(Utilities::AreaNormalizedSize(std::vector<Color32>{}, Utilities::FILLED), 0.f);
}

// The classification caches the array's width in a static: every test starts without it.
class UtilitiesRegionCodes : public ::testing::Test {
protected:
    // -1 means that no width has been found yet, so the next classification derives it from its
    // own array.
    void SetUp() override { Utilities::alphaInitializedTextureWidth = -1; }
    // Cleared afterwards as well, so that a later test outside this fixture does not inherit a
    // width.
    void TearDown() override { Utilities::alphaInitializedTextureWidth = -1; }
};

TEST_F(UtilitiesRegionCodes, ClassificationByBlackComponent) {
    std::vector<Color32> colors = Picture({"#.", ".#"});
    // Index 3 is the black pixel at (1, 1); giving it a code beforehand shows that a second
    // classification does not turn it into BORDER.
    colors[3].a = Utilities::FILLED;
    EXPECT_FALSE(Utilities::ItCanBeFilled(colors, 0, 0, 50.f));
    EXPECT_EQ(colors[0].a, Utilities::BORDER);
    EXPECT_TRUE(Utilities::ItCanBeFilled(colors, 1, 0, 50.f));
    EXPECT_EQ(colors[1].a, Utilities::EMPTY);
    EXPECT_FALSE(Utilities::ItCanBeFilled(colors, 1, 1, 50.f));  // already coded: left alone
    EXPECT_EQ(colors[3].a, Utilities::FILLED);
    // The first call found the width as the root of 4 pixels and stored it for the calls after it.
    EXPECT_EQ(Utilities::alphaInitializedTextureWidth, 2);
    // The index is checked against the array: (0, 2) gives 0 + 2 * 2 = 4, one past the last pixel.
    EXPECT_THROW(Utilities::ItCanBeFilled(colors, 0, 2, 50.f), std::out_of_range);
    EXPECT_THROW(Utilities::ItCanBeFilled(colors, -1, 0, 50.f), std::out_of_range);
}

TEST_F(UtilitiesRegionCodes, WidthFoundOnceIsReusedForOtherArrays) {
    std::vector<Color32> small = Picture({"..", ".."});
    // This call caches width 2, which then also applies to the 3 x 3 array below.
    Utilities::ItCanBeFilled(small, 0, 0, 0.f);
    std::vector<Color32> larger = Picture({"...", "...", "..."});
    Utilities::ItCanBeFilled(larger, 0, 1, 0.f);  // index 0 + 1 * 2
    EXPECT_EQ(larger[2].a, Utilities::EMPTY);
    // With the array's own width 3, (0, 1) would have been index 3; that it is still unclassified
    // proves the reuse.
    EXPECT_EQ(larger[3].a, Utilities::UNANALIZED);
}

TEST_F(UtilitiesRegionCodes, ShallowClassificationByWhiteTolerance) {
    std::vector<Color32> colors{{255, 0, 0, 255}, {254, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}};
    // Passing false selects the shallow form, which looks at the pixel alone. Pure red passes and
    // (254, 255, 255) does not, so the red channel decides and 254 is already too dark.
    EXPECT_TRUE(Utilities::ItCanBeFilled(colors, 0, 0, false, Direction::left));
    EXPECT_FALSE(Utilities::ItCanBeFilled(colors, 1, 0, false, Direction::left));
    EXPECT_EQ(colors[1].a, Utilities::BORDER);
}

TEST_F(UtilitiesRegionCodes, DeepClassificationComparesTheFourNeighbours) {
    constexpr Color32 mid{100, 100, 100, 255}, dark{50, 50, 50, 255}, light{200, 200, 200, 255};
    struct Case {
        const char* name;
        Color32 left, up, right, down;
        uint8_t centre;
        uint8_t leftCode, upCode, rightCode, downCode;
    };
    constexpr uint8_t U = Utilities::UNANALIZED, E = Utilities::EMPTY, B = Utilities::BORDER;
    // Expected codes after comparing the centre, grey 100, with each neighbour. A darker neighbour
    // becomes BORDER, an equal one EMPTY, and either makes the centre EMPTY; a lighter one changes
    // nothing. In the last row, up is 50 and becomes BORDER, right is 100 and becomes EMPTY, and
    // the two lighter ones stay unclassified.
    const Case cases[] = {
        {"all lighter", light, light, light, light, U, U, U, U, U},
        {"darker left", dark, light, light, light, E, B, U, U, U},
        {"equal down", light, light, light, mid, E, U, U, U, E},
        {"darker up, equal right", light, dark, mid, light, E, U, B, E, U},
    };
    for (const Case& c : cases) {
        // 3 x 3 with the centre at index 4.
        std::vector<Color32> colors(9, light);
        colors[4] = mid;
        colors[3] = c.left;
        // Up means the lower row, so it is index 4 - 3 = 1, and down is 4 + 3 = 7.
        colors[1] = c.up;
        colors[5] = c.right;
        colors[7] = c.down;
        // The return value has to agree with the code left in the centre: true exactly when it
        // became EMPTY.
        EXPECT_EQ(Utilities::ItCanBeFilled(colors, 1, 1, true, Direction::up), c.centre == E) << c.name;
        EXPECT_EQ(colors[4].a, c.centre) << c.name;
        EXPECT_EQ(colors[3].a, c.leftCode) << c.name;
        EXPECT_EQ(colors[1].a, c.upCode) << c.name;
        EXPECT_EQ(colors[5].a, c.rightCode) << c.name;
        EXPECT_EQ(colors[7].a, c.downCode) << c.name;
    }
}

TEST_F(UtilitiesRegionCodes, DeepClassificationSkipsNeighboursOutsideTheArray) {
    // Index 0: left and up lie outside; right is darker, down equal.
    std::vector<Color32> colors{{100, 100, 100, 255}, {10, 10, 10, 255}, {100, 100, 100, 255}, {0, 0, 0, 255}};
    // Four pixels give width 2, so left is index -1 and up is -2; both must be skipped without an
    // exception.
    Utilities::InitializeAlphaValueIfApplicable(colors, 0, 0, true, 1);
    EXPECT_EQ(colors[0].a, Utilities::EMPTY);
    EXPECT_EQ(colors[1].a, Utilities::BORDER);
    EXPECT_EQ(colors[2].a, Utilities::EMPTY);
    // The diagonal pixel is darker than the centre but is not one of the four neighbours, so it
    // keeps its alpha.
    EXPECT_EQ(colors[3].a, 255);
}

// A U open upward, closed by lines; the rows below the U lie beyond a line.
const std::vector<std::string> kU = {
    "#######", "#..#..#", "#..#..#", "#.....#", "#######", ".......", ".......",
};
// The bottom bar, columns 1 to 5 of row 3, plus two arms of 2 x 2 cells in rows 1 and 2: 13 cells
// in all.
const Cells kUInside = [] {
    Cells cells = Box(1, 5, 3, 3);
    for (const Cells& arm : {Box(1, 2, 1, 2), Box(4, 5, 1, 2)}) cells.insert(arm.begin(), arm.end());
    return cells;
}();

TEST_F(UtilitiesRegionCodes, AlphaFloodFillCoversTheWholeRegionFromAnyPixel) {
    // The clicks start in the bottom bar, the right arm and the left arm. From one arm the other
    // is reached only by going down, across and up again, which a fill that sweeps in one
    // direction would miss.
    for (const Vector2 click : {Vector2(1.7f, 3.2f), Vector2(5, 1), Vector2(2, 2)}) {
        Utilities::alphaInitializedTextureWidth = -1;
        std::vector<Color32> colors = Picture(kU);
        EXPECT_TRUE(Utilities::AlphaFloodFill_Testing4(colors, click, 50.f));
        EXPECT_EQ(CellsWhere(colors, 7, [](Color32 p) { return p.a == Utilities::FILLED; }), kUInside)
            << click.x << "," << click.y;
        // EMPTY is only a stage between classifying a pixel and filling it, so none may be left at
        // the end.
        EXPECT_EQ(CellsWhere(colors, 7, [](Color32 p) { return p.a == Utilities::EMPTY; }), Cells{});
        // Paper beyond the lines was never asked about.
        EXPECT_EQ(CellsWhere(colors, 7, [](Color32 p) { return p.a == Utilities::UNANALIZED && p.r == 255; }),
                  Box(0, 6, 5, 6));
    }
}

TEST_F(UtilitiesRegionCodes, AlphaFloodFillReachesThePictureBorders) {
    std::vector<Color32> colors = Picture({"....", "....", "....", "...."});
    // The start is on the right edge and the region touches all four borders. ItCanBeFilled throws
    // for an index outside the array, so the fill must not ask about one.
    EXPECT_TRUE(Utilities::AlphaFloodFill_Testing4(colors, Vector2(3, 1), 0.f));
    EXPECT_EQ(CellsWhere(colors, 4, [](Color32 p) { return p.a == Utilities::FILLED; }), Box(0, 3, 0, 3));
}

TEST_F(UtilitiesRegionCodes, AlphaFloodFillFromOutsideChangesNothing) {
    const std::vector<Color32> original = Picture(kU);
    std::vector<Color32> colors = original;
    // Row 7 is one below the last: the index is 7 * 7 = 49, the array's length. The array must
    // come back unchanged, codes included.
    EXPECT_FALSE(Utilities::AlphaFloodFill_Testing4(colors, Vector2(0, 7), 50.f));
    EXPECT_EQ(colors, original);
}

TEST(UtilitiesRegion, ColorFloodFillReplacesTheMatchingRegionOnce) {
    struct Case {
        const char* name;
        Color32 newColor;
        Vector2 click;
        Cells expected;
    };
    const Color32 nearWhite{200, 200, 200, 255};  // matches white by saturation plus value
    // Colours match when their saturation plus value differ by little. White sums to 1 and the
    // near-white to about 0.78, within the tolerance 0.5, so painted pixels still match the
    // clicked colour and the fill must not visit them again without end. In the last case the new
    // colour has the same sum as the clicked one, and nothing is painted.
    const Case cases[] = {
        {"red", {255, 0, 0, 255}, {1, 3}, kUInside},
        {"new colour matches the clicked one", nearWhite, {5.9f, 2.9f}, kUInside},
        {"outside", {255, 0, 0, 255}, {-1, 3}, {}},
        {"sums like the clicked colour", {255, 255, 255, 0}, {1, 3}, {}},
    };
    for (const Case& c : cases) {
        std::vector<Color32> colors = Picture(kU, 255);
        // A fresh picture for each case, with 7 x 7 as the size, white as the clicked colour and
        // black as the border.
        Utilities::FloodFill(colors, 7, 7, c.click, kWhite, c.newColor, kBlack, 0.5f);
        EXPECT_EQ(CellsWhere(colors, 7, [&](Color32 p) { return p == c.newColor; }), c.expected) << c.name;
        // The lines have to stay exactly where the picture had them, also when the fill ran.
        EXPECT_EQ(CellsWhere(colors, 7, [](Color32 p) { return p == kBlack; }),
                  CellsWhere(Picture(kU, 255), 7, [](Color32 p) { return p == kBlack; }))
            << c.name;
    }
    // A border colour that sums like the clicked one stops the fill before it starts.
    std::vector<Color32> colors = Picture(kU, 255);
    Utilities::FloodFill(colors, 7, 7, {1, 3}, kWhite, {255, 0, 0, 255}, {255, 255, 255, 0}, 0.5f);
    EXPECT_EQ(colors, Picture(kU, 255));
}

}  // namespace
}  // namespace tessery
