// Leaving a 2048^2 drawing: the composite of its two layers, the 256^2 thumbnail, and the two PNG
// encodes, beside stb_image_write, libpng and libspng at their defaults (file sizes as "bytes"),
// and the composite beside the GPU's way of making it (a draw and a read-back).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <png.h>
#include <spng.h>
#include <stb_image_write.h>

#include <cstring>
#include <opencv2/imgproc.hpp>

#include "bench/Comparison.h"
#include "bench/Drawing2048.h"
#include "bench/GpuSetup.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/gl/GLRenderer.h"
#include "tessery/controllers/PaintController.h"
#include "tessery/other/DrawingComposite.h"
#include "tessery/other/UtilitiesTexture.h"

namespace {

using engine::Ref;
using engine::Texture2D;
using tessery::UtilitiesTexture;

// Members are initialised in the order they are declared, and most initialisers read earlier ones:
// the textures need the drawing and its side, the composite needs both layers, the thumbnail needs
// the composite. Moving a member up past one it reads would use it before it exists.
struct Scene {
    bench::Drawing drawing = bench::MakeDrawing();
    int side = drawing.art.side;
    Ref<Texture2D> lineArt = bench::TextureOf(drawing.art.pixels, side, "line art");
    Ref<Texture2D> colourLayer = bench::TextureOf(drawing.colourLayer, side, "colour layer");
    // Used only for the GPU's way of compositing, in ReadBareWhile; DrawingComposite works from
    // the textures directly.
    Ref<engine::Material> material = [&] {
        auto m = engine::Material::Create("Drawing");
        m->SetTexture("_Black_And_White_Empty_Texture", lineArt);
        m->SetTexture("_User_Painted_Texture", colourLayer);
        m->SetColor("_Previous_Color_At_Start_Position", engine::Color(1, 1, 1, 1));
        // One texel a pixel, as the drawing is drawn at its own size.
        m->EnableKeyword(tessery::PaintController::kCompositeKeyword);
        return m;
    }();
    // A second texture of the same pixels, because ConvertToGrey changes the one it is called on,
    // and the material and the full composite go on using lineArt.
    Ref<Texture2D> greyLineArt = [&] {
        auto grey = bench::TextureOf(drawing.art.pixels, side, "line art");
        grey->ConvertToGrey();
        return grey;
    }();
    Ref<Texture2D> composite = Composite();
    Ref<Texture2D> thumbnail = UtilitiesTexture::ScaleTo(composite, "thumbnail", false, 256, 256);

    // As the paint controller makes it for a save.
    Ref<Texture2D> Composite() { return tessery::DrawingComposite::Of(*lineArt, *colourLayer); }

