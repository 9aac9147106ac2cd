/*
 * Runs the drawing store against a real directory: naming, saving, deleting, and the rebuild that
 * matches files to drawings at each start. For a drawing N, N.png is the painting, N-Original.png
 * the generated line art and N-Thumbnail.png the thumbnail; a line art file whose name is not in
 * the catalogue adds a drawing. Tests put files in place, call Start(), then check both the
 * records and the directory. Calling Start() again stands for a restart, where only files and
 * stored preferences carry over, so it shows whether a save really reached the disk.
 */
#include "tessery/controllers/DatabaseController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "tessery/other/UtilitiesFiles.h"
#include "tessery/other/UtilitiesTexture.h"
#include "tests/support/EngineTest.h"
#include "tests/support/StepUntilReal.h"
#include "tests/support/TestTextures.h"

namespace {

using tessery::DatabaseController;
using tessery::DrawingItem;
using tessery::DrawingsDB;
using tessery::testing::AwaitReal;
using tessery::testing::NoiseTexture;

// A store over a small shipped catalogue (Cats-1, Cats-3, Dogs-1) and the test's data directory.
// Start() builds a fresh one, as the app does at every start.
class DrawingStoreTest : public tessery::testing::EngineTest {
protected:
    // Preferences are reached through static calls and outlive the store object, so they are
    // closed here before the base fixture cleans up.
    void TearDown() override {
        engine::PlayerPrefs::Close();
        EngineTest::TearDown();
    }

    // Each call replaces services_ and store_. Use the newest returned reference afterwards and
    // fetch items again through Item(), because the earlier records belong to the earlier start.
    DatabaseController& Start() {
        services_ = engine::GameObject::Create("Services");
        auto prefs = services_->AddComponent<tessery::PlayerPrefsController>();
        store_ = services_->AddComponent<DatabaseController>();
        store_->playerPrefsController = prefs;
        store_->databaseFile = std::make_shared<DrawingsDB>();
        for (const char* name : {"Cats-1", "Cats-3", "Dogs-1"}) {
            auto item = std::make_shared<DrawingItem>();
            item->artworkName = name;
            store_->databaseFile->artworks.push_back(item);
        }
        // Preferences and catalogue have to be in place first: Initialize compares the directory
        // with the catalogue's names, and by the time it returns the records are matched and
        // outdated thumbnails made again.
        store_->Initialize();
        return *store_;
    }
    // Returns a reference to the slot in the artworks list, so it must not be kept across a call
    // that adds a drawing.
    const engine::Ref<DrawingItem>& Item(const std::string& name) {
        const auto& all = store_->databaseFile->artworks;
        const auto it = std::find_if(all.begin(), all.end(), [&](const auto& i) { return i->artworkName == name; });
        EXPECT_NE(it, all.end()) << name;
        return *it;
    }
    std::string Path(const std::string& file) const { return (dataDir() / file).string(); }
    // Three bytes that are no picture. They are enough where only file names matter, but a test
    // that decodes pixels has to write a real PNG.
    void Touch(const std::string& file) { engine::File::WriteAllBytes(Path(file), std::vector<uint8_t>{1, 2, 3}); }
    static std::vector<std::string> Names(const std::vector<engine::Ref<DrawingItem>>& items) {
        std::vector<std::string> names;
        for (const auto& i : items) names.push_back(i->artworkName);
        return names;
    }
    // Sorted because a directory lists its entries in no fixed order. Entries with another
    // extension, such as the text and temporary files, are left out.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dataDir()))
            if (e.path().extension() == ".png") names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A failed load is reported with the file's name and gives an empty list, so the comparison in
    // the caller fails as well instead of crashing.
    std::vector<engine::Color32> PixelsOf(const std::string& file) {
        auto texture = AwaitReal(tessery::UtilitiesFiles::LoadTextureAsync(file));
        EXPECT_TRUE(texture) << file;
        return texture ? texture->GetPixels32() : std::vector<engine::Color32>{};
    }

