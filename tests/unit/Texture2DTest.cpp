// CPU side of Texture2D: pixel access, formats, sampling, sizes and destruction.
#include <gmock/gmock.h>

#include "engine/graphics/Texture2D.h"

namespace tessery::testing {
namespace {

using namespace engine;

// Pixels are listed row by row, so index = y * 2 + x. The four colours all differ, so swapped axes
// or flipped rows would show.
Ref<Texture2D> TwoByTwo() {
    // Row 0 (v = 0): black, red; row 1: green, white.
    auto t = Texture2D::Create(2, 2);
    t->SetPixels32(std::vector<Color32>{{0, 0, 0, 255}, {255, 0, 0, 255}, {0, 255, 0, 255}, {255, 255, 255, 255}});
    return t;
}

TEST(Texture2DTest, GetPixelClampsToTheEdgeAndSetPixelIgnoresOutside) {
    auto t = TwoByTwo();
    // Each axis clamps by itself: (7, -1) becomes (1, 0), which is red, (0, 9) becomes (0, 1),
    // which is green, and (2, 2) becomes (1, 1), which is white.
    const struct {
        int x, y;
        Color32 expected;
    } cases[] = {{0, 0, {0, 0, 0, 255}},    {1, 0, {255, 0, 0, 255}}, {-5, 0, {0, 0, 0, 255}},
                 {7, -1, {255, 0, 0, 255}}, {0, 9, {0, 255, 0, 255}}, {2, 2, {255, 255, 255, 255}}};
    for (const auto& c : cases) EXPECT_EQ(t->GetPixel32(c.x, c.y), c.expected) << c.x << "," << c.y;
    // The whole picture is compared, since a write without a range check could land on another
    // pixel: (2, 0) has index 2, which is the green pixel at (0, 1).
    const auto before = t->GetPixels32();
    t->SetPixel(2, 0, Color::White());
    t->SetPixel(0, -1, Color::White());
    EXPECT_EQ(t->GetPixels32(), before);
}

TEST(Texture2DTest, BilinearSamplingMatchesAClampingLinearSampler) {
    auto t = TwoByTwo();
    // With two texels a side the centres lie at 0.25 and 0.75, and a sample between them is
    // weighted by distance. In the middle each texel counts a quarter: red is in two of the four
    // and gives 0.5, green likewise, and blue is only in white and gives 0.25.
    const struct {
        float u, v;
        Color expected;
    } cases[] = {
        {0.25f, 0.25f, {0, 0, 0, 1}},          // texel centre of (0, 0)
        {0.75f, 0.25f, {1, 0, 0, 1}},          // texel centre of (1, 0)
        {0.5f, 0.25f, {0.5f, 0, 0, 1}},        // halfway along row 0
        {0.5f, 0.5f, {0.5f, 0.5f, 0.25f, 1}},  // the middle: all four
        {0.f, 0.f, {0, 0, 0, 1}},              // clamped at the corner
        {1.f, 1.f, {1, 1, 1, 1}},
        {0.25f, 0.75f, {0, 1, 0, 1}},
    };
    for (const auto& c : cases) {
        const Color got = t->GetPixelBilinear(c.u, c.v);
        EXPECT_NEAR(got.r, c.expected.r, 1e-5) << c.u << "," << c.v;
        EXPECT_NEAR(got.g, c.expected.g, 1e-5) << c.u << "," << c.v;
        EXPECT_NEAR(got.b, c.expected.b, 1e-5) << c.u << "," << c.v;
    }
}

TEST(Texture2DTest, FormatsKeepColoursThroughTheirRawLayout) {
    const Color32 c{200, 100, 50, 25};
    // RGBA4444 has 16 levels a channel, 255 / 15 = 17 apart, so the nearest level is at most 8
    // away. Alpha 25 becomes 17 and uses up that tolerance; red 200 becomes 204.
    const struct {
        TextureFormat format;
        std::vector<uint8_t> raw;  // of one pixel of `c`, or empty when not byte-exact
        int tolerance;
    } cases[] = {{TextureFormat::RGBA32, {200, 100, 50, 25}, 0},
                 {TextureFormat::ARGB32, {25, 200, 100, 50}, 0},
                 {TextureFormat::RGBA4444, {}, 8},
                 {TextureFormat::RGBAFloat, {}, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(PixelFormat::Name(k.format));
        auto t = Texture2D::Create(3, 1, k.format);
        EXPECT_EQ(t->GetRawTextureData().size(), 3 * PixelFormat::BytesPerPixel(k.format));
        t->SetPixels32(std::vector<Color32>(3, c));
        if (!k.raw.empty()) {
            // Only the first four bytes are compared, which is one whole pixel in both formats
            // that list their raw bytes.
            EXPECT_EQ(std::vector<uint8_t>(t->GetRawTextureData().begin(), t->GetRawTextureData().begin() + 4), k.raw);
        }
        // Reads the last pixel of the row, so that the offset from one pixel to the next is tested
        // along with the conversion.
        const Color32 back = t->GetPixel32(2, 0);
        EXPECT_NEAR(back.r, c.r, k.tolerance);
        EXPECT_NEAR(back.g, c.g, k.tolerance);
        EXPECT_NEAR(back.b, c.b, k.tolerance);
        EXPECT_NEAR(back.a, c.a, k.tolerance);
    }
    auto f = Texture2D::Create(1, 1, TextureFormat::RGBAFloat);
    f->SetPixel(0, 0, Color(2.5f, -1.f, 0.125f, 1.f));  // a float texture keeps values outside 0..1
    EXPECT_EQ(f->GetPixel(0, 0), Color(2.5f, -1.f, 0.125f, 1.f));
}

TEST(Texture2DTest, AGreyPictureKeepsEveryGreyInOneByteAndReadsOpaque) {
    // Every grey value, with an alpha that goes, turned grey from RGBA and written into grey.
    std::vector<Color32> greys(256);
    // Alpha runs from 255 down to 0 as the grey rises, so from v = 1 on, an opaque pixel read back
    // shows that the stored alpha was dropped.
    for (int v = 0; v < 256; ++v) greys[size_t(v)] = Color32(uint8_t(v), uint8_t(v), uint8_t(v), uint8_t(255 - v));
    auto converted = Texture2D::Create(256, 1);
    converted->SetPixels32(greys);
    ASSERT_TRUE(converted->ConvertToGrey());
    auto written = Texture2D::Create(256, 1, TextureFormat::Grey8);
    written->SetPixels32(greys);
    // The same checks hold for both ways into Grey8: converting an RGBA32 picture in place, and
    // writing colours into a picture made grey from the start.
    for (const auto& t : {converted, written}) {
        EXPECT_EQ(t->format(), TextureFormat::Grey8);
        ASSERT_EQ(t->GetRawTextureData().size(), 256u);
        const std::vector<Color32> all = t->GetPixels32();
        for (int v = 0; v < 256; ++v) {
            EXPECT_EQ(t->GetRawTextureData()[size_t(v)], v);
            EXPECT_EQ(all[size_t(v)], Color32(uint8_t(v), uint8_t(v), uint8_t(v), 255));
            EXPECT_EQ(t->GetPixel32(v, 0), all[size_t(v)]);
        }
    }
    // A colour written into a grey picture keeps its brightness.
    written->SetPixel(0, 0, engine::Color(Color32(200, 100, 50, 255)));
    // With the common luma weights, 0.299 * 200 + 0.587 * 100 + 0.114 * 50 = 124.2, stored as 124.
    // A plain average would give 116.
    EXPECT_EQ(written->GetRawTextureData()[0], 124);
    // Only RGBA pixels every one of them grey turn grey; others stay as they are.
    EXPECT_FALSE(Texture2D::Create(2, 2, TextureFormat::RGBA4444)->ConvertToGrey());
    // Only the last pixel is off, and only by one in blue, so a check that stops early or allows a
    // small difference would wrongly accept the picture.
    std::vector<Color32> oneColoured(5000, Color32(9, 9, 9, 255));
    oneColoured[4999] = Color32(9, 9, 10, 255);  // in the second block of the check
    auto coloured = Texture2D::Create(5000, 1);
    coloured->SetPixels32(oneColoured);
    EXPECT_FALSE(coloured->ConvertToGrey());
    EXPECT_EQ(coloured->format(), TextureFormat::RGBA32);
    // A refused conversion has to leave every pixel as it was, including the grey ones before the
    // pixel that stopped it.
    EXPECT_TRUE(coloured->GetPixels32() == oneColoured);
}

TEST(Texture2DTest, SizesAreCheckedAndReinitializeClears) {
    EXPECT_THROW(Texture2D::Create(0, 4), std::invalid_argument);
    EXPECT_THROW(Texture2D::Create(4, Texture2D::kMaxSide + 1), std::invalid_argument);
    auto t = TwoByTwo();
    // The picture holds 4 pixels, or 4 * 4 = 16 bytes, so 3 pixels and 15 bytes each fall one
    // short.
    EXPECT_THROW(t->SetPixels32(std::vector<Color32>(3)), std::invalid_argument);
    EXPECT_THROW(t->LoadRawTextureData(std::vector<uint8_t>(15)), std::invalid_argument);
    EXPECT_THROW(Texture2D(2, 2, TextureFormat::RGBA32, std::vector<uint8_t>(15)), std::invalid_argument);
    // An empty vector is exactly what a width of 0 calls for, so this throws only if the sides are
    // checked apart from the byte count.
    EXPECT_THROW(Texture2D(0, 2, TextureFormat::RGBA4444, std::vector<uint8_t>()), std::invalid_argument);
    const std::vector<uint8_t> raw = {1, 2, 3, 4, 5, 6, 7, 8};
    // Alpha comes first in each group of four bytes: 1, 2, 3, 4 is alpha 1 with red 2, green 3 and
    // blue 4.
    EXPECT_EQ(Texture2D(2, 1, TextureFormat::ARGB32, raw).GetPixels32(),
              (std::vector<Color32>{{2, 3, 4, 1}, {6, 7, 8, 5}}));

    // A part of the pixels, in the same order as all of them.
    std::vector<Color32> part(2);
    // Starts at index 1 and reads 2 pixels, crossing from the end of row 0 into row 1.
    t->GetPixels32(1, part);
    const std::vector<Color32> all = t->GetPixels32();
    EXPECT_EQ(part, std::vector<Color32>(all.begin() + 1, all.begin() + 3));
    // 3 + 2 goes past the 4 pixels. The next line shows that a start beyond the end is refused
    // even when nothing is to be copied.
    EXPECT_THROW(t->GetPixels32(3, part), std::out_of_range);
    EXPECT_THROW(t->GetPixels32(5, std::span<Color32>()), std::out_of_range);
    // The new size has 3 * 5 = 15 pixels, and all are back at the default colour: nothing of the
    // old four is carried over.
    t->Reinitialize(3, 5);
    EXPECT_EQ(t->width(), 3);
    EXPECT_EQ(t->height(), 5);
    EXPECT_EQ(t->GetPixels32(), std::vector<Color32>(15));
}

TEST(Texture2DTest, DestroyReleasesThePixelsAtOnce) {
    auto t = TwoByTwo();
    // The reference still holds the object after this, so its methods can be called; they have to
    // answer as an empty texture instead of reading the released pixels.
    Destroy(t);
    EXPECT_FALSE(IsAlive(t));
    EXPECT_TRUE(t->GetRawTextureData().empty());
    EXPECT_EQ(t->width(), 0);
    EXPECT_EQ(t->GetPixel(0, 0), Color::Clear());
    // The PNG comes from a live texture and is valid, so the refusal is due to the destroyed
    // target and not to the data.
    EXPECT_FALSE(t->LoadImage(TwoByTwo()->EncodeToPNG()));
}

}  // namespace
}  // namespace tessery::testing
