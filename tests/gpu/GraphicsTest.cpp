// Blits, GPU copies and read-backs on the headless GL surface.
#include <gmock/gmock.h>

#include <thread>

#include "engine/core/Time.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/gl/GLDevice.h"
#include "tests/support/GpuTest.h"

namespace tessery::testing {
namespace {

using namespace engine;

// Draws the geometry for each shader built by MakeShader. It passes a_uv on as v_uv, the input
// that Frag declares, so the two names must stay equal or the program will not link.
const char* kQuadVert = R"(#version 300 es
uniform mat4 _ObjectToClip;
in vec2 a_position;
in vec2 a_uv;
out vec2 v_uv;
void main() { v_uv = a_uv; gl_Position = _ObjectToClip * vec4(a_position, 0.0, 1.0); }
)";

// Builds one pass per fragment string, all with kQuadVert as their vertex stage. Pass i gets the
// file name "<name>.pass<i>.frag", and the compile-error tests look for exactly that text in the
// message, so a change to the naming breaks them.
Ref<Shader> MakeShader(const std::string& name, std::vector<std::string> fragments) {
    std::vector<Shader::PassSource> passes;
    for (size_t i = 0; i < fragments.size(); ++i)
        passes.push_back({name + ".vert", kQuadVert, name + ".pass" + std::to_string(i) + ".frag", fragments[i]});
    return std::make_shared<Shader>(name, std::move(passes));
}

std::string Frag(const std::string& uniforms, const std::string& body) {
    return "#version 300 es\nprecision highp float;\n" + uniforms +
           "\nin vec2 v_uv;\nout vec4 fragColor;\nvoid main() { " + body + " }\n";
}

// A pattern that differs from one `round` to the next in every pixel.
std::vector<Color32> Shifted(int w, int h, uint8_t round) {
    // Pixels are stored row by row, so (x, y) sits at index y * w + x. The casts wrap at 256. For
    // example pixel (2, 1) is {34, 29, 2, 255} in round 0 and {35, 32, 9, 254} in round 1.
    std::vector<Color32> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px.push_back({uint8_t(x * 17 + round), uint8_t(y * 29 + round * 3), uint8_t(x * y + round * 7),
                          uint8_t(255 - round)});
    return px;
}

// Fills the CPU pixels with round 0, whose alpha is 255 throughout. Nothing is uploaded here, so a
// test that wants these pixels on the GPU at a definite moment calls Apply itself.
Ref<Texture2D> Pattern(int w, int h, TextureFormat format = TextureFormat::RGBA32) {
    auto t = Texture2D::Create(w, h, format);
    t->SetPixels32(Shifted(w, h, 0));
    return t;
}

// Reads the GPU side of `source` into a fresh texture of the default format and returns that
// texture's CPU pixels. For a Texture2D this can differ from its own GetPixels32, and several
// tests rely on that difference to tell an upload from a mere CPU write.
std::vector<Color32> ReadBack(const Ref<Texture>& source) {
    auto target = Texture2D::Create(source->width(), source->height());
    Graphics::ReadPixels(*source, *target);
    return target->GetPixels32();
}

// A texture's size and CPU format, for tables of cases.
struct Shape {
    int width, height;
    TextureFormat format;
    std::string Name() const {
        return std::to_string(width) + "x" + std::to_string(height) + " " + PixelFormat::Name(format);
    }
};

class GraphicsTest : public GpuTest {};

TEST_F(GraphicsTest, BlitWritesWhatTheShaderComputesWithRowZeroAtTheBottom) {
    Material m(MakeShader("Gradient", {Frag("uniform float _Blue;", "fragColor = vec4(v_uv, _Blue, 1.0);")}));
    m.SetFloat("_Blue", 0.5f);
    auto rt = RenderTexture::Create(8, 4);
    Graphics::Blit(nullptr, rt, m);
    // Blit leaves its destination as the active render texture.
    EXPECT_EQ(RenderTexture::active(), rt);
    const auto px = ReadBack(rt);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            // The interpolated v_uv is taken at pixel centres, hence the half. Column 0 of 8 gives
            // 0.0625, about 16 of 255, and row 3 of 4 gives 0.875, about 223. A picture flipped
            // vertically would fail, since row 0 must hold the smallest green.
            const Color32 expected = Color((x + 0.5f) / 8.f, (y + 0.5f) / 4.f, 0.5f, 1.f);
            const Color32 got = px[size_t(y * 8 + x)];
            // One step of slack covers different rounding in the GPU's and the CPU's conversion to
            // 8 bits.
            EXPECT_NEAR(got.r, expected.r, 1) << x << "," << y;
            EXPECT_NEAR(got.g, expected.g, 1) << x << "," << y;
            EXPECT_NEAR(got.b, expected.b, 1);
        }
}