    engine::Ref<engine::GameObject> services_;
    engine::Ref<DatabaseController> store_;
};

TEST_F(DrawingStoreTest, EmptyDirectoryLeavesTheCatalogueAsShipped) {
    auto& store = Start();
    EXPECT_EQ(Names(store.databaseFile->artworks), (std::vector<std::string>{"Cats-1", "Cats-3", "Dogs-1"}));
    // "My Creations" is not matched against names like other categories: it gathers painted and
    // generated drawings, so it starts out empty.
    EXPECT_TRUE(store.IsEmpty("My Creations"));
    EXPECT_FALSE(store.IsThereIsUserModifiedDrawings());
}

TEST_F(DrawingStoreTest, RebuildMatchesTheFilesOnDisk) {
    // Files are written in this order, so each painting comes before its thumbnail and the
    // thumbnail is not the older of the two.
    for (const char* file : {"Cats-3.png", "Cats-3-Thumbnail.png",         // shipped, painted
                             "Dogs-1-Thumbnail.png",                       // a thumbnail alone changes nothing
                             "dog_4-Original.png", "dog_4-Thumbnail.png",  // generated
                             "cat_7-Original.png", "cat_7.png", "cat_7-Thumbnail.png",  // generated, painted
                             "stray.png", "stray-Thumbnail.png", "Cats-1.txt", ".Cats-1.png.tmp-abc123",
                             "-Original.png", "..-Original.png"})
        Touch(file);
    auto& store = Start();

    const auto& cats3 = Item("Cats-3");
    EXPECT_TRUE(cats3->IsUserModified());
    EXPECT_EQ(cats3->ModifiedArtworkFullFileName(), Path("Cats-3.png"));
    EXPECT_EQ(cats3->ArtworkThumbnailFullFileName(), Path("Cats-3-Thumbnail.png"));
    for (const char* untouched : {"Cats-1", "Dogs-1"}) {
        EXPECT_FALSE(Item(untouched)->IsUserModified()) << untouched;
        EXPECT_EQ(Item(untouched)->ArtworkThumbnailFullFileName(), "") << untouched;
    }

    // The generated drawings follow the shipped ones, in the order the directory lists them.
    const auto all = Names(store.databaseFile->artworks);
    // Five is the three shipped drawings plus dog_4 and cat_7. Cutting the suffix from
    // "-Original.png" leaves an empty name and from "..-Original.png" the name "..", so neither
    // becomes a drawing, and "stray" has no line art to make it one.
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + 3),
              (std::vector<std::string>{"Cats-1", "Cats-3", "Dogs-1"}));
    EXPECT_TRUE(std::is_permutation(all.begin() + 3, all.end(), std::vector<std::string>{"dog_4", "cat_7"}.begin()));

    const auto& dog = Item("dog_4");
    EXPECT_TRUE(dog->IsDownloaded());
    EXPECT_FALSE(dog->IsUserModified());
    EXPECT_EQ(dog->DownloadedOriginalArtworkFullFileName(), Path("dog_4-Original.png"));
    EXPECT_EQ(dog->ArtworkThumbnailFullFileName(), Path("dog_4-Thumbnail.png"));
    // The id is 0 although three shipped drawings stand before it, so an id is no position in the
    // list here. Look generated drawings up by name.
    EXPECT_EQ(dog->id, 0);
    const auto& cat = Item("cat_7");
    EXPECT_TRUE(cat->IsUserModified());
    EXPECT_EQ(cat->ModifiedArtworkFullFileName(), Path("cat_7.png"));

    // My Creations: painted or generated, in catalogue order; "stray" is nobody's painting.
    const auto mine = Names(store.GetDrawingItems("My Creations"));
    // Only the first place is fixed, since the order of dog_4 and cat_7 depends on the directory
    // listing.
    EXPECT_EQ(mine.front(), "Cats-3");
    EXPECT_EQ(mine.size(), 3u);
    EXPECT_TRUE(store.IsThereIsUserModifiedDrawings());
    // The leftover temporary file of an interrupted write is gone; every picture is still there.
    EXPECT_FALSE(std::filesystem::exists(dataDir() / ".Cats-1.png.tmp-abc123"));
    // Of the fourteen files touched, all but Cats-1.txt and the temporary file end in .png. The
    // stray and badly named ones are ignored but not deleted.
    EXPECT_EQ(Files().size(), 12u);
}

TEST_F(DrawingStoreTest, APaintingNextToAGeneratedLineArtMakesItPainted) {
    Touch("dog_4-Original.png");
    Touch("dog_4-Thumbnail.png");
    Start();
    EXPECT_FALSE(Item("dog_4")->IsUserModified());
    // Written after the thumbnail and not decodable, so the next start has to record the painting
    // even though no new thumbnail can be made from it.
    Touch("dog_4.png");
    Start();
    EXPECT_TRUE(Item("dog_4")->IsUserModified());
    EXPECT_EQ(Item("dog_4")->ModifiedArtworkFullFileName(), Path("dog_4.png"));
}

