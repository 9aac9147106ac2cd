// The region-code overlay in the diagnostic pass: matching pixels in the filter's colour, the rest
// black, at the documented place; both images set is refused.
#include "engine/core/GameObject.h"
#include "engine/graphics/Screen.h"
#include "engine/graphics/Shader.h"
#include "engine/ui/GUI.h"
#include "tessery/other/TexturesAlphaVisualizer.h"
#include "tests/support/GpuTest.h"
#include "tests/support/ScreenshotFile.h"

namespace tessery::testing {
namespace {

using namespace engine;

class TexturesAlphaVisualizerTest : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        Screen::SetResolution(540, 960);
        visualizer = GameObject::Create("Visualizer")->AddComponent<TexturesAlphaVisualizer>();
        visualizer->alphaVisualizerShader = Shader::Find("AlphaVisualizer");
        visualizer->masksFilter = {{.name = "Filled", .maskValue = 0, .visualizedColor = {255, 0, 0, 255}}};
        // Left half coded 0 (filled), right half 204 (empty).
        coded = Texture2D::Create(64, 64);
        std::vector<Color32> pixels(64 * 64);
        for (int i = 0; i < 64 * 64; ++i) pixels[size_t(i)] = {10, 10, 10, uint8_t(i % 64 < 32 ? 0 : 204)};
        coded->SetPixels32(pixels);
        coded->Apply();
    }
    Ref<TexturesAlphaVisualizer> visualizer;
    Ref<Texture2D> coded;
};

TEST_F(TexturesAlphaVisualizerTest, ShowsTheMatchingPixelsBelowTheLabel) {
    visualizer->textureToVisualize = coded;
    auto shot = CaptureScreenshotFile("alpha-visualizer");
    // The 256 x 256 picture spans y 128..384 from the top; the screen's rows count from the bottom.
    const Color left = shot->GetPixel(64, 960 - 256), right = shot->GetPixel(192, 960 - 256);
    EXPECT_GT(left.r, 0.9f);
    EXPECT_LT(left.g, 0.1f);
    EXPECT_LT(right.r + right.g + right.b, 0.1f);
    // Some label ink in the label's row.
    bool inked = false;
    for (int x = 16; x < 200 && !inked; ++x) inked = shot->GetPixel(x, 960 - 90).r > 0.5f;
    EXPECT_TRUE(inked);
}

TEST_F(TexturesAlphaVisualizerTest, RefusesBothImages) {
    visualizer->textureToVisualize = coded;
    visualizer->renderTextureToVisualize = RenderTexture::Create(64, 64);
    try {
        GUI::RunPass();
        FAIL() << "both images were accepted";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), TexturesAlphaVisualizer::kBothImagesMessage);
    }
}

}  // namespace
}  // namespace tessery::testing
