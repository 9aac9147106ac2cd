/*
 * Exercises one drawing record against real files and the shipped catalogue: which paths it holds,
 * what it loads from them, and who owns the textures that come back. A test names a file on an
 * item or takes an item from the loaded catalogue, then runs each asynchronous load to its end
 * with AwaitReal, or AwaitErrorReal where a failure is expected. Ownership depends on the source:
 * a reloaded painting replaces the texture before it, packaged line art is released through the
 * item, and generated line art stays with the caller.
 */
#include "tessery/data/DrawingItem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/TextAsset.h"
#include "engine/storage/AssetDirectory.h"

#include "tessery/data/DrawingsDB.h"
#include "tests/support/EngineTest.h"
#include "tests/support/StepUntilReal.h"
#include "tests/support/TestTextures.h"

namespace {

using tessery::DrawingItem;
using tessery::DrawingsDB;
using tessery::testing::AwaitErrorReal;
using tessery::testing::AwaitReal;

class DrawingItemTest : public tessery::testing::EngineTest {};

TEST_F(DrawingItemTest, NewItemIsAnUnpaintedShippedDrawing) {
    DrawingItem item;
    EXPECT_EQ(item.tolerance, 80);
    EXPECT_EQ(item.expandSize, 1);
    EXPECT_FALSE(item.IsUserModified());
    EXPECT_FALSE(item.IsDownloaded());
    EXPECT_EQ(item.LastModifiedTime(), engine::LocalTime::min());
    // Only the name is stored and no file is written, so IsUserModified follows the stored name
    // and not the disk.
    item.SetModifiedArtworkFullFileName((dataDir() / "x.png").string());
    EXPECT_TRUE(item.IsUserModified());
    // The painting file does not exist: still the smallest time, not an error.
    EXPECT_EQ(item.LastModifiedTime(), engine::LocalTime::min());
    // Clearing with nullopt reads back as an empty string, so callers compare with "" and handle
    // no optional.
    item.SetModifiedArtworkFullFileName(std::nullopt);
    EXPECT_FALSE(item.IsUserModified());
    EXPECT_EQ(item.ModifiedArtworkFullFileName(), "");
}

TEST_F(DrawingItemTest, ResetIdsNumbersTheListAndForgetsUserFiles) {
    DrawingsDB db;
    for (int i = 0; i < 3; ++i) {
        auto item = std::make_shared<DrawingItem>();
        // Ids start at 40, 41 and 42, so the renumbering to 0, 1 and 2 shows on every item.
        item->id = 40 + i;
        item->SetModifiedArtworkFullFileName("a.png");
        item->SetArtworkThumbnailFullFileName("a-Thumbnail.png");
        db.artworks.push_back(item);
    }
    db.ResetIds();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(db.artworks[i]->id, i);
        EXPECT_EQ(db.artworks[i]->ModifiedArtworkFullFileName(), "");
        EXPECT_EQ(db.artworks[i]->ArtworkThumbnailFullFileName(), "");
    }
}

TEST_F(DrawingItemTest, ShippedCatalogueNamesItsCategoriesAndPictures) {
    const auto db = DrawingsDB::Load();
    ASSERT_FALSE(db->categoryNames.empty());
    for (size_t i = 0; i < db->artworks.size(); ++i) {
        const auto& item = *db->artworks[i];
        SCOPED_TRACE(item.artworkName);
        EXPECT_EQ(item.id, static_cast<int>(i));
        // The category has to appear in the name with the same case: a category "Cats" would cover
        // "Cats-3" but not "cats-3".
        EXPECT_TRUE(std::any_of(db->categoryNames.begin(), db->categoryNames.end(),
                                [&](const std::string& c) { return item.artworkName.find(c) != std::string::npos; }));
        // Both references are resolved to files on disk, so a catalogue entry without its picture
        // fails here under the drawing's name.
        EXPECT_TRUE(engine::File::Exists(engine::AssetDirectory::Resolve(item.builtInArtwork.AssetPath())));
        EXPECT_TRUE(engine::File::Exists(engine::AssetDirectory::Resolve(item.builtInArtworkThumbnail.AssetPath())));
        EXPECT_FALSE(item.IsUserModified() || item.IsDownloaded());
    }
    // A catalogue that is not there throws instead of giving an empty one.
    EXPECT_THROW(DrawingsDB::Load("data/Missing.json"), std::runtime_error);
}

