// The app run headless with --screenshot writes a PNG of what its screen shows.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "engine/graphics/Texture2D.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EngineTest.h"

namespace tessery::testing {
namespace {

using namespace engine;

class ScreenshotCommandTest : public EngineTest {};

TEST_F(ScreenshotCommandTest, HeadlessRunWritesWhatTheScreenShows) {
    const auto shot = dataDir() / "shot.png";
    ChildProcess app(TESSERY_APP, {"--headless", "--frames", "3", "--drawing", "Mandalas-1", "--screenshot",
                                   shot.string(), "--data-dir", (dataDir() / "data").string()});
    ASSERT_EQ(app.Wait(std::chrono::seconds(60)), 0);

    std::ifstream in(shot, std::ios::binary);
    const std::vector<uint8_t> png{std::istreambuf_iterator<char>(in), {}};
    auto picture = Texture2D::Create(1, 1);
    ASSERT_TRUE(picture->LoadImage(png));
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