// Names that hold a suffix somewhere other than at the end, or start with '.', are drawings of
// their own: each is found again with its painting, and no other drawing appears.
TEST_F(DrawingStoreTest, SuffixesCountOnlyAtTheEndOfAName) {
    // Only the last suffix is cut: "my-Original-v2-Original.png" is the line art of
    // "my-Original-v2", and "my-Original-v2.png" is its painting. ".hidden" begins with a dot like
    // a leftover temporary file, yet it has to be kept as a drawing.
    const std::vector<std::string> names = {"my-Original-v2", "a-Thumbnail-b", "x-Original-Thumbnail-y", ".hidden"};
    for (const auto& name : names)
        for (const char* suffix : {"-Original", "", "-Thumbnail"}) Touch(name + suffix + ".png");
    auto& store = Start();
    // Three files per name must add one drawing per name, so 3 + 4 = 7. A suffix cut in the wrong
    // place would show up here as an extra drawing.
    EXPECT_EQ(store.databaseFile->artworks.size(), 3 + names.size());
    for (const auto& name : names) {
        const auto& item = Item(name);
        EXPECT_TRUE(item->IsDownloaded()) << name;
        EXPECT_EQ(item->ModifiedArtworkFullFileName(), Path(name + ".png")) << name;
        EXPECT_EQ(item->DownloadedOriginalArtworkFullFileName(), Path(name + "-Original.png")) << name;
        EXPECT_EQ(item->ArtworkThumbnailFullFileName(), Path(name + "-Thumbnail.png")) << name;
    }
    // A painting of a shipped drawing whose name only contains a suffix is no generated drawing.
    EXPECT_FALSE(store.IsBuiltIn(Path("Cats-3-Original-x.png")));
    // At the end of the name the suffix is cut first, so this path is checked as "Cats-3", which
    // is shipped.
    EXPECT_TRUE(store.IsBuiltIn(Path("Cats-3-Original.png")));
}

TEST_F(DrawingStoreTest, GeneratedNamesAreCleanedLikeEveryNewName) {
    auto& store = Start();
    // The leading dot and the space each become an underscore. A name with a leading dot would
    // otherwise look like a temporary file.
    EXPECT_EQ(store.GetUniqueArtworkName(".secret page"), "_secret_page_1");
    // The slash, two dots and slash between a and b turn into four underscores, so the name can no
    // longer lead to another folder. The number is shared by all names and moves on to 2.
    EXPECT_EQ(store.GetUniqueArtworkName("a/../b"), "a____b_2");
    // The suffix may stay because the number follows it: "dog-Original_3" no longer ends in
    // "-Original".
    EXPECT_EQ(store.GetUniqueArtworkName("dog-Original"), "dog-Original_3");
}

// A kill between the painting's rename and the thumbnail's leaves an old thumbnail beside a new
// painting: the next start makes it again from the painting under the line art.
TEST_F(DrawingStoreTest, AThumbnailOlderThanItsPaintingIsRebuilt) {
    // Writes real PNGs, as the rebuild has to decode the painting and the line art, which the
    // bytes from Touch() would not allow.
    const auto write = [&](const std::string& file, const engine::Ref<engine::Texture2D>& texture) {
        engine::File::WriteAllBytes(Path(file), texture->EncodeToPNG());
    };
    auto lineArt = tessery::testing::BoxArt(64, "line art");
    auto painting = NoiseTexture(64, 64, 5);
    write("dog_4-Original.png", lineArt);
    write("dog_4.png", painting);
    write("dog_4-Thumbnail.png", NoiseTexture(256, 256, 6));
    write("cat_5-Original.png", lineArt);
    write("cat_5.png", painting);
    // cat_5's thumbnail is newer than its painting: left alone.
    const auto keptThumbnail = NoiseTexture(256, 256, 7);
    write("cat_5-Thumbnail.png", keptThumbnail);
    const auto now = std::filesystem::file_time_type::clock::now();
    // The times are set by hand because files written moments apart could carry equal times. Five
    // minutes back makes dog_4's thumbnail older than its painting, and the next line makes
    // cat_5's painting older than its thumbnail.
    std::filesystem::last_write_time(Path("dog_4-Thumbnail.png"), now - std::chrono::minutes(5));
    std::filesystem::last_write_time(Path("cat_5.png"), now - std::chrono::minutes(5));

    Start();
    // Builds the expected picture by hand: it starts as the painting, and each pixel where the
    // line art's red is 0 turns opaque black, so the lines lie over the colours.
    auto expected = painting->GetPixels32();
    const auto lines = lineArt->GetPixels32();
    for (size_t i = 0; i < expected.size(); ++i)
        if (lines[i].r == 0) expected[i] = engine::Color32(0, 0, 0, 255);
    auto composite = engine::Texture2D::Create(64, 64);
    composite->SetPixels32(expected);
    // The 64 x 64 composite is enlarged to 256 x 256 by the store's own scaling helper, so this
    // checks the layering and not the scaling filter.
    EXPECT_EQ(PixelsOf(Path("dog_4-Thumbnail.png")),
              tessery::UtilitiesTexture::ScaleTo(composite, "expected", false, 256, 256)->GetPixels32());
    EXPECT_EQ(PixelsOf(Path("cat_5-Thumbnail.png")), keptThumbnail->GetPixels32());
}