TEST_F(GraphicsTest, BlitBindsTheSourceAsMainTexAndRunsTheChosenPass) {
    auto source = Pattern(5, 3);
    source->Apply();
    auto shader = MakeShader(
        "TwoPass", {Frag("uniform sampler2D _MainTex;", "fragColor = texture(_MainTex, v_uv);"),
                    Frag("uniform sampler2D _MainTex;", "fragColor = vec4(1.0) - texture(_MainTex, v_uv).bgra;")});
    Material m(shader);
    ASSERT_EQ(m.passCount(), 2);
    // The target has the source's size, so each pixel centre falls on a texel centre and the copy
    // can be compared exactly, without tolerance.
    auto rt = RenderTexture::GetTemporary(5, 3);
    Graphics::Blit(source, rt, m, 0);
    EXPECT_EQ(ReadBack(rt), source->GetPixels32());

    Graphics::Blit(source, rt, m, 1);
    const auto inverted = ReadBack(rt);
    const auto original = source->GetPixels32();
    // The .bgra swizzle swaps red and blue before the inversion, which tells pass 1 from a plain
    // inversion. Pixel (1, 1) goes from {17, 29, 1, 255} to {254, 226, 238, 0}.
    for (size_t i = 0; i < original.size(); ++i)
        EXPECT_EQ(inverted[i],
                  Color32(255 - original[i].b, 255 - original[i].g, 255 - original[i].r, 255 - original[i].a));
    RenderTexture::ReleaseTemporary(rt);
}

TEST_F(GraphicsTest, EverySamplerReadsItsOwnTexture) {
    // A texture first used in a draw gets its GPU copy made mid-draw; that must not disturb the
    // samplers bound before it.
    const std::string uniforms = "uniform sampler2D _A;\nuniform sampler2D _B;\nuniform sampler2D _C;";
    Material m(MakeShader(
        "ThreeTextures",
        {Frag(uniforms, "fragColor = vec4(texture(_A, v_uv).r, texture(_B, v_uv).g, texture(_C, v_uv).b, 1.0);")}));
    // Makes a 2x2 texture of a single colour, so the result does not depend on where it is
    // sampled. With `apply` false the upload would be left to the first use.
    auto solid = [](Color32 c, bool apply) {
        auto t = Texture2D::Create(2, 2);
        t->SetPixels32(std::vector<Color32>(4, c));
        if (apply) t->Apply();
        return t;
    };
    m.SetTexture("_A", solid({200, 0, 0, 255}, true));
    m.SetTexture("_B", Texture2D::Create(2, 2));  // never applied: its GPU copy is made during the draw
    m.SetTexture("_C", solid({0, 0, 100, 255}, true));
    auto rt = RenderTexture::Create(2, 2);
    Graphics::Blit(nullptr, rt, m);
    // Red comes from _A and blue from _C, the samplers on either side of the one whose copy is
    // made late. Had making that copy replaced the binding of either, its channel would no longer
    // match. All four pixels are alike, so the first one is enough.
    const Color32 got = ReadBack(rt)[0];
    EXPECT_EQ(got.r, 200);
    EXPECT_EQ(got.b, 100);
}

TEST_F(GraphicsTest, TimeUniformFollowsTheEngineClock) {
    Material m(MakeShader("Clock", {Frag("uniform float _Time;", "fragColor = vec4(_Time / 10.0, 0.0, 0.0, 1.0);")}));
    auto rt = RenderTexture::Create(1, 1);
    Step(120);  // two seconds of frames at 60 per second
    Graphics::Blit(nullptr, rt, m);
    // Dividing by 10 keeps the clock inside the 0 to 1 range of a colour channel: two seconds
    // become 0.2, about 51 of 255.
    EXPECT_NEAR(ReadBack(rt)[0].r, Color32(Color(Time::time() / 10.f, 0, 0)).r, 1);
    // Guards the check above, which would also pass if the clock and the uniform both stayed at
    // zero.
    EXPECT_GT(ReadBack(rt)[0].r, 40);
}