TEST_F(DrawingItemTest, PaintingReloadDestroysTheTextureLoadedBefore) {
    const auto file = (dataDir() / "Cats-3.png").string();
    auto painted = tessery::testing::NoiseTexture(8, 8, 1);
    engine::File::WriteAllBytes(file, painted->EncodeToPNG());
    DrawingItem item;
    item.SetModifiedArtworkFullFileName(file);

    auto first = AwaitReal(item.GetUserModifiedArtworkAsync());
    ASSERT_TRUE(engine::IsAlive(first));
    EXPECT_EQ(first->GetPixels32(), painted->GetPixels32());
    // Each load decodes the file anew and destroys the texture handed out before. The reference in
    // first still exists but its texture is dead, so callers must not keep a painting across a
    // reload.
    auto second = AwaitReal(item.GetUserModifiedArtworkAsync());
    EXPECT_FALSE(engine::IsAlive(first));
    ASSERT_TRUE(engine::IsAlive(second));
    // Destroyed by its user in between: nothing else to destroy, the load goes on.
    engine::Destroy(second);
    auto third = AwaitReal(item.GetUserModifiedArtworkAsync());
    EXPECT_TRUE(engine::IsAlive(third));
    // The item tracks the newest texture, which is the one the next load would destroy.
    EXPECT_EQ(engine::Lock(item.loadedArtworkTexture), third);

    // Without a name the load finishes with null. That is a normal answer and not an error.
    item.SetModifiedArtworkFullFileName(std::nullopt);
    EXPECT_EQ(AwaitReal(item.GetUserModifiedArtworkAsync()), nullptr);
}

TEST_F(DrawingItemTest, ShippedLineArtComesFromThePackageAndIsReleased) {
    const auto db = DrawingsDB::Load();
    ASSERT_FALSE(db->artworks.empty());
    auto& item = *db->artworks.front();
    auto lineArt = AwaitReal(item.GetOriginalArtworkAsync());
    ASSERT_TRUE(engine::IsAlive(lineArt));
    // Records that the picture came from the package, the case in which ReleaseArtWork returns
    // true and destroys it.
    EXPECT_TRUE(item.isLoadedFromAsset);
    EXPECT_EQ(lineArt->width(), lineArt->height());
    // A finished load is reused.
    EXPECT_EQ(AwaitReal(item.GetOriginalArtworkAsync()), lineArt);
    auto thumbnail = AwaitReal(item.GetArtworkThumbnailAsync());
    ASSERT_TRUE(engine::IsAlive(thumbnail));
    EXPECT_EQ(thumbnail->width(), 256);
    // The thumbnail has a package reference of its own, so releasing the line art leaves it alive.
    EXPECT_TRUE(item.ReleaseArtWork());
    EXPECT_FALSE(engine::IsAlive(lineArt));
    EXPECT_TRUE(engine::IsAlive(thumbnail));
}

TEST_F(DrawingItemTest, TakenLineArtOutlivesItsPackageReference) {
    const auto db = DrawingsDB::Load();
    ASSERT_FALSE(db->artworks.empty());
    auto& item = *db->artworks.front();
    auto lineArt = AwaitReal(item.GetOriginalArtworkAsync());
    ASSERT_TRUE(engine::IsAlive(lineArt));
    // Taking hands the texture to the caller: the reference goes back to not done and no longer
    // destroys it.
    item.TakeArtWork();
    EXPECT_FALSE(item.builtInArtwork.IsDone());
    EXPECT_TRUE(engine::IsAlive(lineArt));
    // Released after it was taken, the reference destroys nothing.
    EXPECT_TRUE(item.ReleaseArtWork());
    EXPECT_TRUE(engine::IsAlive(lineArt));
    // The next load is a picture of its own.
    auto again = AwaitReal(item.GetOriginalArtworkAsync());
    EXPECT_NE(again, lineArt);
    // Equal pixels in a different object show that the package was read again and the taken
    // texture was not handed out twice.
    EXPECT_EQ(again->GetPixels32(), lineArt->GetPixels32());
    // After TakeArtWork the caller has to destroy the texture.
    engine::Destroy(lineArt);
}