TEST_F(DrawingStoreTest, CategoriesMatchNamesWithoutRegardToCase) {
    auto& store = Start();
    EXPECT_EQ(Names(store.GetDrawingItems("cats")), (std::vector<std::string>{"Cats-1", "Cats-3"}));
    EXPECT_EQ(Names(store.GetDrawingItems("CATS")), Names(store.GetDrawingItems("cats")));
    // A category that matches nothing gives an empty list and no error.
    EXPECT_TRUE(store.GetDrawingItems("Birds").empty());
    EXPECT_TRUE(store.IsEmpty("Birds"));
    EXPECT_FALSE(store.IsEmpty("Dogs"));
}

TEST_F(DrawingStoreTest, UniqueNamesCountOnFromTheStoredNumber) {
    auto& store = Start();
    EXPECT_EQ(store.GetUniqueArtworkName("cat"), "cat_1");
    // The number is read from the preferences on each call: with 3 stored, the next name ends in 4
    // whatever its base name is.
    engine::PlayerPrefs::SetInt("LastGeneratedNumber", 3);
    EXPECT_EQ(store.GetUniqueArtworkName("dog"), "dog_4");
    engine::PlayerPrefs::Close();
    // Read after a close, so the value comes from storage. If it were lost at a restart, a later
    // drawing could get a name already in use and overwrite its files.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LastGeneratedNumber"), 4);
}

TEST_F(DrawingStoreTest, FileNamesAndBuiltInTest) {
    auto& store = Start();
    const auto directory = tessery::UtilitiesFiles::GenerateUserFilesDirectoryPath();
    // The path ends in a slash, so file names can be appended directly.
    EXPECT_EQ(directory, dataDir().string() + "/");
    EXPECT_EQ(store.GenerateArtworkFullFileName("dog_4", std::nullopt), directory + "dog_4.png");
    EXPECT_EQ(store.GenerateArtworkFullFileName("dog_4", "-Original"), directory + "dog_4-Original.png");
    EXPECT_EQ(store.GenerateThumbnailFullFileName("dog_4"), directory + "dog_4-Thumbnail.png");
    EXPECT_TRUE(store.IsBuiltIn(directory + "Cats-3.png"));
    EXPECT_TRUE(store.IsBuiltIn(directory + "Cats-3-Original.png"));
    // Only the line art suffix is cut before the lookup, so a thumbnail path does not count as
    // built in. The comparison also respects case, unlike the category search, which is why
    // "cats-3.png" fails below.
    EXPECT_FALSE(store.IsBuiltIn(directory + "Cats-3-Thumbnail.png"));
    EXPECT_FALSE(store.IsBuiltIn(directory + "cats-3.png"));
    // Names that are empty, climb out of the folder, contain a separator or hold a null character
    // are refused with an exception. The last one is built with its length of 3, since the literal
    // alone would stop at the null after "a".
    for (const std::string& bad : std::vector<std::string>{"", "..", "../escape", "a/b", std::string("a\0b", 3)})
        EXPECT_THROW(store.GenerateArtworkFullFileName(bad, std::nullopt), std::invalid_argument) << bad;
    // Adds a record at the end of the list but writes nothing. "Cats-9" resembles a shipped name,
    // yet it is not built in, because the test goes by the catalogue and not by the pattern.
    auto generated = store.GenerateDrawingItem("Cats-9");
    EXPECT_EQ(store.databaseFile->artworks.back(), generated);
    EXPECT_FALSE(store.IsBuiltIn(directory + "Cats-9.png"));
    EXPECT_TRUE(Files().empty());
}