TEST_F(GraphicsTest, EachApplyReplacesTheWholeGpuCopy) {
    // The same size and format is written over in place; a new size or format remakes the copy.
    const Shape uploads[] = {{4, 4, TextureFormat::RGBA32}, {4, 4, TextureFormat::RGBA32},
                             {5, 3, TextureFormat::RGBA32}, {5, 3, TextureFormat::ARGB32},
                             {5, 3, TextureFormat::ARGB32}, {3, 5, TextureFormat::RGBA32}};
    // Has the shape of the first upload, so the first two rounds run without Reinitialize. Later
    // entries repeat a shape, change the format alone, and finally go from 5x3 to 3x5, where the
    // pixel count stays 15 and just the dimensions tell the shapes apart.
    auto t = Texture2D::Create(4, 4);
    uint8_t round = 0;
    for (const auto& u : uploads) {
        SCOPED_TRACE(u.Name());
        // Reinitialize is skipped for a repeated shape, so that Apply meets a GPU copy it can
        // write over.
        if (u.width != t->width() || u.height != t->height() || u.format != t->format())
            t->Reinitialize(u.width, u.height, u.format);
        ++round;
        const auto applied = Shifted(u.width, u.height, round);
        t->SetPixels32(applied);
        t->Apply();
        // Changes the CPU pixels after the upload, so that a read-back served from them would be
        // caught. The offset of 100 alters each channel: green moves by 300, which wraps to 44,
        // and blue by 700, which wraps to 188.
        t->SetPixels32(Shifted(u.width, u.height, uint8_t(round + 100)));
        EXPECT_EQ(ReadBack(t), applied) << "the GPU copy is not what the last Apply uploaded";
        auto rt = RenderTexture::Create(u.width, u.height);
        // The read-back above takes the GPU copy directly; this second route goes through a
        // sampler, so a stale binding would show here.
        Graphics::Blit(t, rt);
        EXPECT_EQ(ReadBack(rt), applied) << "sampling does not see the last Apply";
    }
}

TEST_F(GraphicsTest, ComposedPicturesReadBackWholeAtOddSizesInEitherTargetLayout) {
    // An ARGB32 render target read into an RGBA32 texture takes its bytes as they are; an ARGB32
    // texture has them converted. Both must keep every row in its place.
    const Shape targets[] = {{1, 1, TextureFormat::RGBA32},  {7, 5, TextureFormat::RGBA32},
                             {3, 64, TextureFormat::RGBA32}, {129, 2, TextureFormat::RGBA32},
                             {7, 5, TextureFormat::ARGB32},  {1, 9, TextureFormat::ARGB32}};
    for (const auto& c : targets) {
        SCOPED_TRACE(c.Name());
        auto source = Pattern(c.width, c.height);
        source->Apply();
        // Taken from the RGBA32 source, so the expected colours are the same whichever format the
        // target has.
        const auto expected = source->GetPixels32();
        auto rt = RenderTexture::GetTemporary(c.width, c.height, RenderTextureFormat::ARGB32);
        Graphics::Blit(source, rt);

        auto target = Texture2D::Create(c.width, c.height, c.format);
        // Fills the target's GPU copy first; ReadPixels then fills its CPU pixels. Apply uploads
        // those again, so the two checks below cover the read and the upload in the target's
        // format.
        Graphics::CopyTexture(rt, target);
        Graphics::ReadPixels(*rt, *target);
        target->Apply();
        EXPECT_EQ(target->GetPixels32(), expected);
        EXPECT_EQ(ReadBack(target), expected);

        // A fresh texture, so the asynchronous check cannot pass on pixels left by the synchronous
        // read.
        auto later = Texture2D::Create(c.width, c.height, c.format);
        Task<void> task = Graphics::ReadPixelsAsync(rt, later);
        ASSERT_TRUE(StepUntil([&] { return task.IsDone(); }, 120));
        // Rethrows a failure of the read, which IsDone alone does not reveal.
        task.Result();
        EXPECT_EQ(later->GetPixels32(), expected);
        // The texture goes back once the asynchronous read has finished, so no other borrower can
        // draw into it while it is being read.
        RenderTexture::ReleaseTemporary(rt);
    }
}

