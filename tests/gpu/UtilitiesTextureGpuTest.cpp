// Texture operations of Utilities on the headless GL surface: what reaches the GPU copy, and
// pictures moving between render textures and CPU textures.
#include <gtest/gtest.h>

#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Shader.h"
#include "tessery/other/Utilities.h"
#include "tests/support/GpuTest.h"

namespace tessery::testing {
namespace {

using engine::Color32;
using engine::Ref;
using engine::RenderTexture;
using engine::Texture2D;

// Colours go row by row, so pixel (x, y) sits at x + y * w. Red follows the column and green the
// row, so a flipped or shifted picture compares unequal. The largest size used here, 7 x 5, peaks
// at red 250, green 205 and blue 216, so no channel wraps past 255.
std::vector<Color32> PatternPixels(int w, int h) {
    std::vector<Color32> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px.push_back({uint8_t(x * 40 + 10), uint8_t(y * 50 + 5), uint8_t(x * y * 9), 255});
    return px;
}

// Only the CPU pixels are set. A test that needs the pattern on the GPU calls Apply itself, which
// lets the others check whether an operation uploaded.
Ref<Texture2D> Pattern(int w, int h) {
    auto t = Texture2D::Create(w, h);
    t->SetPixels32(PatternPixels(w, h));
    return t;
}

// The GPU copy of a texture, read back into a fresh CPU texture.
std::vector<Color32> GpuPixels(engine::Texture& texture) {
    auto target = Texture2D::Create(texture.width(), texture.height());
    // The GPU content lands in the CPU pixels of `target`, so the CPU pixels of `texture` play no
    // part in the result.
    engine::Graphics::ReadPixels(texture, *target);
    return target->GetPixels32();
}

class UtilitiesTextureGpu : public GpuTest {};

TEST_F(UtilitiesTextureGpu, CloneReachesTheGpuOnlyWhenAsked) {
    const Ref<Texture2D> source = Pattern(5, 4);
    const Ref<Texture2D> uploaded = Utilities::Clone(source, true, "originalArtworkClone");
    EXPECT_EQ(GpuPixels(*uploaded), PatternPixels(5, 4));

    // This overload also takes a colour vector. With the flag false the clone holds the pattern on
    // the CPU, while its GPU copy must still differ from it.
    std::vector<Color32> clonedColors;
    const Ref<Texture2D> cpuOnly = Utilities::Clone(source, clonedColors, false, "BlackAndWhiteClone");
    EXPECT_EQ(cpuOnly->GetPixels32(), PatternPixels(5, 4));
    EXPECT_NE(GpuPixels(*cpuOnly), PatternPixels(5, 4));

    // The alpha argument 300 is expected to wrap into a byte, 300 - 256 = 44, and not to clamp to
    // 255.
    std::vector<Color32> alpha44 = PatternPixels(5, 4);
    for (Color32& c : alpha44) c.a = 44;
    EXPECT_EQ(GpuPixels(*Utilities::Clone(source, true, "reset", 300)), alpha44);
}

TEST_F(UtilitiesTextureGpu, ScaleToAndAntiAliasRemovalUploadWhenAsked) {
    const Ref<Texture2D> source = Pattern(4, 4);
    const Ref<Texture2D> thumbnail = Utilities::ScaleTo(source, "Cats.ScaleTo", true, 2, 2);
    // Comparing the thumbnail with its own CPU pixels checks the upload without fixing which
    // colours the scaling picks.
    EXPECT_EQ(GpuPixels(*thumbnail), thumbnail->GetPixels32());

    // Puts the untouched pattern on the GPU first, so that the call with false can be seen to
    // leave it there.
    source->Apply();
    Utilities::RemoveAntiAlias(*source, 0, false);
    EXPECT_EQ(GpuPixels(*source), PatternPixels(4, 4));
    Utilities::RemoveAntiAlias(*source, 0, true);
    EXPECT_EQ(GpuPixels(*source), source->GetPixels32());
    // Without a real change to the pixels, the upload check above would pass even if nothing had
    // been uploaded.
    EXPECT_NE(source->GetPixels32(), PatternPixels(4, 4));
}

TEST_F(UtilitiesTextureGpu, RenderTexturesFromTexturesAndBack) {
    const Ref<Texture2D> source = Pattern(6, 3);
    source->Apply();
    const Ref<RenderTexture> rt = Utilities::CreateRenderTexture(source, "artwork RT");
    EXPECT_EQ(rt->name, "artwork RT");
    EXPECT_FALSE(rt->isTemporary());
    // Creating the render texture must not leave it bound as the active target.
    EXPECT_EQ(RenderTexture::active(), nullptr);

    // Already uploaded by the read-back, even without asking.
    const Ref<Texture2D> back = Utilities::CreateTexture2D(rt, false, "back");
    EXPECT_EQ(back->format(), engine::TextureFormat::RGBA32);
    EXPECT_EQ(back->GetPixels32(), PatternPixels(6, 3));
    EXPECT_EQ(GpuPixels(*back), PatternPixels(6, 3));

    // Fractions are dropped, not rounded: (4.9, 2.2) reads pixel (4, 2), index 4 + 2 * 6 = 16,
    // colour (170, 105, 72).
    EXPECT_EQ(Utilities::GetColorAt(rt, {4.9f, 2.2f}), PatternPixels(6, 3)[4 + 2 * 6]);
    EXPECT_THROW(Utilities::CreateTexture2D(Ref<RenderTexture>(), false, "none"), std::invalid_argument);
}

TEST_F(UtilitiesTextureGpu, EmptyRenderTexturesArePooledWhenTemporary) {
    const Ref<RenderTexture> temporary = Utilities::CreateEmptyRenderTexture(8, 8, true, "temp");
    EXPECT_TRUE(temporary->isTemporary());
    EXPECT_EQ(temporary->name, "temp");
    RenderTexture::ReleaseTemporary(temporary);
    // A released temporary of the same size is handed out again as the same object, even though
    // another name is asked for.
    EXPECT_EQ(Utilities::CreateEmptyRenderTexture(8, 8, true, "again"), temporary);

    const Ref<RenderTexture> own = Utilities::CreateEmptyRenderTexture(8, 8, false, "own");
    EXPECT_FALSE(own->isTemporary());
    EXPECT_NE(own, temporary);
    // The second request took the texture out of the pool again, so it needs a release of its own.
    RenderTexture::ReleaseTemporary(temporary);
}

TEST_F(UtilitiesTextureGpu, ComposingAGpuPictureIntoACpuTexture) {
    // Inverts the source: something only the material's draw can have produced.
    std::vector<engine::Shader::PassSource> passes{
        {"Invert.vert",
         "#version 300 es\nuniform mat4 _ObjectToClip;\nin vec2 a_position;\nin vec2 a_uv;\nout vec2 v_uv;\n"
         "void main() { v_uv = a_uv; gl_Position = _ObjectToClip * vec4(a_position, 0.0, 1.0); }\n",
         "Invert.frag",
         "#version 300 es\nprecision highp float;\nuniform sampler2D _MainTex;\nin vec2 v_uv;\nout vec4 "
         "fragColor;\n"
         "void main() { vec4 c = texture(_MainTex, v_uv); fragColor = vec4(1.0 - c.rgb, c.a); }\n"}};
    engine::Material invert(std::make_shared<engine::Shader>("Invert", std::move(passes)));
    const Ref<Texture2D> source = Pattern(7, 5);
    source->Apply();

    const Ref<Texture2D> target = Utilities::CreateTexture2D(7, 5, "final", engine::TextureFormat::RGBA32);
    const Ref<RenderTexture> temporary =
        Utilities::CreateEmptyRenderTexture(7, 5, true, "compose", engine::RenderTextureFormat::ARGB32);
    engine::Graphics::Blit(source, temporary, invert);
    // The two copies fill different halves of `target`: this one its GPU texture, the next its CPU
    // pixels. Both are compared below.
    Utilities::CopyOnGPUFrom(target, temporary);
    Utilities::CopyFromGPUToCPU_Synchronously(*target, *temporary);
    RenderTexture::ReleaseTemporary(temporary);
    RenderTexture::SetActive(nullptr);

    std::vector<Color32> inverted = PatternPixels(7, 5);
    // Colour is inverted and alpha kept, as in the shader: pixel (0, 0) goes from (10, 5, 0, 255)
    // to (245, 250, 255, 255).
    for (Color32& c : inverted) c = {uint8_t(255 - c.r), uint8_t(255 - c.g), uint8_t(255 - c.b), c.a};
    EXPECT_EQ(target->GetPixels32(), inverted);
    EXPECT_EQ(GpuPixels(*target), inverted);
}

TEST_F(UtilitiesTextureGpu, CopyOnGpuLeavesCpuPixelsAlone) {
    const Ref<Texture2D> source = Pattern(3, 3);
    source->Apply();
    const Ref<Texture2D> target = Texture2D::Create(3, 3);
    target->Apply();
    Utilities::CopyOnGPUFrom(target, source);
    EXPECT_EQ(GpuPixels(*target), PatternPixels(3, 3));
    // The CPU side still holds the nine default colours it was created with.
    EXPECT_EQ(target->GetPixels32(), std::vector<Color32>(9));
    // A 2 x 3 target for a 3 x 3 source is refused, since the sizes must match.
    EXPECT_THROW(Utilities::CopyOnGPUFrom(Texture2D::Create(2, 3), source), std::invalid_argument);
}

TEST_F(UtilitiesTextureGpu, AsynchronousCopyArrivesInALaterFrameAndIsUploaded) {
    const Ref<Texture2D> source = Pattern(4, 2);
    source->Apply();
    const Ref<RenderTexture> rt = Utilities::CreateRenderTexture(source, "rt");
    const Ref<Texture2D> target = Texture2D::Create(4, 2);
    engine::Task<void> task = Utilities::CopyFromGPUToCPU_Asynchronously(rt, target);
    EXPECT_FALSE(task.IsDone());
    // An assertion that ends the test, because the checks below need a finished copy.
    ASSERT_TRUE(StepUntil([&] { return task.IsDone(); }, 120));
    EXPECT_FALSE(task.IsFaulted());
    EXPECT_EQ(target->GetPixels32(), PatternPixels(4, 2));
    EXPECT_EQ(GpuPixels(*target), PatternPixels(4, 2));
}

}  // namespace
}  // namespace tessery::testing
