// The finished picture: every colour under every line grey, multiplied and rounded to the nearest
// byte, opaque; scaled without being made, as if it had been; and pictures of different sizes
// refused.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "tessery/other/DrawingComposite.h"
#include "tessery/other/UtilitiesTexture.h"

namespace tessery {
namespace {

using engine::Color32;
using engine::Texture2D;

// The line's value comes from x and the colour's from y, so 256 by 256 pixels hold each pair once
// per channel. One channel of each picture runs backwards, green in the RGBA line art and blue in
// the colour, so mixed-up channels would show.
TEST(DrawingCompositeTest, EachChannelIsTheColourTimesTheLineRoundedAndEveryPixelOpaque) {
    // Every pair of byte values, in each channel, with alpha that must not matter; the line art in
    // RGBA and as a grey picture, one byte a pixel.
    for (const bool grey : {false, true}) {
        SCOPED_TRACE(grey ? "grey line art" : "RGBA line art");
        auto line = Texture2D::Create(256, 256), colour = Texture2D::Create(256, 256);
        std::vector<Color32> lines(256 * 256), colours(256 * 256);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                // For the grey run all three colour channels are x, so the value left after the
                // conversion is not in doubt.
                lines[size_t(y) * 256 + x] = Color32(uint8_t(x), uint8_t(grey ? x : 255 - x), uint8_t(x), uint8_t(y));
                colours[size_t(y) * 256 + x] = Color32(uint8_t(y), uint8_t(y), uint8_t(255 - y), uint8_t(x));
            }
        line->SetPixels32(lines);
        if (grey) {
            ASSERT_TRUE(line->ConvertToGrey());
        }
        colour->SetPixels32(colours);
        const auto picture = DrawingComposite::Of(*line, *colour)->GetPixels32();
        // For example 5 * 128 / 255 is 2.51 and must give 3, where cutting off would give 2. A tie
        // cannot occur: it would need twice the product, an even number, to equal an odd multiple
        // of 255.
        const auto times = [](int c, int l) { return std::lround(c * l / 255.0); };
        for (size_t i = 0; i < picture.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << "pixel " << i % 256 << ", " << i / 256);
            ASSERT_EQ(picture[i].r, times(colours[i].r, lines[i].r));
            ASSERT_EQ(picture[i].g, times(colours[i].g, lines[i].g));
            ASSERT_EQ(picture[i].b, times(colours[i].b, lines[i].b));
            ASSERT_EQ(picture[i].a, 255);
        }
    }
}

// The expected picture is made the long way, by building the full composite and then scaling it,
// and ScaledTo must match it exactly. Scaling the two pictures first and multiplying afterwards
// would round in other places.
TEST(DrawingCompositeTest, ScaledIsTheCompositeScaledBitForBit) {
    // Pictures of uneven content and size; targets smaller, larger and of another shape.
    struct Case {
        int sourceWidth, sourceHeight, width, height;
        bool grey;
    } cases[] = {{37, 23, 8, 8, false}, {37, 23, 8, 8, true}, {64, 64, 256, 256, true}, {5, 90, 31, 7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.sourceWidth << "x" << c.sourceHeight << " to " << c.width << "x"
                                          << c.height << (c.grey ? ", grey" : ""));
        const size_t count = size_t(c.sourceWidth) * size_t(c.sourceHeight);
        std::vector<Color32> lines(count), colours(count);
        for (size_t i = 0; i < count; ++i) {
            // As 251 is prime, the values run through all of 0 to 250 before they repeat: 0, 97,
            // 194, 40 and so on. Neighbouring pixels thus differ strongly, and a wrong sample or
            // weight is likely to show.
            const auto v = uint8_t(i * 97 % 251);
            lines[i] = Color32(v, c.grey ? v : uint8_t(i * 13), v, uint8_t(i));
            colours[i] = Color32(uint8_t(i * 31), uint8_t(i * 7 + 3), uint8_t(255 - v), uint8_t(i * 5));
        }
        auto line = Texture2D::Create(c.sourceWidth, c.sourceHeight),
             colour = Texture2D::Create(c.sourceWidth, c.sourceHeight);
        line->SetPixels32(lines);
        if (c.grey) {
            ASSERT_TRUE(line->ConvertToGrey());
        }
        colour->SetPixels32(colours);
        const auto expected =
            UtilitiesTexture::ScaleTo(DrawingComposite::Of(*line, *colour), "thumbnail", false, c.width, c.height);
        const auto scaled = DrawingComposite::ScaledTo(*line, *colour, "thumbnail", c.width, c.height);
        ASSERT_EQ(scaled->width(), c.width);
        ASSERT_EQ(scaled->height(), c.height);
        EXPECT_TRUE(scaled->GetPixels32() == expected->GetPixels32());
    }
    // The widths agree and only the heights differ, so checking the width alone would not be
    // enough.
    EXPECT_THROW(DrawingComposite::ScaledTo(*Texture2D::Create(3, 3), *Texture2D::Create(3, 2), "t", 2, 2),
                 std::invalid_argument);
}

// Red is 200 * 128 / 255 = 100.4, so 100; green is 100 * 255 / 255 = 100; blue is multiplied by 0.
// The colour's alpha of 0 must still come out as 255.
TEST(DrawingCompositeTest, PicturesInOtherFormatsAreReadByColourAndOtherSizesRefused) {
    auto line = Texture2D::Create(3, 2, engine::TextureFormat::RGBAFloat);
    line->SetPixels32(std::vector<Color32>(6, Color32(128, 255, 0, 255)));
    auto colour = Texture2D::Create(3, 2);
    colour->SetPixels32(std::vector<Color32>(6, Color32(200, 100, 50, 0)));
    for (const Color32 c : DrawingComposite::Of(*line, *colour)->GetPixels32()) EXPECT_EQ(c, Color32(100, 100, 0, 255));
    EXPECT_THROW(DrawingComposite::Of(*Texture2D::Create(3, 3), *colour), std::invalid_argument);
}

}  // namespace
}  // namespace tessery
