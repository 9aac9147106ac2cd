#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/graphics/Texture2D.h"
#include "tessery/brushes/FloodFillBrush.h"
#include "tessery/other/GapCloser.h"
#include "tessery/other/RedBytes.h"
#include "tessery/other/UtilitiesPixel.h"

namespace tessery {
namespace {

using engine::Color32;

const Color32 kPaper{255, 255, 255, 255};
const Color32 kInk{0, 0, 0, 255};
const Color32 kRed{255, 0, 0, 255};
constexpr int kTolerance = 80;

struct Page {
    int size;
    std::vector<Color32> pixels;
    explicit Page(int s) : size(s), pixels(size_t(s) * s, kPaper) {}
    void Ink(int x, int y) {
        if (x >= 0 && y >= 0 && x < size && y < size) pixels[size_t(y) * size + x] = kInk;
    }
    void Paper(int x, int y) { pixels[size_t(y) * size + x] = kPaper; }
    // Inks every pixel whose centre is within `halfWidth` of the curve distance(x, y) == 0.
    void Stroke(const std::function<float(float, float)>& distance, float halfWidth) {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (std::abs(distance(x + 0.5f, y + 0.5f)) <= halfWidth) Ink(x, y);
    }
};

// The colour layer after closing the page's gaps and tapping at (x, y) with red.
struct Tapped {
    std::vector<Color32> layer;
    int size;
    bool RedAt(int x, int y) const { return layer[size_t(y) * size + x] == kRed; }
    int RedCount(const std::function<bool(int, int)>& where) const {
        int n = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) n += where(x, y) && RedAt(x, y);
        return n;
    }
};

Tapped CloseAndTap(const Page& page, int maxGap, int x, int y, int expand = 0) {
    FloodFillBrush brush;
    brush.UsePixels(page.size, page.size, page.pixels, std::vector<Color32>(page.pixels.size(), kPaper));
    GapCloser::DrawJoins(brush.blackAndWhiteAlphaFilledColors, page.size, page.size,
                         GapCloser::FindJoins(page.pixels, page.size, page.size, kTolerance, maxGap),
                         GapCloser::JoinThickness(expand));
    FloodFillBrush::ResetAlphaValues(brush.blackAndWhiteAlphaFilledColors, UtilitiesPixel::UNANALIZED);
    brush.FloodFill({float(x), float(y)}, kRed, kTolerance, expand);
    return {{brush.userPaintedColors.begin(), brush.userPaintedColors.end()}, page.size};
}

// A ring of radius 40 and line width 3 with `gap` pixels missing on its right side.
Page RingWithGap(int gap) {
    Page page(128);
    const float c = 64;
    page.Stroke([&](float x, float y) { return std::hypot(x - c, y - c) - 40; }, 1.5f);
    for (int y = 64 - gap / 2; y < 64 - gap / 2 + gap; ++y)
        for (int x = 96; x < 110; ++x) page.Paper(x, y);
    return page;
}

TEST(GapCloserTest, ClosesGapsUpToTheLimitAndNoWider) {
    struct Case {
        int gap;
        bool holds;
    };
    for (const Case& c : {Case{1, true}, Case{2, true}, Case{3, true}, Case{5, false}}) {
        const Page page = RingWithGap(c.gap);
        for (int expand : {0, 1, 2}) {
            const Tapped tapped = CloseAndTap(page, 3, 64, 64, expand);
            const int outside = tapped.RedCount([](int x, int y) { return std::hypot(x - 64.0, y - 64.0) > 45; });
            EXPECT_EQ(outside == 0, c.holds) << "gap " << c.gap << " expand " << expand;
            EXPECT_TRUE(tapped.RedAt(64, 64));
        }
    }
}

TEST(GapCloserTest, NothingIsJoinedWhenClosingIsOffOrTheLinesAreWhole) {
    EXPECT_TRUE(GapCloser::FindJoins(RingWithGap(2).pixels, 128, 128, kTolerance, 0).empty());
    EXPECT_TRUE(GapCloser::FindJoins(RingWithGap(0).pixels, 128, 128, kTolerance, 4).empty());
    // A square with sharp corners and thick sides: its corners are no line ends.
    Page square(96);
    for (int y = 16; y < 80; ++y)
        for (int x = 16; x < 80; ++x)
            if (x < 24 || x >= 72 || y < 24 || y >= 72) square.Ink(x, y);
    EXPECT_TRUE(GapCloser::FindJoins(square.pixels, 96, 96, kTolerance, 4).empty());
}

TEST(GapCloserTest, TheDefaultGapGrowsWithThePicture) {
    EXPECT_EQ(GapCloser::DefaultMaxGap(128), 1);
    EXPECT_EQ(GapCloser::DefaultMaxGap(1024), 3);
    EXPECT_EQ(GapCloser::DefaultMaxGap(2048), 6);
}

TEST(GapCloserTest, ADashedLineSeparatesTwoRegionsWithoutAHalo) {
    // A box split by a vertical dashed line two pixels wide: dashes of 6, gaps of 2.
    Page page(64);
    page.Stroke([](float x, float y) { return std::max(std::abs(x - 32), std::abs(y - 32)) - 28; }, 1.0f);
    for (int y = 5; y < 59; ++y)
        if ((y - 5) % 8 < 6)
            for (int x = 31; x <= 32; ++x) page.Ink(x, y);
    for (int expand : {0, 1, 2}) {
        const Tapped tapped = CloseAndTap(page, 3, 15, 32, expand);
        EXPECT_GT(tapped.RedCount([](int x, int) { return x < 31; }), 20 * 50) << "expand " << expand;
        // The colour ends within the join: nothing red right of the dashes.
        EXPECT_EQ(tapped.RedCount([](int x, int) { return x > 32; }), 0) << "expand " << expand;
    }
}

TEST(GapCloserTest, LinesThatComeCloseWithoutEndingAreNotJoined) {
    // Spiral arms with 3 pixels of paper between them: a tap in the corridor runs along it to its
    // open outer end and out into the page.
    Page page(160);
    const float c = 80, spacing = 5;
    page.Stroke(
        [&](float x, float y) {
            const float r = std::hypot(x - c, y - c);
            float angle = std::atan2(y - c, x - c);
            if (angle < 0) angle += 2 * 3.14159265f;
            const float turn = spacing * angle / (2 * 3.14159265f);
            float best = 1e9f;
            for (int k = 0; k < 7; ++k) {
                const float armRadius = turn + k * spacing;
                if (armRadius > 8 && armRadius < 66) best = std::min(best, std::abs(r - armRadius));
            }
            return best;
        },
        1.0f);
    const Tapped tapped = CloseAndTap(page, 3, 112, 80, 1);
    EXPECT_TRUE(tapped.RedAt(2, 2)) << "the corridor was cut";
}

TEST(GapCloserTest, AnEndNearThePicturesBorderIsJoinedToIt) {
    // A vertical line from the top stopping 2 pixels short of the bottom splits the page in two.
    Page page(48);
    for (int y = 0; y < 46; ++y)
        for (int x = 23; x <= 25; ++x) page.Ink(x, y);
    const Tapped closed = CloseAndTap(page, 3, 8, 24, 1);
    EXPECT_EQ(closed.RedCount([](int x, int) { return x > 26; }), 0);
    const Tapped open = CloseAndTap(page, 1, 8, 24, 1);
    EXPECT_GT(open.RedCount([](int x, int) { return x > 26; }), 0);
}

TEST(GapCloserTest, InkIsWhatTheBucketDoesNotFill) {
    // Red one below, at and above the tolerance's edge, whatever the other channels hold.
    const std::vector<Color32> pixels = {{174, 0, 0, 255},   {175, 0, 0, 255}, {176, 0, 0, 255},
                                         {174, 255, 255, 0}, {175, 9, 9, 9},   {0, 255, 255, 255},
                                         {255, 0, 0, 0},     {254, 1, 2, 3},   kInk};
    // The same reds as a grey picture, one byte a pixel.
    auto grey = engine::Texture2D::Create(int(pixels.size()), 1, engine::TextureFormat::Grey8);
    for (size_t i = 0; i < pixels.size(); ++i) grey->GetRawTextureData()[i] = pixels[i].r;
    for (const bool asGrey : {false, true}) {
        SCOPED_TRACE(asGrey ? "grey" : "RGBA");
        const auto ink =
            GapCloser::MarkInk(asGrey ? RedBytes::Of(*grey) : RedBytes(pixels), int(pixels.size()), 1, kTolerance);
        for (size_t i = 0; i < pixels.size(); ++i)
            EXPECT_EQ(ink.At(int(i), 0), 255 - pixels[i].r > kTolerance ? 1 : 0)
                << "pixel " << i << " red " << int(pixels[i].r);
        // Paper all round the picture.
        for (int x = -1; x <= int(pixels.size()); ++x) EXPECT_EQ(ink.At(x, -1) + ink.At(x, 1), 0) << "column " << x;
        EXPECT_EQ(ink.At(-1, 0) + ink.At(int(pixels.size()), 0), 0);
    }
}

}  // namespace
}  // namespace tessery
