/*
 * Checks the palette catalogue: how a parent colour is expanded into a row of tints and shades,
 * how entries are looked up and numbered, and whether the shipped palettes load. Most tests build
 * entries in memory with Entry, run the generation through the asset or directly on one entry, and
 * compare the resulting row through ColorsOf. Generation happens once per entry and leaves a flag
 * behind, so later calls keep the existing objects. Numbering comes after generation, because
 * sub-colours must exist before they can be given ids. The last test takes its input from the
 * asset directory instead.
 */
#include <gtest/gtest.h>

#include "engine/graphics/Texture2D.h"
#include "tessery/data/ColorsAsset.h"

#include <filesystem>

#include "engine/storage/AssetDirectory.h"

namespace {

using engine::Color32;
using tessery::ColorDescriptor;
using tessery::ColorsAsset;

// Both flags matter to GenerateSubColorsIfAny: `hasSubColors` asks for a row, and `generated`
// false marks the row as written by hand, which keeps the generator away from it.
engine::Ref<ColorDescriptor> Entry(Color32 color, bool generated = true) {
    auto entry = std::make_shared<ColorDescriptor>();
    entry->isColor = true;
    entry->color = color;
    entry->hasSubColors = true;
    entry->subColorsAreGenerated = generated;
    return entry;
}

std::vector<Color32> ColorsOf(const ColorDescriptor& entry) {
    std::vector<Color32> colors;
    for (const auto& sub : entry.subColors) colors.push_back(sub->color);
    return colors;
}

// The row for start 40 and step 11. Tints run through saturation 0.40, 0.51 up to 0.95 at full
// brightness: 255 * (1 - 0.40) = 153, then 125. Shades keep full saturation and lower the
// brightness from 0.89 to 0.34: 255 * 0.89 = 227, then 199, down to 87.
const std::vector<Color32> kRedRow = {
    {255, 153, 153, 255}, {255, 125, 125, 255}, {255, 97, 97, 255}, {255, 69, 69, 255},
    {255, 41, 41, 255},   {255, 13, 13, 255},   {227, 0, 0, 255},   {199, 0, 0, 255},
    {171, 0, 0, 255},     {143, 0, 0, 255},     {115, 0, 0, 255},   {87, 0, 0, 255},
};

TEST(ColorCatalogue, PureRedGetsSixTintsThenSixShades) {
    ColorsAsset asset;
    asset.colors.push_back(Entry({255, 0, 0, 255}));
    asset.GenerateSubColorsIfAny();
    const auto& red = *asset.colors[0];
    EXPECT_EQ(ColorsOf(red), kRedRow);
    EXPECT_TRUE(red.wasGeneratedBefore);
    for (const auto& sub : red.subColors) {
        EXPECT_TRUE(sub->isColor);
        EXPECT_TRUE(sub->isSubColor);
        EXPECT_FALSE(sub->hasSubColors);
        EXPECT_FALSE(sub->colorIcon || sub->texture);
    }
}

TEST(ColorCatalogue, GreyAndWhiteTakeTheHueOfRed) {
    // A grey has no saturation and so no hue of its own; its hue counts as 0, which is red. The
    // parent's brightness plays no part either: mid grey and white get the same row.
    for (Color32 parent : {Color32{128, 128, 128, 255}, Color32{255, 255, 255, 255}}) {
        auto entry = Entry(parent);
        entry->GenerateSubColors(40, 11);
        EXPECT_EQ(ColorsOf(*entry), kRedRow);
    }
}

TEST(ColorCatalogue, SubColorsFollowTheParentsHue) {
    // Blue: hue 2/3; the tint of saturation 0.4 is (153, 153, 255), the first shade (0, 0, 227).
    auto blue = Entry({0, 0, 255, 255});
    blue->GenerateSubColors(40, 11);
    // Stops here if the row is short, because the checks below index into it; index 6 is the first
    // shade, after the six tints.
    ASSERT_EQ(blue->subColors.size(), 12u);
    EXPECT_EQ(blue->subColors[0]->color, (Color32{153, 153, 255, 255}));
    EXPECT_EQ(blue->subColors[6]->color, (Color32{0, 0, 227, 255}));
}

TEST(ColorCatalogue, GeneratesOnceAndKeepsTheSameObjects) {
    ColorsAsset asset;
    asset.colors.push_back(Entry({255, 0, 0, 255}));
    asset.GenerateSubColorsIfAny();
    // A copy of the references, not of the colours, so the loop below compares object identity: a
    // row rebuilt with equal values would still fail.
    const auto first = asset.colors[0]->subColors;
    // Even a changed parent does not renew the row; the sub-colours made from red stay.
    asset.colors[0]->color = {0, 255, 0, 255};
    asset.GenerateSubColorsIfAny();
    ASSERT_EQ(asset.colors[0]->subColors.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(asset.colors[0]->subColors[i], first[i]);
}

TEST(ColorCatalogue, AuthoredSubColorsAndPlainEntriesAreLeftAlone) {
    ColorsAsset asset;
    auto authored = Entry({10, 20, 30, 255}, false);
    auto kept = std::make_shared<ColorDescriptor>();
    authored->subColors.push_back(kept);
    auto plain = Entry({255, 0, 0, 255});
    // The generated flag alone is not enough: without `hasSubColors` the entry gets no row.
    plain->hasSubColors = false;
    asset.colors = {authored, plain};
    asset.GenerateSubColorsIfAny();
    ASSERT_EQ(authored->subColors.size(), 1u);
    EXPECT_EQ(authored->subColors[0], kept);
    EXPECT_TRUE(plain->subColors.empty());
    EXPECT_FALSE(authored->wasGeneratedBefore || plain->wasGeneratedBefore);
}

TEST(ColorCatalogue, StepsOutsideTheUsualRange) {
    struct Case {
        int startFrom, steps;
        size_t count;
    };
    // From 100: one tint (saturation 1) and no shade; above 100 nothing; a step of 0 ends at once.
    const Case cases[] = {{100, 11, 1}, {101, 11, 0}, {40, 0, 0}, {40, 30, 5}};
    for (const auto& c : cases) {
        auto entry = Entry({255, 0, 0, 255});
        entry->GenerateSubColors(c.startFrom, c.steps);
        EXPECT_EQ(entry->subColors.size(), c.count) << c.startFrom << ", " << c.steps;
        // The flag is set even when the row came out empty, so an empty result counts as generated
        // too.
        EXPECT_TRUE(entry->wasGeneratedBefore);
    }
}

TEST(ColorCatalogue, CircularColorAndIds) {
    ColorsAsset asset;
    for (uint8_t i = 0; i < 5; ++i) asset.colors.push_back(Entry({static_cast<uint8_t>(i * 50), 0, 0, 255}));
    // The index wraps around the five entries: 7 % 5 = 2, whose red is 2 * 50 = 100.
    EXPECT_EQ(Color32(asset.GetCircularColor(7)), (Color32{100, 0, 0, 255}));
    asset.GenerateSubColorsIfAny();
    asset.ResetIds();
    EXPECT_EQ(asset.colors[3]->id, 3);
    // Sub-colour ids stay clear of the parents' 0 to 4: 402 fits (3 + 1) * 100 + 2 for the third
    // sub-colour of entry 3.
    EXPECT_EQ(asset.colors[3]->subColors[2]->id, 402);
    const Color32 random = asset.GetRandomColor();
    // The draw is random, so the check is on what the five entries have in common: red a multiple
    // of 50 and no green.
    EXPECT_TRUE(random.r % 50 == 0 && random.g == 0) << engine::ToString(random);
    // With no entries there is nothing to wrap around, and the lookup throws instead of dividing
    // by zero.
    EXPECT_THROW(ColorsAsset().GetCircularColor(0), std::out_of_range);
}

TEST(ColorCatalogue, ShippedCataloguesLoad) {
    std::vector<std::string> paths;
    for (const auto& file : std::filesystem::directory_iterator(engine::AssetDirectory::Resolve("data/colors")))
        paths.push_back("data/colors/" + file.path().filename().string());
    // Without this, an empty directory would let the loop below pass with nothing checked.
    EXPECT_GE(paths.size(), 5u);
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        const auto asset = ColorsAsset::Load(path);
        EXPECT_GE(asset->colors.size(), 8u);
        EXPECT_LE(asset->colors.size(), 12u);
        asset->GenerateSubColorsIfAny();
        for (const auto& entry : asset->colors) {
            EXPECT_FALSE(entry->isSubColor);
            // Holds for rows written by hand as well as generated ones: an entry that announces
            // sub-colours must have some by now.
            if (entry->hasSubColors) {
                EXPECT_FALSE(entry->subColors.empty());
            }
        }
    }
    const auto basic = ColorsAsset::Load("data/colors/Basic.json");
    EXPECT_EQ(basic->colors[0]->color, (Color32{0xE5, 0x39, 0x35, 255}));
    EXPECT_THROW(ColorsAsset::Load("data/colors/Missing.json"), std::runtime_error);
}

}  // namespace