TEST_F(GraphicsTest, ReadBackRefusesAGpuCopyOfAnotherSizeAndLeavesTheTargetAlone) {
    auto source = Pattern(4, 4);
    source->Apply();
    source->Reinitialize(4, 2);  // the GPU copy stays 4x4 until the next Apply
    const std::vector<Color32> before(8, Color32(1, 2, 3, 4));
    // Matches the source's new CPU size of 4x2. The sizes thus agree on the CPU side, and the
    // refusal must come from the GPU copy that is still 4x4.
    auto target = Texture2D::Create(4, 2);
    target->SetPixels32(before);
    EXPECT_THROW(Graphics::ReadPixels(*source, *target), std::invalid_argument);
    EXPECT_EQ(target->GetPixels32(), before);

    // The call itself does not throw. The error is kept in the task and surfaces at Result, unlike
    // the synchronous form above, which throws at once.
    Task<void> task = Graphics::ReadPixelsAsync(source, target);
    ASSERT_TRUE(StepUntil([&] { return task.IsDone(); }, 120));
    EXPECT_THROW(task.Result(), std::invalid_argument);
    EXPECT_EQ(target->GetPixels32(), before);
}

TEST_F(GraphicsTest, PictureLoadedOnAWorkerUploadsAtFirstUseOnTheMainThread) {
    const auto source = Pattern(8, 8);
    const auto png = source->EncodeToPNG();
    auto loaded = Texture2D::Create(1, 1);
    bool ok = false;
    // LoadImage runs on a thread other than the one that runs the test, so it has to manage with
    // CPU work alone. The 1x1 texture takes the picture's 8x8 size, which the final comparison of
    // 64 pixels checks as well.
    std::thread worker([&] { ok = loaded->LoadImage(png); });
    // Joining before `ok` and the texture are read makes the worker's writes visible here without
    // a lock.
    worker.join();
    ASSERT_TRUE(ok);
    // No Apply comes before this, so the read-back itself must cause the upload. PNG is lossless,
    // hence the exact comparison.
    EXPECT_EQ(ReadBack(loaded), source->GetPixels32());
}

TEST_F(GraphicsTest, CopyTextureCopiesOnTheGpuOnly) {
    auto source = Pattern(6, 6);
    source->Apply();
    auto rt = RenderTexture::Create(6, 6);
    Graphics::CopyTexture(source, rt);
    EXPECT_EQ(ReadBack(rt), source->GetPixels32());

    auto target = Texture2D::Create(6, 6);
    // Gives the target a GPU copy of its initial pixels, so that CopyTexture has something to
    // replace while the CPU pixels keep their starting value.
    target->Apply();
    Graphics::CopyTexture(rt, target);
    EXPECT_EQ(target->GetPixels32(), std::vector<Color32>(36)) << "a GPU copy changed the CPU pixels";
    EXPECT_EQ(ReadBack(target), source->GetPixels32());

    // A whole-texture copy demands equal sizes: 6x6 into 5x6 is refused, neither cropped nor
    // scaled.
    EXPECT_THROW(Graphics::CopyTexture(source, RenderTexture::Create(5, 6)), std::invalid_argument);
}

TEST_F(GraphicsTest, ARegionBlitAndCopyTouchOnlyTheirRectangle) {
    constexpr int w = 8, h = 6;
    // Origin (2, 1), 3 wide and 4 high: columns 2 to 4 and rows 1 to 4, which is 12 of the 48
    // pixels. `inside` spells out the same bounds by hand, so the two must be changed together.
    const PixelRegion region{2, 1, 3, 4};
    auto inside = [&](int x, int y) { return x >= 2 && x < 5 && y >= 1 && y < 5; };
    auto source = Pattern(w, h);
    source->Apply();
    auto before = RenderTexture::Create(w, h);
    // Lays the pattern down first, so any pixel touched outside the rectangle turns red and shows
    // up.
    Graphics::CopyTexture(source, before);
    Material red(MakeShader("red", {Frag("", "fragColor = vec4(1.0, 0.0, 0.0, 1.0);")}));
    Graphics::Blit(nullptr, before, red, 0, region);
    const auto blitted = ReadBack(before);
    auto target = RenderTexture::Create(w, h);
    Graphics::CopyTexture(source, target);
    // Red all over, so if the region copy spilled past its rectangle the extra pixels would be red
    // too.
    auto drawn = RenderTexture::Create(w, h);
    Graphics::Blit(nullptr, drawn, red, 0);
    Graphics::CopyTexture(drawn, target, region);
    const auto copied = ReadBack(target);
    const auto original = source->GetPixels32();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color32 expected = inside(x, y) ? Color32(255, 0, 0, 255) : original[y * w + x];
            EXPECT_EQ(blitted[y * w + x], expected) << "blit at " << x << "," << y;
            EXPECT_EQ(copied[y * w + x], expected) << "copy at " << x << "," << y;
        }
    // A region that sticks out is refused, not clipped. Here columns 6 to 8 pass the last column,
    // 7; in the next line rows 5 and 6 pass the last row, 5.
    EXPECT_THROW(Graphics::Blit(nullptr, before, red, 0, PixelRegion{6, 0, 3, 1}), std::out_of_range);
    EXPECT_THROW(Graphics::CopyTexture(drawn, target, PixelRegion{0, 5, 1, 2}), std::out_of_range);
}

