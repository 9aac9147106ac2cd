/*
 * Pins down the index arithmetic on flat pixel arrays that carry no width of their own. Where no
 * width is passed, it is taken as the square root of the length, rounded down, and coordinates
 * follow from dividing an index by it. Range tests look at the resulting index and not at the
 * column, so a step over the side of a row can still count as inside.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tessery/other/Utilities.h"

namespace tessery {
namespace {

using engine::Color32;
using engine::Vector2Int;
using Direction = Utilities::Direction;

TEST(UtilitiesPixel, RegionCodesAndDirectionsHaveFixedValues) {
    EXPECT_EQ(Utilities::FILLED, 0);
    EXPECT_EQ(Utilities::UNANALIZED, 255);
    EXPECT_EQ(Utilities::BORDER, 102);
    EXPECT_EQ(Utilities::EMPTY, 204);
    EXPECT_EQ(static_cast<int>(Direction::left), 0);
    EXPECT_EQ(static_cast<int>(Direction::down), 3);
}

TEST(UtilitiesPixel, SquaredWidthAndPixelCoordinates) {
    struct Case {
        size_t length;
        int width;
    };
    // The root is rounded down: 31 * 31 = 961 fits into 1000 and 1023, while 32 needs 1024 pixels.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{1000, 31}, Case{1023, 31}, Case{1024, 32}})
        EXPECT_EQ(Utilities::GetSquaredTextureWidth(std::vector<Color32>(c.length)), c.width) << c.length;

    const std::vector<Color32> thousand(1000);
    // With width 31, index 65 is 2 * 31 + 3, hence column 3 of row 2.
    EXPECT_EQ(Utilities::GetPixelCoord(thousand, 65), Vector2Int(3, 2));
    EXPECT_EQ(Utilities::GetPixelCoord(thousand, 30), Vector2Int(30, 0));
    EXPECT_EQ(Utilities::GetPixelCoord(thousand, 31), Vector2Int(0, 1));
    EXPECT_EQ(Utilities::GetPixelCoord(std::vector<Color32>{}, 5), Vector2Int(5, 0));  // width 0: row 0
}

TEST(UtilitiesPixel, OutOfRangeTestsTheIndexOnly) {
    const std::vector<Color32> colors(100);  // 10 x 10
    EXPECT_TRUE(Utilities::IsOutOfRange(colors, -1));
    EXPECT_FALSE(Utilities::IsOutOfRange(colors, 0));
    EXPECT_FALSE(Utilities::IsOutOfRange(colors, 99));
    EXPECT_TRUE(Utilities::IsOutOfRange(colors, 100));

    struct Case {
        int x, y;
        bool outside;
    };
    // The index is y * 10 + x: (10, 0) gives 10 and (-1, 1) gives 9, both inside, but (10, 9)
    // gives 100, one past the end.
    const Case cases[] = {
        {9, 9, false},  {10, 0, false},  // one past the right edge is the next row's first pixel
        {-1, 1, false},                  // and one before the left edge the previous row's last
        {10, 9, true},  {0, 10, true},  {0, -1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utilities::IsOutOfRange(colors, c.x, c.y, 10), c.outside) << c.x << "," << c.y;
}

TEST(UtilitiesPixel, DirectionOffsets) {
    struct Case {
        Direction direction;
        Vector2Int offset;
    };
    // The value 7 names no direction and has to yield no movement.
    const Case cases[] = {
        {Direction::left, {-3, 0}}, {Direction::up, {0, -3}},  // toward lower rows
        {Direction::right, {3, 0}}, {Direction::down, {0, 3}}, {static_cast<Direction>(7), {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utilities::GetDirectionOffset(c.direction, 3), c.offset) << static_cast<int>(c.direction);
}

}  // namespace
}  // namespace tessery