    // Times a read-back of the composite, with the draw before it if drawFirst is set. The target
    // and the buffer are made once, outside the timing. `bytes` has to be the size of the whole
    // target at four bytes a pixel, as main passes it.
    void ReadBareWhile(benchmark::State& state, size_t bytes, bool drawFirst) {
        auto target = engine::RenderTexture::Create(side, side);
        // Draws once before the loop, so that the rounds without a draw still read a finished
        // picture.
        engine::Graphics::Blit(nullptr, target, *material, 0);
        std::vector<uint8_t> buffer(bytes);
        for (auto _ : state) {
            if (drawFirst) engine::Graphics::Blit(nullptr, target, *material, 0);
            engine::gl::GLRenderer::ReadPixels(*target, buffer);
            benchmark::DoNotOptimize(buffer.data());
        }
        // Clears the active target before the destroy, so that a destroyed one can't stay active
        // for the next benchmark.
        engine::RenderTexture::SetActive(nullptr);
        engine::Destroy(target);
    }
};

// Lets the benchmark bodies reach the scene without capturing it. It points at a local of main, so
// it is valid only from its assignment there until main returns.
Scene* scene = nullptr;

void Bytes(benchmark::State& state, size_t bytes) { state.counters["bytes"] = double(bytes); }

// Top row first, as the files hold it.
std::vector<uint8_t> FileRows(const Texture2D& texture) {
    // The raw data starts with the bottom row. The row length below assumes four bytes a pixel, so
    // a texture converted to grey doesn't fit here.
    const auto raw = texture.GetRawTextureData();
    const size_t row = size_t(texture.width()) * 4;
    std::vector<uint8_t> out(raw.size());
    // With a height of 2048, output row 0 comes from raw row 2047 and output row 2047 from raw row
    // 0.
    for (int y = 0; y < texture.height(); ++y)
        std::memcpy(out.data() + y * row, raw.data() + (texture.height() - 1 - y) * row, row);
    return out;
}

// Takes the texture as it is, while the baselines get rows that were flipped before their timing
// began. The size reported is that of the last round's file.
void EncodeOurs(benchmark::State& state, Ref<Texture2D> texture) {
    size_t bytes = 0;
    for (auto _ : state) bytes = texture->EncodeToPNG().size();
    Bytes(state, bytes);
}

void EncodeStb(benchmark::State& state, Ref<Texture2D> texture) {
    const auto rows = FileRows(*texture);
    int bytes = 0;
    for (auto _ : state) {
        // The second argument is the stride in bytes, the 4 after the height the channel count.
        // The call returns a new buffer each round and stores its length in `bytes`, so it is
        // released inside the loop.
        unsigned char* png =
            stbi_write_png_to_mem(rows.data(), texture->width() * 4, texture->width(), texture->height(), 4, &bytes);
        STBIW_FREE(png);
    }
    Bytes(state, size_t(bytes));
}

void EncodeLibpng(benchmark::State& state, Ref<Texture2D> texture) {
    const auto rows = FileRows(*texture);
    // The simplified API wants the struct zeroed and its version set before any call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = texture->width();
    image.height = texture->height();
    image.format = PNG_FORMAT_RGBA;
    // Twice the raw size, so that a picture that hardly compresses still fits; allocated once,
    // outside the timing.
    std::vector<uint8_t> out(rows.size() * 2);
    png_alloc_size_t bytes = 0;
    for (auto _ : state) {
        // In and out: libpng reads the buffer's capacity from it and writes back the file's
        // length. Without the reset, the second round would offer only the first file's size as
        // room.
        bytes = out.size();
        // The zeros mean no conversion to 8 bits and tightly packed rows; the null is the colour
        // map, which RGBA doesn't use.
        if (!png_image_write_to_memory(&image, out.data(), &bytes, 0, rows.data(), 0, nullptr))
            state.SkipWithError("libpng failed");
    }
    Bytes(state, bytes);
}

void EncodeSpng(benchmark::State& state, Ref<Texture2D> texture) {
    const auto rows = FileRows(*texture);
    size_t bytes = 0;
    for (auto _ : state) {
        // A context encodes one image, so each round makes its own, and its set-up and release
        // count in the time.
        spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
        spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
        spng_ihdr ihdr{
            uint32_t(texture->width()), uint32_t(texture->height()), 8, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 0, 0, 0};
        // The header must be set before encoding, since it tells libspng the size and layout of
        // the pixels that follow.
        spng_set_ihdr(ctx, &ihdr);
        // SPNG_FMT_PNG says the pixels are already in the header's format, and the finalize flag
        // also writes the closing chunk, without which the file would be incomplete.
        spng_encode_image(ctx, rows.data(), rows.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
        int error = 0;
        // Hands the finished file over to the caller and sets `bytes`. Freeing the context no
        // longer frees that buffer, hence the separate free.
        void* out = spng_get_png_buffer(ctx, &bytes, &error);
        free(out);
        spng_ctx_free(ctx);
    }
    Bytes(state, bytes);
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before the scene, whose members create and upload textures as they are
    // initialised.
    bench::OpenHeadlessWindow();
    Scene s;
    scene = &s;
    // Four bytes a pixel: 2048 * 2048 * 4 = 16,777,216. The copy floor and the bare reads both
    // move this amount.
    const size_t layerBytes = size_t(s.side) * s.side * 4;
    auto ms = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); };
    ms(benchmark::RegisterBenchmark("save/composite_readback/ours", [](benchmark::State& st) {
        // Each round makes a new texture and destroys it, so creation and destruction are part of
        // the time.
        for (auto _ : st) engine::Destroy(scene->Composite());
    }));
    ms(benchmark::RegisterBenchmark("save/composite_readback/memcpy_floor",
                                    [layerBytes](benchmark::State& st) { bench::CopyFloor(st, layerBytes); }));
    // The GPU's way: one read of an idle render target into a buffer that is already there, and
    // the drawing material's composite draw followed by that read.
    ms(benchmark::RegisterBenchmark("save/composite_readback/bare_glreadpixels", [layerBytes](benchmark::State& st) {
        scene->ReadBareWhile(st, layerBytes, false);
    }));
    ms(benchmark::RegisterBenchmark("save/composite_readback/draw_and_bare_read", [layerBytes](benchmark::State& st) {
        scene->ReadBareWhile(st, layerBytes, true);
    }));
    ms(benchmark::RegisterBenchmark("save/thumbnail/ours", [](benchmark::State& st) {
        for (auto _ : st) engine::Destroy(UtilitiesTexture::ScaleTo(scene->composite, "thumbnail", false, 256, 256));
    }));
    // What leaving makes of the two layers, the line art grey as a page's is: the thumbnail
    // straight from them, beside the composite made whole and then scaled.
    ms(benchmark::RegisterBenchmark("save/thumbnail_of_layers/ours", [](benchmark::State& st) {
        for (auto _ : st)
            engine::Destroy(
                tessery::DrawingComposite::ScaledTo(*scene->greyLineArt, *scene->colourLayer, "thumbnail", 256, 256));
    }));
    ms(benchmark::RegisterBenchmark("save/thumbnail_of_layers/composite_then_scale", [](benchmark::State& st) {
        for (auto _ : st) {
            // The full-size composite is only a step on the way here, so it is destroyed each
            // round along with the thumbnail.
            auto composite = tessery::DrawingComposite::Of(*scene->greyLineArt, *scene->colourLayer);
            engine::Destroy(UtilitiesTexture::ScaleTo(composite, "thumbnail", false, 256, 256));
            engine::Destroy(composite);
        }
    }));
    ms(benchmark::RegisterBenchmark("save/thumbnail/opencv_resize", [](benchmark::State& st) {
        // Wraps the texture's own pixels without copying them, so the scene's composite has to
        // outlive this Mat.
        cv::Mat source(scene->side, scene->side, CV_8UC4, scene->composite->GetRawTextureData().data());
        cv::Mat small;
        // `small` is allocated by the first resize and reused afterwards, as its size and type
        // stay the same.
        for (auto _ : st) cv::resize(source, small, cv::Size(256, 256), 0, 0, cv::INTER_LINEAR);
    }));
    // Encodes one large and one small picture: the colour layer at full side and the 256 x 256
    // thumbnail. Registration keeps its own copy of each Ref, so the textures outlast this loop.
    for (auto [what, texture] : {std::pair{"colour_layer", s.colourLayer}, std::pair{"thumbnail", s.thumbnail}}) {
        const std::string group = std::string("save/encode_") + what;
        ms(benchmark::RegisterBenchmark((group + "/ours").c_str(), EncodeOurs, texture));
        ms(benchmark::RegisterBenchmark((group + "/stb_image_write").c_str(), EncodeStb, texture));
        ms(benchmark::RegisterBenchmark((group + "/libpng").c_str(), EncodeLibpng, texture));
        ms(benchmark::RegisterBenchmark((group + "/libspng").c_str(), EncodeSpng, texture));
    }
    return bench::RunComparisons(argc, argv);
}
