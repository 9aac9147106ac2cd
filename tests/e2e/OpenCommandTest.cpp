// `tessery open` in-process, headless: a line-art file becomes a drawing of the user's own, opened
// again by the same name, with clear errors for files that are no pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/MainLoop.h"
#include "app/OpenCommand.h"
#include "app/OwnDrawing.h"
#include "tests/support/GpuTest.h"
#include "tests/support/TestTextures.h"

namespace tessery {
namespace {

namespace fs = std::filesystem;

TEST(DrawingNameForFileTest, KeepsTheStemInSafeFileNameCharacters) {
    // Each byte outside the kept characters becomes one underscore, so the two-byte é gives two. A
    // name ending in -Thumbnail or -Original gains an underscore: a drawing named owl-Thumbnail
    // would otherwise save its colours over the thumbnail of owl.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"cat.png", "cat"},
        {"/some/where/Big-Cat_2.jpeg", "Big-Cat_2"},
        {"My Flowers!.png", "My_Flowers_"},
        {"../../etc/passwd.png", "passwd"},
        {"caf\xc3\xa9.png", "caf__"},
        {".png", "_png"},
        {"owl-Thumbnail.png", "owl-Thumbnail_"},
        {"owl-Original.png", "owl-Original_"},
    };
    for (const auto& [file, name] : cases) EXPECT_EQ(app::DrawingNameForFile(file), name) << file;
}

class OpenCommandTest : public testing::GpuTest {
protected:
    // Inputs go to a subfolder, while Stored looks directly in the data directory, so an input
    // can't be mistaken for a stored result.
    fs::path WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        const fs::path file = dataDir() / "in" / name;
        fs::create_directories(file.parent_path());
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the path is returned.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file;
    }
    fs::path WriteArt(const std::string& name, bool jpeg = false) {
        auto art = testing::BoxArt(64, "art");
        // The bytes are encoded before the texture is destroyed, since nothing else here releases
        // it.
        const auto bytes = jpeg ? art->EncodeToJPG(90) : art->EncodeToPNG();
        engine::Destroy(art);
        return WriteFile(name, bytes);
    }
    int Open(const fs::path& art, const std::string& screenshot = {}) {
        // Ten headless frames let the command end by itself, and its exit status is what the tests
        // check.
        return app::RunOpen({art.string()}, {.headless = true, .frames = 10, .screenshot = screenshot});
    }
    bool Stored(const std::string& file) const { return fs::exists(dataDir() / file); }
};

TEST_F(OpenCommandTest, AFileIsStoredOnceAndOpenedAgainByItsName) {
    const auto art = WriteArt("My Box.png");
    const auto shot = (dataDir() / "shot.png").string();
    ASSERT_EQ(Open(art, shot), 0);
    EXPECT_TRUE(Stored("My_Box-Original.png"));
    EXPECT_TRUE(Stored("My_Box-Thumbnail.png"));
    EXPECT_FALSE(Stored("My_Box.png")) << "nothing was painted, so nothing was saved";
    EXPECT_TRUE(fs::exists(shot));

    // Read between the two runs: storing the file again would give it a new modification time.
    const auto storedAt = fs::last_write_time(dataDir() / "My_Box-Original.png");
    ASSERT_EQ(Open(art), 0);
    EXPECT_EQ(fs::last_write_time(dataDir() / "My_Box-Original.png"), storedAt) << "opened, not stored again";
}

TEST_F(OpenCommandTest, AJpegOpensToo) {
    // The stored copy has a .png name whatever the input's format.
    ASSERT_EQ(Open(WriteArt("cat.jpg", true)), 0);
    EXPECT_TRUE(Stored("cat-Original.png"));
}

TEST_F(OpenCommandTest, AFileThatIsNoPictureFailsAndStoresNothing) {
    // The extension promises a picture but the five bytes are plain text, so the failure has to
    // come from reading the content. The missing file below must end with the same status.
    EXPECT_EQ(Open(WriteFile("notes.png", {'h', 'e', 'l', 'l', 'o'})), 1);
    EXPECT_FALSE(Stored("notes-Original.png"));
    EXPECT_EQ(Open(dataDir() / "in" / "missing.png"), 1);
}

}  // namespace
}  // namespace tessery
