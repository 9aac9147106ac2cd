// `tessery fill` run as a user runs it: a save that fails is reported with its reason and a
// non-zero exit, never as saved.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/graphics/Texture2D.h"
#include "engine/storage/File.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EngineTest.h"

namespace tessery::testing {
namespace {

namespace fs = std::filesystem;

class FillCommandTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto paper = engine::Texture2D::Create(32, 32);
        paper->SetPixels32(std::vector<engine::Color32>(32 * 32, engine::Color32(255, 255, 255, 255)));
        engine::File::WriteAllBytes(art(), paper->EncodeToPNG());
        engine::Destroy(paper);
        fs::create_directories(data());
    }
    fs::path art() const { return dataDir() / "page.png"; }
    fs::path data() const { return dataDir() / "data"; }
    // Runs `tessery fill` for the drawing `name`; the exit code and what it wrote to stderr.
    std::pair<std::optional<int>, std::string> Fill(const std::string& name) {
        const auto errors = dataDir() / "stderr.txt";
        ChildProcess app("/bin/sh", {"-c", "exec \"$0\" \"$@\" 2>\"" + errors.string() + "\" >/dev/null", TESSERY_APP,
                                     "fill", "--art", art().string(), "--name", name, "--data-dir", data().string(),
                                     "--steps", "tap 16 16 #E64A19"});
        const auto status = app.Wait(std::chrono::seconds(60));
        std::ifstream in(errors);
        std::stringstream text;
        text << in.rdbuf();
        return {status, text.str()};
    }
};

TEST_F(FillCommandTest, ASaveThatFailsSaysWhyAndExitsNonZero) {
    fs::create_directories(data() / "page.png");  // a folder where the colours should go
    const auto [status, errors] = Fill("page");
    EXPECT_EQ(status, 1);
    EXPECT_THAT(errors, ::testing::HasSubstr("couldn't save your colours: a folder is in the way of the file"));

    fs::remove(data() / "page.png");
    const auto [again, none] = Fill("page");
    EXPECT_EQ(again, 0) << none;
    EXPECT_TRUE(engine::File::Exists(data() / "page.png"));
}

// A typed name is cleaned like a file's: a second run finds the first run's drawing.
TEST_F(FillCommandTest, ATypedNameIsCleanedAndFoundAgain) {
    for (int run = 0; run < 2; ++run) {
        const auto [status, errors] = Fill(".my page-Original");
        ASSERT_EQ(status, 0) << errors;
    }
    EXPECT_TRUE(engine::File::Exists(data() / "_my_page-Original_-Original.png"));
    EXPECT_TRUE(engine::File::Exists(data() / "_my_page-Original_.png"));
}

}  // namespace
}  // namespace tessery::testing
