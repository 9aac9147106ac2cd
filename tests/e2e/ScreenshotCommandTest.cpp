// The app run headless with --screenshot writes a PNG of what its screen shows.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "engine/graphics/Texture2D.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/PlayerPrefs.h"
#include "tessery/controllers/PlayerPrefsController.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EngineTest.h"

namespace tessery::testing {
namespace {

using namespace engine;

class ScreenshotCommandTest : public EngineTest {
protected:
    // Runs the app headless with `arguments` and reads back the screenshot it writes.
    Ref<Texture2D> Shot(std::vector<std::string> arguments) {
        const auto shot = dataDir() / "shot.png";
        arguments.insert(arguments.end(),
                         {"--headless", "--screenshot", shot.string(), "--data-dir", (dataDir() / "data").string()});
        ChildProcess app(TESSERY_APP, arguments);
        EXPECT_EQ(app.Wait(std::chrono::seconds(60)), 0);
        std::ifstream in(shot, std::ios::binary);
        const std::vector<uint8_t> png{std::istreambuf_iterator<char>(in), {}};
        auto picture = Texture2D::Create(1, 1);
        EXPECT_TRUE(picture->LoadImage(png));
        return picture;
    }
};

TEST_F(ScreenshotCommandTest, WithoutACommandTheFirstLaunchShowsTheTerms) {
    auto picture = Shot({"--frames", "10"});
    ASSERT_EQ(picture->width(), 540);
    // The accent pill of the accept button near the bottom, the paper at the edge.
    int accent = 0;
    for (int y = 40; y < 160; ++y)
        for (int x = 100; x < 440; ++x) accent += picture->GetPixel32(x, y) == Color32(226, 114, 91, 255);
    EXPECT_GT(accent, 10000);
    EXPECT_EQ(picture->GetPixel32(8, 480), Color32(244, 241, 234, 255));
}

TEST_F(ScreenshotCommandTest, WithoutACommandTheAppShowsTheGalleryOnceTheTermsAreAccepted) {
    PersistentData::SetPath(dataDir() / "data");
    PlayerPrefs::SetInt(tessery::PlayerPrefsController::kAgreementKey, 1);
    PlayerPrefs::Close();
    auto picture = Shot({"--frames", "10"});
    ASSERT_EQ(picture->width(), 540);
    // The first category's tab in the accent colour, on paper.
    int accent = 0;
    for (int y = 800; y < 880; ++y)
        for (int x = 0; x < 200; ++x) accent += picture->GetPixel32(x, y) == Color32(226, 114, 91, 255);
    EXPECT_GT(accent, 1000);
    EXPECT_EQ(picture->GetPixel32(270, 20), Color32(244, 241, 234, 255)) << "paper below the cells";
}

TEST_F(ScreenshotCommandTest, HeadlessRunWritesWhatTheScreenShows) {
    auto picture = Shot({"--frames", "3", "--drawing", "Mandalas-1"});
    EXPECT_EQ(picture->width(), 540);  // the default portrait screen
    EXPECT_EQ(picture->height(), 960);
    // The painting screen shows the drawing, fitted across the screen: black lines on white paper
    // in the middle, the backdrop between it and the menu bar.
    int black = 0, paper = 0;
    for (int y = 300; y < 660; ++y)
        for (int x = 100; x < 440; ++x) {
            const Color32 c = picture->GetPixel32(x, y);
            black += c.Sum() < 60;
            paper += c == Color32(255, 255, 255, 255);
        }
    EXPECT_GT(black, 1000);
    EXPECT_GT(paper, 50000);
    EXPECT_NE(picture->GetPixel32(270, 810), Color32(255, 255, 255, 255)) << "the backdrop shows above the drawing";
}

}  // namespace
}  // namespace tessery::testing
