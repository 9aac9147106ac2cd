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
    ChildProcess app(TESSERY_APP, {"--headless", "--frames", "3", "--screenshot", shot.string(), "--data-dir",
                                   (dataDir() / "data").string()});
    ASSERT_EQ(app.Wait(std::chrono::seconds(60)), 0);

    std::ifstream in(shot, std::ios::binary);
    const std::vector<uint8_t> png{std::istreambuf_iterator<char>(in), {}};
    auto picture = Texture2D::Create(1, 1);
    ASSERT_TRUE(picture->LoadImage(png));
    EXPECT_EQ(picture->width(), 540);  // the default portrait screen
    EXPECT_EQ(picture->height(), 960);
    // The default scene's test picture: black outlines and coloured cells in the middle.
    int black = 0, coloured = 0;
    for (int y = 300; y < 660; ++y)
        for (int x = 100; x < 440; ++x) {
            const Color32 c = picture->GetPixel32(x, y);
            black += c.Sum() < 60;
            coloured += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 100;
        }
    EXPECT_GT(black, 1000);
    EXPECT_GT(coloured, 10000);
}

}  // namespace
}  // namespace tessery::testing
