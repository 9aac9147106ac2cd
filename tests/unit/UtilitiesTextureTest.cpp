// Texture operations that need no GPU: CPU pixels of clones, resampling, sprites, pixel reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <random>
#include <vector>

#include "engine/graphics/Texture2D.h"
#include "tessery/other/ComputeBitmap.h"
#include "tessery/other/Utilities.h"
#include "tessery/other/UtilitiesColor.h"

namespace tessery {
namespace {

using engine::Color32;
using engine::Ref;
using engine::Texture2D;
using engine::TextureFormat;
using engine::Vector2;

// Formats with different byte orders, channel depths and number types, so that a shortcut made for
// one layout shows up as wrong in another.
constexpr TextureFormat kFormats[] = {TextureFormat::RGBA32, TextureFormat::ARGB32, TextureFormat::RGBA4444,
                                      TextureFormat::RGBAFloat};

// The colours must number width * height, row 0 first.
Ref<Texture2D> TextureOf(int width, int height, const std::vector<Color32>& colors) {
    Ref<Texture2D> texture = Texture2D::Create(width, height);
    texture->SetPixels32(colors);
    return texture;
}

// 3 x 2: grey anti-aliased rim, dark and light pixels, various alphas.
const std::vector<Color32> kArt = {{255, 255, 255, 255}, {200, 200, 200, 10}, {0, 0, 0, 255},
                                   {54, 60, 70, 0},      {201, 0, 0, 128},    {255, 255, 255, 3}};

// Random raw bytes; for RGBAFloat random finite channels, some outside 0..1.
Ref<Texture2D> RandomTexture(int width, int height, TextureFormat format, uint32_t seed) {
    // A fixed seed repeats the same pixels on each run, so a failure can be reproduced.
    std::mt19937 random(seed);
    Ref<Texture2D> texture = Texture2D::Create(width, height, format);
    const std::span<uint8_t> raw = texture->GetRawTextureData();
    if (format == TextureFormat::RGBAFloat) {
        // Raw random bits could form NaN or infinity, so floats are drawn from a finite range
        // instead. It reaches below 0 and above 1 to cover channels that an 8-bit colour cannot
        // hold.
        std::uniform_real_distribution<float> channel(-0.5f, 1.5f);
        for (size_t i = 0; i < raw.size(); i += sizeof(float)) {
            const float value = channel(random);
            // Copied as bytes, because the buffer is typed as bytes and not as floats.
            std::memcpy(raw.data() + i, &value, sizeof value);
        }
    } else {
        for (uint8_t& byte : raw) byte = uint8_t(random());
    }
    return texture;
}

// Index of the first byte where the raw pixels differ, or -1 when they are the same.
long FirstDifference(const Texture2D& a, const Texture2D& b) {
    const auto x = a.GetRawTextureData(), y = b.GetRawTextureData();
    // Must come before the comparison: std::mismatch with three iterators reads as far as the
    // first range goes and would run past a shorter second one.
    if (x.size() != y.size()) return 0;
    const auto at = std::mismatch(x.begin(), x.end(), y.begin());
    return at.first == x.end() ? -1 : long(at.first - x.begin());
}

TEST(UtilitiesTexture, CloneIsAnIndependentCopyAndHandsOutItsPixels) {
    const Ref<Texture2D> source = TextureOf(3, 2, kArt);
    std::vector<Color32> clonedColors;
    const Ref<Texture2D> clone = Utilities::Clone(source, clonedColors, false, "BlackAndWhiteClone");
    ASSERT_NE(clone, source);
    EXPECT_EQ(clone->width(), 3);
    EXPECT_EQ(clone->height(), 2);
    EXPECT_EQ(clone->format(), engine::TextureFormat::RGBA32);
    EXPECT_EQ(clone->GetPixels32(), kArt);
    EXPECT_EQ(clonedColors, kArt);

    // Changes the handed-out array and writes it into the clone; the source must not see either
    // step.
    clonedColors[0] = {1, 2, 3, 4};
    clone->SetPixels32(clonedColors);
    EXPECT_EQ(source->GetPixels32(), kArt);
}

TEST(UtilitiesTexture, CloneResetsAlphaAndRemovesAntiAlias) {
    struct Case {
        const char* name;
        int resetAlphaValue;
        bool removeAntiAlias;
        std::vector<Color32> expected;
    };
    // Sets one alpha on a copy, so kArt itself stays as it is for the other cases.
    auto withAlpha = [](std::vector<Color32> colors, uint8_t alpha) {
        for (Color32& c : colors) c.a = alpha;
        return colors;
    };
    const Color32 w{255, 255, 255, 255}, b{0, 0, 0, 255};
    // With white tolerance 54: red 200 (55 from white) is black, 201 is white.
    const std::vector<Color32> twoTone = {w, b, b, b, w, w};
    // An alpha value of -1 keeps what is there; other values are cut to their low byte, so 300 -
    // 256 = 44 and -2 becomes 254. Removing anti-alias sets alpha to 255 itself, as twoTone shows,
    // so the alpha reset has to come second or its value would be lost. Red alone decides: (201,
    // 0, 0) turns white.
    const Case cases[] = {
        {"alpha 300 keeps the low byte", 300, false, withAlpha(kArt, 44)},
        {"alpha 0 after anti-alias removal", 0, true, withAlpha(twoTone, 0)},
        {"anti-alias removal alone", -1, true, twoTone},
        {"alpha -2 is 254", -2, false, withAlpha(kArt, 254)},
    };
    for (const Case& c : cases) {
        std::vector<Color32> clonedColors;
        const Ref<Texture2D> clone = Utilities::Clone(TextureOf(3, 2, kArt), clonedColors, false, "clone",
                                                      c.resetAlphaValue, c.removeAntiAlias, 54);
        EXPECT_EQ(clone->GetPixels32(), c.expected) << c.name;
        EXPECT_EQ(clonedColors, c.expected) << c.name;
    }
}

// Every argument combination against the rules applied one pixel at a time, on sources that
// span more than one block of the copy and hold every red value (both sides of any threshold).
TEST(UtilitiesTexture, CloneAppliesThePixelRulesToEveryPixelOfEveryFormat) {
    // The slow reference: it applies the rules in their plain order, so that a faster copy can be
    // held against it.
    auto pixelByPixel = [](std::vector<Color32> colors, int resetAlphaValue, bool removeAntiAlias, int tolerance) {
        if (resetAlphaValue != -1) {
            for (Color32& pixel : colors) {
                // Before the alpha line, since the removal writes alpha too.
                if (removeAntiAlias) UtilitiesColor::RemoveAntiAlias(pixel, tolerance);
                pixel.a = uint8_t(resetAlphaValue & 0xFF);
            }
        } else if (removeAntiAlias) {
            UtilitiesColor::RemoveAntiAlias(colors, tolerance);
        }
        return colors;
    };
    // Counts the combinations to vary upload, overload and old array size with periods 2, 3 and 5,
    // which covers their mixtures without three more nested loops.
    int round = 0;
    for (const TextureFormat format : kFormats) {
        SCOPED_TRACE(engine::PixelFormat::Name(format));
        const Ref<Texture2D> source = RandomTexture(67, 71, format, 11);
        // Float sources are left out, because storing 8-bit colours would replace their channels
        // outside 0..1.
        if (format != TextureFormat::RGBAFloat) {
            std::vector<Color32> colors = source->GetPixels32();
            // 67 * 71 gives 4757 pixels, and the last index used is 255 * 17 = 4335, so the 256
            // red values fit and are spread over the picture.
            for (int red = 0; red < 256; ++red) colors[size_t(red) * 17].r = uint8_t(red);
            source->SetPixels32(colors);
        }
        // Kept to prove after all the combinations that cloning did not touch the source.
        const std::vector<uint8_t> sourceBytes(source->GetRawTextureData().begin(), source->GetRawTextureData().end());
        // The extremes matter: an int expression such as 255 - tolerance overflows for INT_MIN.
        // For the alpha, INT_MIN has a low byte of 0.
        for (const int resetAlphaValue : {-1, 0, 44, 255, 300, -2, INT_MIN})
            for (const int tolerance : {0, 1, 54, 200, 254, 255, -1, 1000, INT_MIN, INT_MAX})
                for (const bool removeAntiAlias : {false, true}) {
                    SCOPED_TRACE(::testing::Message() << "alpha " << resetAlphaValue << ", tolerance " << tolerance
                                                      << ", anti-alias " << removeAntiAlias);
                    // Built from what the source reads back, not from the colours stored in it,
                    // because RGBA4444 keeps only 4 bits per channel.
                    const auto expected =
                        pixelByPixel(source->GetPixels32(), resetAlphaValue, removeAntiAlias, tolerance);
                    const bool upload = round % 2 == 0, handOut = round % 3 != 0;
                    // A handed-out array that held something else before.
                    std::vector<Color32> clonedColors(size_t(round % 5) * 1000, Color32(9, 9, 9, 9));
                    const Ref<Texture2D> clone = handOut ? Utilities::Clone(source, clonedColors, upload, "clone",
                                                                            resetAlphaValue, removeAntiAlias, tolerance)
                                                         : Utilities::Clone(source, upload, "clone", resetAlphaValue,
                                                                            removeAntiAlias, tolerance);
                    ++round;
                    ASSERT_EQ(clone->format(), TextureFormat::RGBA32);
                    ASSERT_EQ(clone->width(), 67);
                    ASSERT_EQ(clone->height(), 71);
                    // Compared as a plain yes or no; the traces above name the combination that
                    // failed.
                    ASSERT_TRUE(clone->GetPixels32() == expected);
                    if (handOut) {
                        ASSERT_TRUE(clonedColors == expected);
                    }
                }
        EXPECT_TRUE(std::equal(sourceBytes.begin(), sourceBytes.end(), source->GetRawTextureData().begin()));
    }
}

TEST(UtilitiesTexture, CloneOfNoTextureFails) {
    Ref<Texture2D> gone = Texture2D::Create(2, 2);
    // A reference to a destroyed texture has to be refused in the same way as a null one.
    engine::Destroy(gone);
    EXPECT_THROW(Utilities::Clone(gone, false, "x"), std::invalid_argument);
    EXPECT_THROW(Utilities::Clone(nullptr, false, "x"), std::invalid_argument);
}

TEST(UtilitiesTexture, ScaleToSamplesAtEachTargetPixelsLowerLeftCorner) {
    // 4 x 4 whose red is 60 x column and green 60 x row.
    std::vector<Color32> gradient;
    // A linear gradient makes the sampled position readable from the colour: a red of 90 means
    // position 1.5 between the columns.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) gradient.push_back({uint8_t(60 * x), uint8_t(60 * y), 0, 255});
    const Ref<Texture2D> source = TextureOf(4, 4, gradient);

    // Target pixel (1, 1) samples (0.5, 0.5): halfway between texels 1 and 2, not at texel 2.5.
    const Ref<Texture2D> half = Utilities::ScaleTo(source, "Cats.ScaleTo", false, 2, 2);
    // Texel centres lie at half positions, so u = 0.5 on 4 texels is 0.5 * 4 - 0.5 = 1.5, and 60 *
    // 1.5 = 90.
    EXPECT_EQ(half->GetPixels32(),
              (std::vector<Color32>{{0, 0, 0, 255}, {90, 0, 0, 255}, {0, 90, 0, 255}, {90, 90, 0, 255}}));

    // At its own size the picture shifts by half a texel: column j blends texels j - 1 and j.
    const Ref<Texture2D> same = Utilities::ScaleTo(source, "same", false, 4, 4);
    std::vector<Color32> shifted;
    // Column j samples position j - 0.5, which gives 60 * j - 30. Column 0 would fall at -0.5 and
    // takes the edge texel instead, so it stays 0.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            shifted.push_back({uint8_t(x == 0 ? 0 : 60 * x - 30), uint8_t(y == 0 ? 0 : 60 * y - 30), 0, 255});
    EXPECT_EQ(same->GetPixels32(), shifted);
    // Asking for the size the source already has is therefore not a copy, and a shortcut that
    // returned one would fail here.
    EXPECT_NE(same->GetPixels32(), gradient);

    const Ref<Texture2D> wide = Utilities::ScaleTo(source, "wide", false, 8, 1);
    EXPECT_EQ(wide->height(), 1);
    EXPECT_EQ(wide->GetPixel32(2, 0), Color32(30, 0, 0, 255));  // u = 0.25: between texels 0 and 1
}

// Against one GetPixelBilinear call per target pixel stored with SetPixels, byte for byte.
TEST(UtilitiesTexture, ScaleToStoresExactlyThePerPixelSamples) {
    struct Size {
        int sourceWidth, sourceHeight, width, height;
    };
    // Covers single-texel sources, where both neighbours are the same texel, as well as enlarging,
    // shrinking, and axes scaled by different factors or in opposite directions.
    const Size sizes[] = {{1, 1, 1, 1},      {1, 1, 4, 3},          {2, 3, 2, 3},         {2, 3, 5, 4},
                          {3, 3, 7, 7},      {5, 3, 2, 9},          {640, 480, 256, 256}, {1000, 3, 333, 7},
                          {7, 1000, 3, 256}, {2048, 2048, 256, 256}};
    uint32_t seed = 1;
    for (const TextureFormat format : kFormats)
        for (const Size& size : sizes) {
            SCOPED_TRACE(::testing::Message() << engine::PixelFormat::Name(format) << " " << size.sourceWidth << "x"
                                              << size.sourceHeight << " to " << size.width << "x" << size.height);
            const Ref<Texture2D> source = RandomTexture(size.sourceWidth, size.sourceHeight, format, seed++);
            std::vector<engine::Color> samples;
            // Rows outside and columns inside, the order in which SetPixels takes its colours.
            for (int i = 0; i < size.height; ++i)
                for (int j = 0; j < size.width; ++j)
                    samples.push_back(
                        source->GetPixelBilinear(float(j) / float(size.width), float(i) / float(size.height)));
            // Stored in the same format as the result, so that rounding to the format's channels
            // affects both sides alike and the bytes can be compared.
            const Ref<Texture2D> expected = Texture2D::Create(size.width, size.height, format);
            expected->SetPixels(samples);

            const Ref<Texture2D> scaled = Utilities::ScaleTo(source, "scaled", false, size.width, size.height);
            EXPECT_EQ(scaled->format(), format);
            EXPECT_EQ(FirstDifference(*scaled, *expected), -1);
        }
}

TEST(UtilitiesTexture, ScaleToKeepsTheSourceFormat) {
    const Ref<Texture2D> source = Texture2D::Create(4, 4, engine::TextureFormat::RGBAFloat);
    EXPECT_EQ(Utilities::ScaleTo(source, "f", false, 2, 2)->format(), engine::TextureFormat::RGBAFloat);
}

TEST(UtilitiesTexture, CreateSpriteShowsTheWholeTextureAroundItsCentre) {
    // Unlike Clone, a missing texture is no error here and simply yields no sprite.
    EXPECT_EQ(Utilities::CreateSprite(nullptr), nullptr);
    const Ref<engine::Sprite> sprite = Utilities::CreateSprite(Texture2D::Create(1024, 768));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->rect(), engine::Rect(0, 0, 1024, 768));
    EXPECT_EQ(sprite->pivot(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(sprite->pixelsPerUnit(), 100.f);
    // In world units: 1024 / 100 = 10.24 and 768 / 100 = 7.68. The pivot in the middle puts the
    // centre of the bounds at the origin.
    const engine::Rect bounds = sprite->bounds();
    EXPECT_FLOAT_EQ(bounds.width, 10.24f);
    EXPECT_FLOAT_EQ(bounds.height, 7.68f);
    EXPECT_FLOAT_EQ(bounds.Center().x, 0.f);
    EXPECT_FLOAT_EQ(bounds.Center().y, 0.f);
}

TEST(UtilitiesTexture, CreateTexture2DMakesTheAskedSizeAndFormat) {
    // Width and height differ so that swapped arguments would be noticed.
    const Ref<Texture2D> texture = Utilities::CreateTexture2D(7, 3, "x", engine::TextureFormat::ARGB32);
    EXPECT_EQ(texture->width(), 7);
    EXPECT_EQ(texture->height(), 3);
    EXPECT_EQ(texture->format(), engine::TextureFormat::ARGB32);
}

TEST(UtilitiesTexture, RemoveAntiAliasOnATexture) {
    const Ref<Texture2D> texture = TextureOf(3, 2, kArt);
    // Works in place, with the same threshold as in the clone test: red 200 turns black, 201 turns
    // white, and alpha becomes 255.
    Utilities::RemoveAntiAlias(*texture, 54, false);
    const Color32 w{255, 255, 255, 255}, b{0, 0, 0, 255};
    EXPECT_EQ(texture->GetPixels32(), (std::vector<Color32>{w, b, b, b, w, w}));
}

TEST(UtilitiesTexture, ColorAtTruncatesAndOutsideCountsTheFarEdgeIn) {
    const Ref<Texture2D> texture = TextureOf(3, 2, kArt);
    // (1.99, 0.5) is cut to column 1 of row 0, not rounded to column 2. The next point is column 0
    // of row 1, index 1 * 3 + 0 = 3.
    EXPECT_EQ(Utilities::GetColorAt(*texture, {1.99f, 0.5f}), kArt[1]);
    EXPECT_EQ(Utilities::GetColorAt(*texture, {0.2f, 1.7f}), kArt[3]);
    EXPECT_EQ(Utilities::GetColorAt(*texture, {3.f, 2.f}), kArt[5]);  // far corner: the last pixel

    struct Case {
        Vector2 at;
        bool outside;
    };
    // Both edges count as inside, so (3, 2) passes although no pixel has that column or row; that
    // is why GetColorAt above has to bring it back to the last one.
    for (const Case c : {Case{{3, 2}, false}, Case{{0, 0}, false}, Case{{-0.001f, 0}, true}, Case{{0, -0.001f}, true},
                         Case{{3.001f, 1}, true}, Case{{1, 2.001f}, true}})
        EXPECT_EQ(Utilities::IsOutsideTexture(*texture, c.at), c.outside) << c.at.x << "," << c.at.y;
}

TEST(ComputeBitmap, MixTexturesAddsTheSourceCentredOnThePoint) {
    const Color32 base{100, 50, 0, 200};
    const Ref<Texture2D> target = TextureOf(4, 4, std::vector<Color32>(16, base));
    // 2 x 2 source: its pixel (i, j) lands on column startX + j, row startY + i.
    const Ref<Texture2D> source = TextureOf(2, 2, {{10, 0, 0, 0}, {20, 0, 0, 0}, {30, 0, 0, 0}, {200, 255, 0, 0}});

    ComputeBitmap bitmap;
    // Centre (floor(4 * 0.6), floor(4 * 0.3)) = (2, 1); start (1, 0).
    const Ref<Texture2D> mixed = bitmap.MixTextures(*target, *source, 0.6f, 0.3f);
    // The start is the centre minus half the source, (2 - 1, 1 - 1). Its four pixels land on
    // indices 1 and 2 in row 0 and on 5 and 6 in row 1. For the last one, 100 + 200 and 50 + 255
    // both stop at 255.
    std::vector<Color32> expected(16, base);
    expected[1] = {110, 50, 0, 200};
    expected[2] = {120, 50, 0, 200};
    expected[5] = {130, 50, 0, 200};
    expected[6] = {255, 255, 0, 200};  // sums saturate, alpha stays the target's
    EXPECT_EQ(mixed->GetPixels32(), expected);
    // The sum goes into a separate texture, so the target keeps its pixels.
    EXPECT_EQ(target->GetPixels32(), std::vector<Color32>(16, base));

    // Reused, and parts landing outside are dropped: centre (0, 0), start (-1, -1).
    EXPECT_EQ(bitmap.MixTextures(*target, *source, 0.f, 0.f), mixed);
    std::vector<Color32> corner(16, base);
    // Only source pixel (1, 1) lands inside, on (0, 0). The other cells are back at the base
    // colour, so a mix starts from the target and does not add to the previous result.
    corner[0] = {255, 255, 0, 200};
    EXPECT_EQ(mixed->GetPixels32(), corner);

    // A target of another size gets a result of its size.
    const Ref<Texture2D> small = TextureOf(1, 1, {base});
    // The kept 4 x 4 result does not fit here and must not be handed out again.
    EXPECT_EQ(bitmap.MixTextures(*small, *source, 0.5f, 0.5f)->width(), 1);
}

}  // namespace
}  // namespace tessery
