// `tessery demo`: the headless tour of the real app writes its five screenshots, prints their
// paths, leaves the painted drawing saved, and refuses a data directory that is already in use.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/graphics/Texture2D.h"
#include "tests/support/AppOutput.h"
#include "tests/support/EngineTest.h"

namespace tessery::testing {
namespace {

using namespace engine;
namespace fs = std::filesystem;

constexpr const char* kShots[] = {"01-terms.png", "02-gallery.png", "03-painting.png", "04-painted.png",
                                  "05-gallery-after.png"};

class DemoCommandTest : public EngineTest {
protected:
    Ref<Texture2D> Load(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> png{std::istreambuf_iterator<char>(in), {}};
        auto picture = Texture2D::Create(1, 1);
        EXPECT_TRUE(picture->LoadImage(png)) << file;
        return picture;
    }
    // Pixels of a strong colour (neither paper, ink nor grey) in the middle of the screen.
    static int ColouredPixels(const Texture2D& shot) {
        int coloured = 0;
        for (int y = 250; y < 710; y += 2)
            for (int x = 20; x < 520; x += 2) {
                const Color32 c = shot.GetPixel32(x, y);
                coloured += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 80;
            }
        return coloured;
    }
    std::string Arguments(const fs::path& data, const fs::path& shots) {
        return "demo --data-dir '" + data.string() + "' --shots '" + shots.string() + "'";
    }
};

TEST_F(DemoCommandTest, TheTourWritesEveryStopAndPrintsItsPath) {
    const fs::path data = dataDir() / "tour", shots = dataDir() / "shots";
    const AppOutput run = AppOutput::Run(Arguments(data, shots));
    ASSERT_EQ(run.status, 0) << run.text;

    std::istringstream lines(run.text);
    std::vector<std::string> printed;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(shots.string(), 0) == 0) printed.push_back(line);
    ASSERT_EQ(printed.size(), std::size(kShots)) << run.text;
    for (size_t i = 0; i < printed.size(); ++i) {
        EXPECT_EQ(printed[i], (shots / kShots[i]).string());
        const auto shot = Load(shots / kShots[i]);
        EXPECT_EQ(shot->width(), 540);
        EXPECT_EQ(shot->height(), 960);
    }
    // Painting coloured the page; the colours went into a saved drawing and its thumbnail.
    EXPECT_GT(ColouredPixels(*Load(shots / "04-painted.png")), ColouredPixels(*Load(shots / "03-painting.png")) + 1000);
    int thumbnails = 0;
    for (const auto& entry : fs::directory_iterator(data))
        thumbnails += entry.path().filename().string().ends_with("-Thumbnail.png");
    EXPECT_EQ(thumbnails, 1);
    EXPECT_GT(ColouredPixels(*Load(shots / "05-gallery-after.png")), 0);
}

TEST_F(DemoCommandTest, ADataDirectoryInUseIsRefusedAndLeftAsItWas) {
    const fs::path data = dataDir() / "in-use", shots = dataDir() / "shots";
    fs::create_directories(data);
    std::ofstream(data / "Flowers-1.png") << "someone's colours";
    const AppOutput run = AppOutput::Run(Arguments(data, shots));
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.text.find("is not empty"), std::string::npos) << run.text;
    EXPECT_FALSE(fs::exists(shots / kShots[0]));
    std::ifstream kept(data / "Flowers-1.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "someone's colours");
}

}  // namespace
}  // namespace tessery::testing
