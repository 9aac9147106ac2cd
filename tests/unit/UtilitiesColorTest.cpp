/*
 * Pins down the colour comparisons and the black-or-white clean-up that work on 8-bit pixels. The
 * comparisons reduce a colour to one number, such as a channel sum, the red value, the black
 * component or saturation plus value, so quite different colours can count as equal. Many cases
 * sit in pairs on either side of a limit, because whether a boundary is inclusive is part of the
 * behaviour.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tessery/other/Utilities.h"

namespace tessery {
namespace {

using engine::Color32;

constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kWhite{255, 255, 255, 255};

TEST(UtilitiesColor, SumTestsCompareSumsNotChannels) {
    // The channels of a and b both add up to 60 and those of darker to 59. The alphas of a and b
    // differ, which shows that alpha stays out of the sum.
    const Color32 a{10, 20, 30, 255}, b{30, 20, 10, 0}, darker{10, 20, 29, 255};
    EXPECT_TRUE(Utilities::ExactlyEqual(a, b));
    EXPECT_FALSE(Utilities::ExactlyEqual(kWhite, kBlack));
    EXPECT_TRUE(Utilities::IsEqual(a, b));
    EXPECT_FALSE(Utilities::IsEqual(a, darker));
    EXPECT_TRUE(Utilities::IsDarker(darker, a));
    EXPECT_FALSE(Utilities::IsDarker(a, b));
    EXPECT_TRUE(Utilities::IsDarkerOrEqual(a, b));
    EXPECT_FALSE(Utilities::IsDarkerOrEqual(a, darker));
}

TEST(UtilitiesColor, EqualWeighsChannelDifferencesAgainstTolerance) {
    // The three floats are weights for the red, green and blue differences. The colours match when
    // the weighted sum is at most the tolerance: 10 * 0.5 = 5 passes against 5, while 10 * 0.6 = 6
    // does not.
    struct Case {
        Color32 target, compared;
        int tolerance;
        float r, g, b;
        bool expected;
    };
    const Case cases[] = {
        // The paint controller's line test: sum at most 675 counts as black.
        {{225, 225, 225, 255}, kBlack, 675, 1, 1, 1, true},
        {{226, 225, 225, 255}, kBlack, 675, 1, 1, 1, false},
        {kWhite, kBlack, 675, 1, 1, 1, false},
        // Differences are absolute, alpha is ignored.
        {{0, 0, 0, 0}, {10, 10, 10, 255}, 30, 1, 1, 1, true},
        {{0, 0, 0, 0}, {10, 10, 10, 255}, 29, 1, 1, 1, false},
        // Weights scale each channel; the boundary is inclusive.
        {{10, 0, 0, 255}, kBlack, 5, 0.5f, 0, 0, true},
        {{10, 0, 0, 255}, kBlack, 5, 0.6f, 0, 0, false},
        {{0, 100, 100, 255}, kBlack, 0, 1, 0, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utilities::Equal(c.target, c.compared, c.tolerance, c.r, c.g, c.b), c.expected)
            << engine::ToString(c.target) << " vs " << engine::ToString(c.compared) << " tol " << c.tolerance;
}

TEST(UtilitiesColor, IsProbablyWhiteReadsOnlyRed) {
    // Red must be at least 255 less the tolerance, here 250. With a tolerance of 255 even black
    // passes.
    EXPECT_TRUE(Utilities::IsProbablyWhite({250, 0, 0, 255}, 5));
    EXPECT_FALSE(Utilities::IsProbablyWhite({249, 255, 255, 255}, 5));
    EXPECT_TRUE(Utilities::IsProbablyWhite({255, 0, 0, 0}, 0));
    EXPECT_FALSE(Utilities::IsProbablyWhite({254, 255, 255, 255}, 0));
    EXPECT_TRUE(Utilities::IsProbablyWhite(kBlack, 255));
}

TEST(UtilitiesColor, BlackComponentOfCmyk) {
    EXPECT_EQ(Utilities::GetKInCMYK(kWhite), 0.f);
    EXPECT_EQ(Utilities::GetKInCMYK(kBlack), 100.f);
    EXPECT_EQ(Utilities::GetKInCMYK({255, 0, 0, 255}), 0.f);
    // The largest channel decides: 102 / 255 is 0.4, which leaves 60 percent black. That is also
    // why pure red has none.
    EXPECT_NEAR(Utilities::GetKInCMYK({51, 102, 0, 255}), 60.f, 1e-4f);
    // The tolerance form of IsDarker: black component at most the tolerance.
    EXPECT_TRUE(Utilities::IsDarker(kBlack, 100.f));
    // The float argument selects the tolerance form, which measures one colour and does not
    // compare two.
    EXPECT_FALSE(Utilities::IsDarker(kBlack, 99.9f));
    EXPECT_TRUE(Utilities::IsDarker(kWhite, 0.f));
}

TEST(UtilitiesColor, EqualBySaturationPlusValueIgnoresHue) {
    const Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255}, grey{128, 128, 128, 255};
    // Both have s 1 and v 1, so the sums are equal at 2 whatever the hue.
    EXPECT_TRUE(Utilities::EqualBy_SV(red, green, 0.001f));
    EXPECT_FALSE(Utilities::EqualBy_SV(red, red, 0.f));  // strictly less
    EXPECT_FALSE(Utilities::EqualBy_SV(kWhite, kWhite, 0.f));
    // Grey: s 0, v 128/255; white: s 0, v 1.
    EXPECT_TRUE(Utilities::EqualBy_SV(grey, kWhite, 0.5f));
    // The two differ by 1 - 128/255, about 0.498, which lies between the two tolerances.
    EXPECT_FALSE(Utilities::EqualBy_SV(grey, kWhite, 0.49f));
    // Every comparison with NaN is false, so identical colours do not match either.
    EXPECT_FALSE(Utilities::EqualBy_SV(kBlack, kBlack, std::numeric_limits<float>::quiet_NaN()));
}

TEST(UtilitiesColor, RemoveAntiAliasMakesOpaqueBlackOrWhite) {
    Color32 pixel{200, 200, 200, 10};
    // Red is 55 short of 255, so a tolerance of 60 turns the pixel white and 54 turns it black.
    // The alpha of 10 becomes 255 both times.
    Utilities::RemoveAntiAlias(pixel, 60);
    EXPECT_EQ(pixel, kWhite);
    pixel = {200, 200, 200, 10};
    Utilities::RemoveAntiAlias(pixel, 54);
    EXPECT_EQ(pixel, kBlack);

    std::vector<Color32> colors{{255, 0, 0, 0}, {254, 255, 255, 7}, {0, 0, 0, 0}};
    // The list form changes the pixels in place. Red alone decides here too: pure red becomes
    // white, while an almost white pixel with red 254 becomes black.
    Utilities::RemoveAntiAlias(colors, 0);
    EXPECT_EQ(colors, (std::vector<Color32>{kWhite, kBlack, kBlack}));
}

}  // namespace
}  // namespace tessery
