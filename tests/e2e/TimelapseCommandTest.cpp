// `tessery timelapse` replays a page painted with `tessery fill` into an animated WebP that ends on
// the finished page and keeps to the length asked for.
#include <gtest/gtest.h>
#include <webp/demux.h>

#include <chrono>
#include <fstream>

#include "engine/graphics/ImageCodec.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EngineTest.h"

namespace tessery::testing {
namespace {

// Opened in binary so no byte is translated. A file that cannot be opened gives an empty vector,
// not an exception, and the failure then shows up where the bytes are decoded.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Keeps its zeros and an empty lastFrame when the file does not decode, so a width check fails
// before the other fields are trusted.
struct Animation {
    int width = 0, height = 0, frames = 0, lengthMs = 0;
    std::vector<uint8_t> lastFrame;  // RGBA, top row first
};

Animation Decode(const std::vector<uint8_t>& file) {
    Animation animation;
    const WebPData data{file.data(), file.size()};
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_RGBA;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (!decoder) return animation;
    WebPAnimInfo info;
    WebPAnimDecoderGetInfo(decoder, &info);
    animation.width = int(info.canvas_width);
    animation.height = int(info.canvas_height);
    uint8_t* pixels = nullptr;
    int timestamp = 0;
    while (WebPAnimDecoderHasMoreFrames(decoder) && WebPAnimDecoderGetNext(decoder, &pixels, &timestamp)) {
        ++animation.frames;
        // The decoder reports the time at which a frame ends, so the value left after the last
        // frame is the length of the whole animation.
        animation.lengthMs = timestamp;
        // The pixel buffer belongs to the decoder, which reuses it for the next frame and frees it
        // on deletion, hence the copy. The cast comes first so the product is worked out in
        // size_t.
        animation.lastFrame.assign(pixels, pixels + size_t(animation.width) * animation.height * 4);
    }
    WebPAnimDecoderDelete(decoder);
    return animation;
}

class TimelapseCommandTest : public EngineTest {
protected:
    // Paints the shipped mandala as a drawing of the user's own and writes its finished picture.
    void Paint(const std::string& steps) {
        ChildProcess fill(TESSERY_APP,
                          {"fill", "--art", "assets/drawings/Mandalas-1.png", "--name", "page", "--data-dir",
                           data().string(), "--steps", steps, "--composite", (dataDir() / "finished.png").string()});
        // ASSERT_EQ needs a function returning void, so the check sits here, while Timelapse hands
        // its exit code back for the caller to judge.
        ASSERT_EQ(fill.Wait(std::chrono::seconds(120)), 0);
    }
    int Timelapse(const std::string& name, const std::vector<std::string>& extra = {}) {
        std::vector<std::string> arguments = {"timelapse",     name,    "--data-dir",
                                              data().string(), "--out", (dataDir() / "page.webp").string()};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        ChildProcess timelapse(TESSERY_APP, arguments);
        // A run that yields no exit code becomes -1, which matches neither the success (0) nor the
        // refusal (1) the tests expect.
        return timelapse.Wait(std::chrono::seconds(120)).value_or(-1);
    }
    std::filesystem::path data() const { return dataDir() / "data"; }
};

TEST_F(TimelapseCommandTest, EndsOnTheFinishedPageAndKeepsToItsLength) {
    // The five taps and the undo are the six changes counted below. The redo follows a fresh tap
    // and adds none, so six seconds need 1 + 6 + 1 = 8 frames.
    Paint(
        "tap 512 512 #E64A19; tap 300 300 #1976D2; tap 700 500 #33AA33; undo; tap 500 700 #AA33AA; "
        "redo; tap 512 200 #00CCCC");
    for (int seconds : {1, 6}) {
        SCOPED_TRACE("seconds " + std::to_string(seconds));
        ASSERT_EQ(Timelapse("page", {"--seconds", std::to_string(seconds), "--size", "1024"}), 0);
        const Animation animation = Decode(ReadBytes(dataDir() / "page.webp"));
        ASSERT_EQ(animation.width, 1024);
        EXPECT_LE(animation.lengthMs, seconds * 1000);
        EXPECT_LE(animation.frames, seconds * 24);
        // A blank page, a frame at least for each of the six changes, the finished page.
        EXPECT_GE(animation.frames, seconds == 1 ? 3 : 8);

        const engine::RgbaImage finished = engine::ImageCodec::Decode(ReadBytes(dataDir() / "finished.png"));
        ASSERT_EQ(finished.width, 1024);
        // Compares size and bytes with no tolerance, so a lossy last frame or another row order
        // would fail.
        EXPECT_TRUE(animation.lastFrame == finished.pixels) << "the last frame is not the finished page";
    }
}

TEST_F(TimelapseCommandTest, ADrawingWithoutHistoryIsRefused) {
    // Nothing is painted first, so there is no history to replay.
    EXPECT_EQ(Timelapse("Flowers-1"), 1);
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "page.webp"));
}

}  // namespace
}  // namespace tessery::testing