TEST_F(DrawingItemTest, PackageReferenceToSomethingElseOrNothing) {
    DrawingItem item;
    // The catalogue itself is a text asset. The load succeeds, yet there is no texture to give, so
    // the result is null while the reference holds the text until it is released.
    item.builtInArtwork = engine::AssetReference(DrawingsDB::kAssetPath);
    EXPECT_EQ(AwaitReal(item.GetOriginalArtworkAsync()), nullptr);
    EXPECT_TRUE(std::dynamic_pointer_cast<engine::TextAsset>(item.builtInArtwork.Asset()));
    EXPECT_TRUE(item.ReleaseArtWork());
    EXPECT_FALSE(item.builtInArtwork.IsDone());

    // A missing asset is different: the load fails with an error naming it, and the reference does
    // not count as done.
    item.builtInArtwork = engine::AssetReference("drawings/Missing-1.png");
    EXPECT_THAT(AwaitErrorReal(item.GetOriginalArtworkAsync()), ::testing::HasSubstr("Missing-1.png"));
    EXPECT_FALSE(item.builtInArtwork.IsDone());
}

TEST_F(DrawingItemTest, GeneratedLineArtBelongsToTheCaller) {
    const auto file = (dataDir() / "dog_4-Original.png").string();
    DrawingItem item;
    item.SetOriginalDownloadedArtworkFullFileName(file);
    // The name is set but the file is not written yet, which gives null and no error.
    EXPECT_EQ(AwaitReal(item.GetOriginalArtworkAsync()), nullptr);
    engine::File::WriteAllBytes(file, tessery::testing::NoiseTexture(4, 4, 2)->EncodeToPNG());
    auto lineArt = AwaitReal(item.GetOriginalArtworkAsync());
    ASSERT_TRUE(engine::IsAlive(lineArt));
    EXPECT_FALSE(item.isLoadedFromAsset);
    // False means that nothing was released: line art from a user file is the caller's to destroy.
    EXPECT_FALSE(item.ReleaseArtWork());
    EXPECT_TRUE(engine::IsAlive(lineArt));
}

TEST_F(DrawingItemTest, TheLineArtsSizeComesFromItsFileWithoutDecoding) {
    DrawingItem generated;
    const auto file = (dataDir() / "cat_2-Original.png").string();
    generated.SetOriginalDownloadedArtworkFullFileName(file);
    EXPECT_FALSE(generated.LineArtSize()) << "no file yet";
    engine::File::WriteAllBytes(file, tessery::testing::NoiseTexture(6, 4, 2)->EncodeToPNG());
    ASSERT_TRUE(generated.LineArtSize());
    EXPECT_EQ(generated.LineArtSize()->x, 6);
    EXPECT_EQ(generated.LineArtSize()->y, 4);
    engine::File::WriteAllBytes(file, std::vector<uint8_t>{'n', 'o', 't'});
    EXPECT_FALSE(generated.LineArtSize()) << "not a picture";

    const auto db = DrawingsDB::Load();
    ASSERT_FALSE(db->artworks.empty());
    auto& shipped = *db->artworks.front();
    // Asked before any load of this item, so the size cannot come from a decoded texture.
    const auto size = shipped.LineArtSize();
    ASSERT_TRUE(size);
    auto lineArt = AwaitReal(shipped.GetOriginalArtworkAsync());
    EXPECT_EQ(size->x, lineArt->width());
    EXPECT_EQ(size->y, lineArt->height());
    EXPECT_FALSE(DrawingItem().LineArtSize()) << "no line art named";
}

TEST_F(DrawingItemTest, AFileThatIsNoPictureFailsTheLoadAndStaysOnDisk) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    auto png = tessery::testing::NoiseTexture(16, 16, 3)->EncodeToPNG();
    // The first half still begins with a valid PNG signature, so looking at the start of the file
    // alone would not catch it.
    const std::vector<uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    const Case cases[] = {
        {"Cats-3.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}},
        {"Cats-4.png", truncated},
        {"Cats-5.png", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = (dataDir() / c.name).string();
        engine::File::WriteAllBytes(file, c.bytes);
        DrawingItem item;
        item.SetModifiedArtworkFullFileName(file);
        EXPECT_THAT(AwaitErrorReal(item.GetUserModifiedArtworkAsync()), ::testing::HasSubstr(file));
        // A failed load must leave the file byte for byte as it was, even when it is empty.
        EXPECT_EQ(engine::File::ReadAllBytes(file), c.bytes);
    }
}

}  // namespace
