// The brush catalogue as shipped and as authored: every kind of brush with its icon, draw shader
// and stamp, and the files a catalogue cannot do without.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/graphics/Shader.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture2D.h"
#include "engine/storage/AssetDirectory.h"
#include "tessery/brushes/BrushFactory.h"
#include "tessery/brushes/FloodFillBrush.h"
#include "tessery/brushes/ShaderBasedBrush.h"
#include "tessery/data/BrushesAsset.h"
#include "tessery/data/BuketBrushAsset.h"

namespace tessery {
namespace {

namespace fs = std::filesystem;

// A descriptor holds a template object rather than the brush itself, so the behaviour has to be
// looked up on it. The result is null if the template has no brush component.
engine::Ref<BrushBase> BrushOf(const BrushDescriptor& d) { return d.brushTemplate->GetComponent<BrushBase>(); }

TEST(ShippedBrushesTest, TheCatalogueOffersTheBucketAndTheFreeHandBrush) {
    auto catalogue =
        BrushesAsset::Load(engine::AssetDirectory::Resolve("brushes/brushes.json"), BrushFactory::BrushKinds());
    const auto& brushes = catalogue->GetAllBrushes();
    // Returns a copy of the descriptor, and throws with the brush's name if it is absent, so the
    // test ends with a clear message instead of dereferencing end().
    auto named = [&](const std::string& name) {
        auto it = std::find_if(brushes.begin(), brushes.end(),
                               [&](const BrushDescriptor& d) { return d.brushTemplate->name == name; });
        if (it == brushes.end()) throw std::runtime_error("no brush " + name);
        return *it;
    };
    const auto bucket = named("Bucket");
    EXPECT_TRUE(bucket.isDefault);
    EXPECT_TRUE(std::dynamic_pointer_cast<FloodFillBrush>(BrushOf(bucket)));
    // The bucket needs its own kind of parameters as well as its own kind of brush, so both types
    // are checked.
    EXPECT_TRUE(std::dynamic_pointer_cast<BuketBrushAsset>(BrushOf(bucket)->brushAsset));

    const auto brush = named("Brush");
    EXPECT_FALSE(brush.isDefault);
    ASSERT_TRUE(std::dynamic_pointer_cast<ShaderBasedBrush>(BrushOf(brush)));
    const auto& asset = *BrushOf(brush)->brushAsset;
    // The assertion stops the test here if the shader is missing, since the next line dereferences
    // it. The same holds for the stamp and the icon below.
    ASSERT_TRUE(asset.drawShader);
    EXPECT_TRUE(asset.drawShader->DeclaresUniform("_CurrentPoint"));
    ASSERT_TRUE(asset.brushTexture);
    EXPECT_GT(asset.brushTexture->width(), 0);
    ASSERT_TRUE(brush.brushIcon);
    EXPECT_TRUE(brush.brushIcon->texture());
    EXPECT_FALSE(asset.GetAllColors().empty()) << "the brush has its own colours";
    EXPECT_TRUE(asset.hasSound && asset.brushSound) << "and its own sound";
    engine::Destroy(catalogue);
}

// Writes small catalogues into a temporary folder and loads them through the same loader and brush
// kinds as the shipped one. LoadOne puts the parameters and the catalogue on disk, and TearDown
// removes the whole folder.
class AuthoredCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the path, so the tests of this fixture do not share a folder.
        root = fs::temp_directory_path() /
               ("tessery-brushes-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root / "brushes");
        // The picture sits beside the brushes folder, not in it. The catalogue in brushes/ refers
        // to "icon.png" and "brushes/b.json", so its paths are resolved from the folder above its
        // own.
        fs::copy_file(engine::AssetDirectory::Resolve("brushes/icons/Brush.png"), root / "icon.png");
    }
    void TearDown() override { fs::remove_all(root); }
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // anything loads it. The folder must already exist.
    void Write(const fs::path& relative, const std::string& text) { std::ofstream(root / relative) << text; }
    // A catalogue of one brush of `kind` whose entry and parameters add `entry` and `asset`.
    engine::Ref<BrushesAsset> LoadOne(const std::string& kind, const std::string& entry, const std::string& asset) {
        // `asset` is the whole body of the object, so it must not begin with a comma. When it is
        // empty the file holds {}, a brush with no parameters of its own.
        Write("brushes/b.json", "{" + asset + "}");
        // `entry` is appended after the asset path, so unless it is empty it must begin with a
        // comma, as in , "brushIcon": "icon.png".
        Write("brushes/catalogue.json", R"({"brushesDescriptors": [{"name": "B", "kind": ")" + kind +
                                            R"(", "asset": "brushes/b.json")" + entry + "}]}");
        return BrushesAsset::Load(root / "brushes/catalogue.json", BrushFactory::BrushKinds());
    }
    fs::path root;
};

TEST_F(AuthoredCatalogueTest, EveryKindTakesAnIconAShaderAndAStamp) {
    for (const std::string kind : {"FloodFillBrush", "ShaderBasedBrush"}) {
        // The bucket names its kind of parameters; the other brush leaves it out and gets the
        // default. The trailing comma is needed because drawShader follows in the same object.
        const std::string bucket = kind == "FloodFillBrush" ? R"("kind": "BuketBrushAsset", )" : "";
        auto catalogue = LoadOne(kind, R"(, "brushIcon": "icon.png")",
                                 bucket + R"("drawShader": "ShaderBrush", "brushTexture": "icon.png")");
        const auto& d = catalogue->GetAllBrushes().at(0);
        ASSERT_TRUE(d.brushIcon) << kind;
        // 96 is the width of the copied icon, so this proves the picture was decoded and not
        // merely referenced. Replacing Brush.png with another size means changing this number.
        EXPECT_EQ(d.brushIcon->texture()->width(), 96) << kind;
        EXPECT_TRUE(BrushOf(d)->brushAsset->drawShader) << kind;
        EXPECT_TRUE(BrushOf(d)->brushAsset->brushTexture) << kind;
        engine::Destroy(catalogue);
    }
}

TEST_F(AuthoredCatalogueTest, AMissingShaderOrPictureNamesTheFile) {
    // `file` is the JSON file that holds the bad reference, not the missing one. A shader or stamp
    // is named in the brush's parameters and an icon in the catalogue, so the message must point
    // at the file to be edited.
    struct Case {
        const char *what, *entry, *asset, *file;
    };
    const Case cases[] = {
        {"shader", "", R"("drawShader": "NoSuchShader")", "b.json"},
        {"stamp", "", R"("brushTexture": "missing.png")", "b.json"},
        {"icon", R"(, "brushIcon": "missing.png")", "", "catalogue.json"},
    };
    for (const auto& c : cases) {
        try {
            LoadOne("ShaderBasedBrush", c.entry, c.asset);
            // Reached only if loading did not throw. It records a failure and lets the loop go on,
            // so the remaining cases are still tried.
            ADD_FAILURE() << c.what << " loaded";
        } catch (const std::runtime_error& e) {
            // Just std::runtime_error is caught. An exception of another kind leaves the test body
            // and fails the test.
            EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

}  // namespace
}  // namespace tessery