TEST_F(GraphicsTest, AsynchronousReadBackCompletesInALaterFrameWithTheSamePixels) {
    auto source = Pattern(16, 8);
    source->Apply();
    auto rt = RenderTexture::Create(16, 8);
    Graphics::Blit(source, rt);
    auto target = Texture2D::Create(16, 8);
    Task<void> task = Graphics::ReadPixelsAsync(rt, target);
    // Checked before any frame is stepped: the task must still be pending here, so callers cannot
    // use the target's pixels straight after the call.
    EXPECT_FALSE(task.IsDone()) << "completed in the frame it was asked in";
    ASSERT_TRUE(StepUntil([&] { return task.IsDone(); }, 120));
    task.Result();
    EXPECT_EQ(target->GetPixels32(), ReadBack(rt));
    EXPECT_EQ(target->GetPixels32(), source->GetPixels32());
}

TEST_F(GraphicsTest, AsynchronousReadBackFailsWhenItsTargetIsDestroyed) {
    auto rt = RenderTexture::Create(4, 4);
    auto target = Texture2D::Create(4, 4);
    Task<void> task = Graphics::ReadPixelsAsync(rt, target);
    // Destroyed while the read is pending. The task must still finish, with an error, so that
    // whoever waits on it is not left hanging.
    Destroy(target);
    ASSERT_TRUE(StepUntil([&] { return task.IsDone(); }, 120));
    EXPECT_THROW(task.Result(), std::invalid_argument);

    // A size mismatch, 4x4 into 2x2, is found during the call: the task is already faulted and no
    // frame needs to be stepped.
    Task<void> wrongSize = Graphics::ReadPixelsAsync(rt, Texture2D::Create(2, 2));
    EXPECT_TRUE(wrongSize.IsFaulted());
    EXPECT_THROW(wrongSize.Result(), std::invalid_argument);
}

TEST_F(GraphicsTest, FormatsSampleAndReadBackAsTheirColours) {
    struct Case {
        TextureFormat format;
        int tolerance;
    };
    // RGBA4444 keeps 16 levels per channel, 17 apart in 8-bit terms, so rounding to the nearest is
    // off by at most 8.5. Green 58, for instance, becomes 51. The float format gets one step for
    // the conversion to 8 bits and back.
    const Case cases[] = {{TextureFormat::RGBA32, 0},
                          {TextureFormat::ARGB32, 0},
                          {TextureFormat::RGBA4444, 9},
                          {TextureFormat::RGBAFloat, 1}};
    const auto expected = Pattern(4, 4)->GetPixels32();
    for (const auto& c : cases) {
        SCOPED_TRACE(PixelFormat::Name(c.format));
        auto t = Texture2D::Create(4, 4, c.format);
        t->SetPixels32(expected);
        t->Apply();
        auto rt = RenderTexture::Create(4, 4);
        Graphics::Blit(t, rt);  // through a sampler
        const auto sampled = ReadBack(rt);
        // Has the same format as `t`, so this route involves no sampler and no render texture. An
        // error seen in `read` but not in `sampled` points at the read-back of that format.
        auto direct = Texture2D::Create(4, 4, c.format);
        Graphics::ReadPixels(*t, *direct);  // straight from the texture's own GPU copy
        const auto read = direct->GetPixels32();
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(sampled[i].r, expected[i].r, c.tolerance);
            EXPECT_NEAR(sampled[i].g, expected[i].g, c.tolerance);
            EXPECT_NEAR(sampled[i].b, expected[i].b, c.tolerance);
            EXPECT_NEAR(read[i].r, expected[i].r, c.tolerance);
            EXPECT_NEAR(read[i].g, expected[i].g, c.tolerance);
        }
    }
}