TEST_F(DrawingStoreTest, SaveReloadAndRestartAShippedDrawing) {
    auto& store = Start();
    auto painting = NoiseTexture(64, 64, 11);
    auto thumbnail = NoiseTexture(256, 256, 12);
    // Both paths are set on the item by the time the save finishes, so no restart is needed to see
    // the painting.
    AwaitReal(store.SaveModifiedDrawingAsync(Item("Cats-3"), painting, thumbnail));
    EXPECT_EQ(Item("Cats-3")->ModifiedArtworkFullFileName(), Path("Cats-3.png"));
    EXPECT_EQ(Item("Cats-3")->ArtworkThumbnailFullFileName(), Path("Cats-3-Thumbnail.png"));
    // The thumbnail sorts first because '-' comes before '.' in character order.
    EXPECT_EQ(Files(), (std::vector<std::string>{"Cats-3-Thumbnail.png", "Cats-3.png"}));
    EXPECT_GT(Item("Cats-3")->LastModifiedTime(), engine::LocalTime::min());

    // Next start: found again by name, pixels as saved, thumbnail unscaled.
    auto& again = Start();
    const auto& item = Item("Cats-3");
    ASSERT_TRUE(item->IsUserModified());
    EXPECT_EQ(AwaitReal(item->ModifiedArtwork())->GetPixels32(), painting->GetPixels32());
    EXPECT_EQ(AwaitReal(item->ArtworkThumbnail())->GetPixels32(), thumbnail->GetPixels32());

    // A shipped drawing loses both files and both names; its line art and thumbnail still come
    // from the package.
    AwaitReal(again.DeleteModifiedDrawingFilesAsync(item));
    EXPECT_TRUE(Files().empty());
    EXPECT_FALSE(item->IsUserModified());
    EXPECT_EQ(item->ArtworkThumbnailFullFileName(), "");
    Start();
    EXPECT_TRUE(store_->IsEmpty("My Creations"));
}

TEST_F(DrawingStoreTest, AGeneratedPictureWhoseNameIsAPathIsRefused) {
    auto& store = Start();
    // The texture's name becomes the drawing's name and so part of a path. It has to be refused
    // before a record is added or a file is written, which the unchanged count and the empty
    // directory show.
    const auto before = store.databaseFile->artworks.size();
    const auto error =
        tessery::testing::AwaitErrorReal(store.SaveOriginalArtworkAsync(NoiseTexture(8, 8, 1, "../../outside")));
    EXPECT_THAT(error, ::testing::HasSubstr("not a drawing name"));
    EXPECT_EQ(store.databaseFile->artworks.size(), before);
    EXPECT_TRUE(Files().empty());
}

TEST_F(DrawingStoreTest, AcceptPaintAndRestartAGeneratedDrawing) {
    auto& store = Start();
    auto lineArt = NoiseTexture(512, 512, 21, "dog_4");
    auto item = AwaitReal(store.SaveOriginalArtworkAsync(lineArt));
    // Saving does not take the texture over: it is still alive and remains the caller's.
    EXPECT_TRUE(engine::IsAlive(lineArt));
    EXPECT_EQ(store.databaseFile->artworks.back(), item);
    EXPECT_EQ(item->artworkName, "dog_4");
    EXPECT_EQ(Files(), (std::vector<std::string>{"dog_4-Original.png", "dog_4-Thumbnail.png"}));
    EXPECT_EQ(PixelsOf(Path("dog_4-Original.png")), lineArt->GetPixels32());
    const auto firstThumbnail = PixelsOf(Path("dog_4-Thumbnail.png"));
    // Without a painting the thumbnail is the line art itself, scaled from 512 to 256 pixels a
    // side.
    EXPECT_EQ(firstThumbnail, tessery::UtilitiesTexture::ScaleTo(lineArt, "expected", false, 256, 256)->GetPixels32());

    AwaitReal(store.SaveModifiedDrawingAsync(item, NoiseTexture(512, 512, 22), NoiseTexture(256, 256, 23)));
    auto& again = Start();
    const auto& found = Item("dog_4");
    ASSERT_TRUE(found->IsUserModified() && found->IsDownloaded());
    // The thumbnail passed to the save is stored as it is. The same size and seed give the same
    // noise again, so it can be rebuilt for the comparison.
    EXPECT_EQ(PixelsOf(found->ArtworkThumbnailFullFileName()), NoiseTexture(256, 256, 23)->GetPixels32());

    // Restart: the painting goes, the line art stays, the thumbnail is made from the line art again.
    AwaitReal(again.DeleteModifiedDrawingFilesAsync(found));
    EXPECT_EQ(Files(), (std::vector<std::string>{"dog_4-Original.png", "dog_4-Thumbnail.png"}));
    EXPECT_FALSE(found->IsUserModified());
    EXPECT_EQ(found->ArtworkThumbnailFullFileName(), Path("dog_4-Thumbnail.png"));
    // Must equal the thumbnail made when the drawing was accepted, so no trace of the deleted
    // painting is left in it.
    EXPECT_EQ(PixelsOf(Path("dog_4-Thumbnail.png")), firstThumbnail);
    Start();
    EXPECT_EQ(Names(store_->GetDrawingItems("My Creations")), (std::vector<std::string>{"dog_4"}));
}

