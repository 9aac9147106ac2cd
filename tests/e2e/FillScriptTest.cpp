// `tessery fill` in-process, headless: a script that picks brushes, draws a free-hand stroke and
// fills across it, and steps the script cannot read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/FillCommand.h"
#include "engine/assets/TextureLoader.h"
#include "engine/graphics/Texture2D.h"
#include "tests/support/GpuTest.h"
#include "tests/support/TestTextures.h"

namespace tessery {
namespace {

namespace fs = std::filesystem;
using engine::Color32;

// Runs the fill command inside the test process and judges it by its status, its captured output
// and the files it writes. SetUp stores a box picture as a PNG, and Fill wraps a script in options
// that name this picture, a work directory and a composite file. One test follows a good script
// through to the composite's pixels; the other feeds in single steps that must be refused.
constexpr int kArtSize = 128;  // the box spans 32..96

class FillScriptTest : public testing::GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        auto art = testing::BoxArt(kArtSize, "art");
        const auto png = art->EncodeToPNG();
        engine::Destroy(art);
        artFile = dataDir() / "box.png";
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a script reads it.
        std::ofstream(artFile, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    // Calls within one test share the drawing name and work directory, so a later call can meet
    // what an earlier one left.
    int Fill(const std::string& steps) {
        app::FillOptions options;
        options.art = artFile.string();
        options.name = "box";
        options.dataDir = (dataDir() / "work").string();
        options.steps = steps;
        options.composite = composite().string();
        return app::RunFill(options);
    }
    fs::path composite() const { return dataDir() / "out.png"; }
    // The composite's pixel at column x and row y, row 0 at the top as a viewer shows it.
    Color32 Shown(const engine::Texture2D& picture, int x, int y) const {
        // GetPixel32 counts rows from the bottom: in a picture 128 high, row 40 from the top is
        // read as row 87.
        return picture.GetPixel32(x, picture.height() - 1 - y);
    }

    fs::path artFile;
};

TEST_F(FillScriptTest, AScriptPaintsAFreeHandStrokeAndFillsAcrossIt) {
    ::testing::internal::CaptureStdout();
    const int status =
        Fill("brush Brush; stroke 10 64 64 64 118 64 #1E50C8; undo; redo; brush Bucket; tap 64 40 #E62828");
    // Ends the capture before the first assertion, which could leave the test with stdout still
    // redirected.
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("brush Brush: selected\n"), std::string::npos) << out;
    // Six numbers make three x, y pairs; the line from 10 to 118 crosses the box's sides at 32 and
    // 96.
    EXPECT_NE(out.find("stroke 10 64 64 64 118 64 #1E50C8: accepted, 3 points\n"), std::string::npos) << out;
    EXPECT_NE(out.find("redo: done\n"), std::string::npos) << out;
    EXPECT_NE(out.find("tap 64 40 #E62828: accepted, filled"), std::string::npos) << out;

    std::ifstream in(composite(), std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto picture = engine::TextureLoader::Decode(bytes, composite());
    const Color32 red{0xE6, 0x28, 0x28, 255};
    // On so small a picture the brush is under two pixels wide: its colour, softened.
    for (int x : {12, 116}) {
        const Color32 c = Shown(*picture, x, 64);
        // The full colour 30, 80, 200 has blue ahead of red by 170 and of green by 120, white
        // paper by 0, so these margins accept a softened stroke but not bare paper.
        EXPECT_GT(c.b, c.r + 100) << "the stroke outside the box, at " << x;
        EXPECT_GT(c.b, c.g + 60) << "the stroke outside the box, at " << x;
    }
    EXPECT_EQ(Shown(*picture, 64, 64), red) << "the fill covers the stroke inside the box";
    // The tap was at row 40 and the stroke runs along row 64, so row 80 turns red only if the
    // stroke did not stop the fill.
    EXPECT_EQ(Shown(*picture, 64, 80), red) << "and reaches past it";
    engine::Destroy(picture);
    EXPECT_TRUE(fs::exists(dataDir() / "work" / "box.png")) << "the colours were saved";
}

TEST_F(FillScriptTest, StepsItCannotReadStopTheScriptWithAReason) {
    // Covers a missing or extra word, an odd count of coordinates, a missing colour, a number with
    // a letter in it, too many points for a tap and an unknown verb. The unknown brush is well
    // formed, so it gets a reason of its own.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"brush", "cannot read the step 'brush'"},
        {"brush Quill", "there is no brush 'Quill' in the brush catalogue"},
        {"brush Brush Bucket", "cannot read the step"},
        {"stroke 10 20 30 #FF0000", "cannot read the step"},
        {"stroke 10 20 30 40", "cannot read the step"},
        {"stroke 10 2x 30 40 #FF0000", "cannot read the step"},
        {"tap 10 20 30 40 #FF0000", "cannot read the step"},
        {"scribble 10 20 #FF0000", "cannot read the step"},
    };
    for (const auto& [step, reason] : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(Fill(step), 1) << step;
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(reason), std::string::npos) << step << ": " << err;
    }
}

}  // namespace
}  // namespace tessery
