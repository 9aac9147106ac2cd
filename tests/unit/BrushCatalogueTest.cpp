// The shipped brush catalogue: every brush loads with its palette icon and a colour catalogue,
// exactly one is the default, and every colour catalogue is offered by some brush.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture2D.h"
#include "engine/storage/AssetDirectory.h"
#include "tessery/brushes/BrushBase.h"
#include "tessery/brushes/BrushFactory.h"
#include "tessery/data/BrushesAsset.h"
#include "tessery/data/ColorsAsset.h"
#include "tessery/data/PaintBrushAsset.h"
#include "tests/support/EngineTest.h"

namespace {

class BrushCatalogueTest : public tessery::testing::EngineTest {};

TEST_F(BrushCatalogueTest, EveryBrushHasAnIconAndColoursAndEveryCatalogueABrush) {
    auto catalogue = tessery::BrushesAsset::Load(engine::AssetDirectory::Resolve("brushes/brushes.json"),
                                                 tessery::BrushFactory::BrushKinds());
    int defaults = 0;
    std::set<std::string> offered;
    for (const auto& descriptor : catalogue->GetAllBrushes()) {
        SCOPED_TRACE(descriptor.brushTemplate->name);
        // A bool adds 0 or 1, so this counts the brushes marked as default; the total must be
        // exactly one.
        defaults += descriptor.isDefault;
        // Stops the test on a missing icon, because the following lines dereference it and its
        // texture.
        ASSERT_TRUE(engine::IsAlive(descriptor.brushIcon));
        const auto icon = descriptor.brushIcon->texture();
        ASSERT_TRUE(engine::IsAlive(icon));
        EXPECT_EQ(icon->width(), icon->height());
        const auto brush = descriptor.brushTemplate->GetComponent<tessery::BrushBase>();
        // Checked from left to right, so each link is known to exist before the next is followed.
        ASSERT_TRUE(brush && brush->brushAsset && brush->brushAsset->colorsAsset);
        EXPECT_FALSE(brush->brushAsset->GetAllColors().empty());
        // A set, because several brushes may offer the same colour catalogue.
        offered.insert(brush->brushAsset->colorsAsset->name);
    }
    EXPECT_EQ(defaults, 1);
    // This is the reverse check: a colour file that no brush refers to fails here. The match is
    // between the file's name without its extension and the loaded asset's name, so
    // data/colors/x.json needs a catalogue named x.
    for (const auto& file : std::filesystem::directory_iterator(engine::AssetDirectory::Resolve("data/colors")))
        EXPECT_TRUE(offered.contains(file.path().stem().string()))
            << file.path().filename() << " is offered by no brush";
    engine::Destroy(catalogue);
    // The local reference outlives Destroy, so the emptied list can still be read.
    EXPECT_TRUE(catalogue->GetAllBrushes().empty());
}

}  // namespace