// A save that cannot write fails with a reason a person can read, and the drawing's files and
// record stay as they were, so that nothing claims colours that are not on disk.
TEST_F(DrawingStoreTest, ASaveThatCannotWriteFailsWithItsReasonAndKeepsTheOldFiles) {
    struct Case {
        const char* blocked;  // a directory made where this file should be written
        const char* reason;
        // The painting is written before the thumbnail, so a blocked thumbnail fails the save
        // after the painting has reached the disk and the record. This flag is the expected state
        // of both.
        bool paintingWritten;
    };
    for (const Case& c : {Case{"Cats-1.png", "a folder is in the way of the file", false},
                          Case{"Cats-1-Thumbnail.png", "a folder is in the way of the file", true}}) {
        // Clears what the case before left behind. The next line creates the data directory again
        // together with the folder that blocks the write.
        std::filesystem::remove_all(dataDir());
        std::filesystem::create_directories(dataDir() / c.blocked);
        auto& store = Start();
        std::vector<std::string> errors;
        // The listener keeps a reference to the local errors list, so it has to be removed before
        // this round of the loop ends.
        const int listener = engine::Log::AddListener([&](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error) errors.emplace_back(line);
        });
        const auto error = tessery::testing::AwaitErrorReal(
            store.SaveModifiedDrawingAsync(Item("Cats-1"), NoiseTexture(8, 8, 1), NoiseTexture(4, 4, 2)));
        engine::Log::RemoveListener(listener);
        // The message for the user holds the bare reason without a path; the file is named only in
        // the log.
        EXPECT_EQ(error, c.reason) << c.blocked;
        // The log names the file for whoever reads the crash reports.
        ASSERT_EQ(errors.size(), 1u) << c.blocked;
        EXPECT_THAT(errors[0], ::testing::HasSubstr(c.blocked));
        EXPECT_EQ(Item("Cats-1")->IsUserModified(), c.paintingWritten) << c.blocked;
        // In the first case a folder of this name does exist, so this also relies on Exists
        // answering false for a folder.
        EXPECT_EQ(engine::File::Exists(Path("Cats-1.png")), c.paintingWritten) << c.blocked;
    }
}

TEST_F(DrawingStoreTest, ASaveUnderAFileWhereTheFolderShouldBeFails) {
    auto& store = Start();
    Touch("blocker");
    // Changed only after the store has started. The data folder would lie below a plain file, so
    // it cannot be created and the save fails before any painting is recorded.
    engine::PersistentData::SetPath(dataDir() / "blocker" / "data");
    const auto error = tessery::testing::AwaitErrorReal(
        store.SaveModifiedDrawingAsync(Item("Cats-1"), NoiseTexture(8, 8, 1), NoiseTexture(4, 4, 2)));
    EXPECT_EQ(error, "a file is in the way of the folder");
    EXPECT_FALSE(Item("Cats-1")->IsUserModified());
    // Puts the path back for whatever runs after this test's body, such as the teardown.
    engine::PersistentData::SetPath(dataDir());
}

TEST_F(DrawingStoreTest, AGeneratedDrawingWhoseLineArtCannotBeWrittenIsNotKept) {
    // A folder already holds the line art's place, so writing it fails.
    std::filesystem::create_directories(dataDir() / "dog_4-Original.png");
    auto& store = Start();
    const auto before = store.databaseFile->artworks.size();
    const auto error = tessery::testing::AwaitErrorReal(store.SaveOriginalArtworkAsync(NoiseTexture(8, 8, 1, "dog_4")));
    EXPECT_EQ(error, "a folder is in the way of the file");
    // The list must not keep a drawing whose line art is not on disk, since the next start could
    // not find it again.
    EXPECT_EQ(store.databaseFile->artworks.size(), before);
}

}  // namespace
