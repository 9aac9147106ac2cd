// The finished picture: every colour under every line grey, multiplied and rounded to the nearest
// byte, opaque; and pictures of different sizes refused.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "tessery/other/DrawingComposite.h"

namespace tessery {
namespace {

using engine::Color32;
using engine::Texture2D;

TEST(DrawingCompositeTest, EachChannelIsTheColourTimesTheLineRoundedAndEveryPixelOpaque) {
    // Every pair of byte values, in each channel, with alpha that must not matter; the line art in
    // RGBA and as a grey picture, one byte a pixel.
    for (const bool grey : {false, true}) {
        SCOPED_TRACE(grey ? "grey line art" : "RGBA line art");
        auto line = Texture2D::Create(256, 256), colour = Texture2D::Create(256, 256);
        std::vector<Color32> lines(256 * 256), colours(256 * 256);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                lines[size_t(y) * 256 + x] = Color32(uint8_t(x), uint8_t(grey ? x : 255 - x), uint8_t(x), uint8_t(y));
                colours[size_t(y) * 256 + x] = Color32(uint8_t(y), uint8_t(y), uint8_t(255 - y), uint8_t(x));
            }
        line->SetPixels32(lines);
        if (grey) {
            ASSERT_TRUE(line->ConvertToGrey());
        }
        colour->SetPixels32(colours);
        const auto picture = DrawingComposite::Of(*line, *colour)->GetPixels32();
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

TEST(DrawingCompositeTest, MemoryHandedInIsWrittenOverWhateverItHeld) {
    auto line = Texture2D::Create(7, 5), colour = Texture2D::Create(7, 5);
    line->SetPixels32(std::vector<Color32>(35, Color32(128, 64, 255, 0)));
    colour->SetPixels32(std::vector<Color32>(35, Color32(10, 200, 255, 3)));
    const auto expected = DrawingComposite::Of(*line, *colour)->GetPixels32();
    for (const size_t bytes : {size_t(35 * 4), size_t(35 * 4 + 13), size_t(3)}) {
        SCOPED_TRACE(::testing::Message() << bytes << " bytes");
        EXPECT_TRUE(DrawingComposite::Of(*line, *colour, std::vector<uint8_t>(bytes, 0xAB))->GetPixels32() == expected);
    }
}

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