TEST_F(GraphicsTest, TemporaryRenderTexturesAreLentAgainAfterRelease) {
    auto a = RenderTexture::GetTemporary(32, 16);
    auto b = RenderTexture::GetTemporary(32, 16);
    // Both are on loan at once, so equal sizes must not lead to the same texture being shared.
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->isTemporary());
    RenderTexture::ReleaseTemporary(a);
    // After the release, a request of the same size returns the very same object, not a new one of
    // equal size.
    EXPECT_EQ(RenderTexture::GetTemporary(32, 16), a);
    EXPECT_NE(RenderTexture::GetTemporary(16, 32), a);
}

TEST_F(GraphicsTest, IdleTemporariesLastAboutASecondOfFrames) {
    auto kept = RenderTexture::GetTemporary(64, 64);
    RenderTexture::ReleaseTemporary(kept);
    Step(30);
    // Thirty frames, half a second, are not enough to discard it. Taking it out and releasing it
    // again starts a new idle period for the next part.
    EXPECT_EQ(RenderTexture::GetTemporary(64, 64), kept) << "destroyed while still fresh";
    RenderTexture::ReleaseTemporary(kept);
    auto lent = RenderTexture::GetTemporary(8, 8);
    Step(61);
    // `kept` still refers to the object, yet the engine has destroyed it. Holding a reference does
    // not prevent that, so a temporary must not be used after its release.
    EXPECT_FALSE(IsAlive(kept)) << "an idle temporary outlived its frames";
    EXPECT_TRUE(IsAlive(lent)) << "a lent temporary was destroyed";
    EXPECT_NE(RenderTexture::GetTemporary(64, 64), kept);
    RenderTexture::ReleaseTemporary(lent);
}

TEST_F(GraphicsTest, CompileErrorNamesTheFileAndLine) {
    auto shader = MakeShader("Broken", {Frag("", "fragColor = vec4(1.0);\n  undefined_thing = 2.0;")});
    try {
        // Compilation happens here, not when the shader is made; that is why MakeShader can stand
        // outside the try block.
        shader->Program(0);
        FAIL() << "compiled";
    } catch (const ShaderError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("Broken.pass0.frag:7:"));
    }
}

TEST_F(GraphicsTest, KeywordsDrawTheirOwnVariantOfTheShader) {
    Material m(MakeShader("Variants", {Frag("", R"(fragColor = vec4(1.0, 0.0, 0.0, 1.0);
#ifdef GREEN
    fragColor = vec4(0.0, 1.0, 0.0, 1.0);
#endif
#ifdef BROKEN
    undefined_thing = 2.0;
#endif
)")}));
    // Each call draws afresh with the keywords enabled at that moment and returns one pixel, which
    // is enough because the shader fills the target with a single colour.
    const auto drawn = [&m] {
        auto target = RenderTexture::GetTemporary(2, 2);
        Graphics::Blit(nullptr, target, m, 0);
        const Color32 c = ReadBack(target)[0];
        RenderTexture::ReleaseTemporary(target);
        return c;
    };
    EXPECT_EQ(drawn(), Color32(255, 0, 0, 255));
    m.EnableKeyword("GREEN");
    EXPECT_EQ(drawn(), Color32(0, 255, 0, 255));
    // Going back to red shows that the variant is chosen per draw and that the green one does not
    // stick to the material.
    m.DisableKeyword("GREEN");
    EXPECT_EQ(drawn(), Color32(255, 0, 0, 255));

    // The earlier draws succeeded with the same source, so the faulty branch is first compiled
    // when a draw asks for this variant.
    m.EnableKeyword("BROKEN");
    try {
        drawn();
        FAIL() << "compiled";
    } catch (const ShaderError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("Variants.pass0.frag:11:")) << "the file's own line";
    }
}

TEST_F(GraphicsTest, PackagedShadersCompile) {
    for (const char* name : {"Sprite", "Blit", "Drawing"}) {
        auto shader = Shader::Find(name);
        ASSERT_TRUE(shader) << name;
        EXPECT_NO_THROW(shader->Program(0)) << name;
    }
    // Each set of keywords is a program of its own, so compiling the plain one in the loop says
    // nothing about this one.
    EXPECT_NO_THROW(Shader::Find("Drawing")->Program(0, {"SPLASH"}));
    // An unknown name gives an empty reference, not an exception, so callers have to test the
    // result.
    EXPECT_FALSE(Shader::Find("NoSuchShader"));
}

}  // namespace
}  // namespace tessery::testing
