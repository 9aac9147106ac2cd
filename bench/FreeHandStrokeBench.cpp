// A long free-hand stroke, 200 points, on a 2048^2 drawing, as the shipped brush paints it: each
// point renders the paint layer through the draw material into a temporary render texture and
// copies it back, both over the rectangle the dab can reach; the stroke's end reads back the
// painted rectangle and dries it into the colour layer. Beside it, in the same run: what a pass
// over the whole picture per point costs at the least (a plain full-target blit and copy per
// point, then one small read-back), and one bucket stroke on the same drawing (fill and upload of
// a page region and of almost the whole picture).
// Real time includes waiting for the GPU (llvmpipe's threads); CPU time is the main thread's.
#include <cmath>

#include "bench/Comparison.h"
#include "bench/Drawing2048.h"
#include "bench/GpuSetup.h"
#include "engine/core/GameObject.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/storage/AssetDirectory.h"
#include "tessery/brushes/BrushFactory.h"
#include "tessery/brushes/ShaderBasedBrush.h"
#include "tessery/data/BrushesAsset.h"

namespace {

using engine::Color32;
constexpr int kSide = 2048;
constexpr int kPoints = 200;

// The drawing as the paint controller sets it up, and the catalogue's free-hand brush.
struct Scene {
    bench::Drawing drawing = bench::MakeDrawing(kSide);
    engine::Ref<engine::Texture2D> layer = bench::TextureOf(drawing.colourLayer, kSide, "userPaintedTexture");
    engine::Ref<engine::Texture2D> lineArt = bench::TextureOf(drawing.art.pixels, kSide, "originalArtworkClone");
    engine::Ref<engine::RenderTexture> wet = engine::RenderTexture::Create(kSide, kSide);
    engine::Ref<engine::SpriteRenderer> renderer;
    engine::Ref<tessery::BrushesAsset> catalogue = tessery::BrushesAsset::Load(
        engine::AssetDirectory::Resolve("brushes/brushes.json"), tessery::BrushFactory::BrushKinds());
    engine::Ref<tessery::ShaderBasedBrush> brush = std::make_shared<tessery::ShaderBasedBrush>();

    Scene() {
        auto material = engine::Material::Create("Drawing");
        material->SetTexture("_Black_And_White_Empty_Texture", lineArt);
        material->SetTexture("_User_Painted_Texture", layer);
        material->SetTexture("_RenderTexture", wet);
        renderer = engine::GameObject::Create("drawing")->AddComponent<engine::SpriteRenderer>();
        renderer->material = material;
        renderer->sprite = engine::Sprite::Create(lineArt);
        for (const auto& d : catalogue->GetAllBrushes())
            if (d.brushTemplate->name == "Brush")
                brush->brushAsset = d.brushTemplate->GetComponent<tessery::BrushBase>()->brushAsset;
    }
};

// A wavy stroke across most of the picture, in world units (100 pixels a unit, centred).
engine::Vector2 PathPoint(int i) {
    const float t = float(i) / kPoints;
    return {-8.f + 16.f * t, 6.f * std::sin(t * 6.2832f * 1.5f)};
}

void FreeHandStroke(benchmark::State& state, Scene& s) {
    for (auto _ : state) {
        auto stroke = std::make_shared<tessery::StrokeCommand>(s.brush, nullptr, s.renderer, nullptr, PathPoint(0),
                                                               Color32(30, 80, 200, 255), Color32(255, 255, 255, 255));
        s.brush->TrackStroke(stroke);
        for (int i = 1; i <= kPoints; ++i)
            stroke->AddPointCommand(std::make_shared<tessery::PointCommand>(PathPoint(i), 0.5f));
        s.brush->StopStrokeTracking(*stroke);
        s.brush->EndsStrokeAsync(stroke).Result();
    }
    state.counters["points"] = kPoints;
}

void BareBlitsAndCopies(benchmark::State& state, Scene& s) {
    for (auto _ : state) {
        for (int i = 0; i < kPoints; ++i) {
            auto temporary = engine::RenderTexture::GetTemporary(kSide, kSide);
            engine::Graphics::Blit(s.wet, temporary);
            engine::Graphics::CopyTexture(temporary, s.wet);
            engine::RenderTexture::ReleaseTemporary(temporary);
        }
        // Waits for the GPU: the read needs every copy into the layer done.
        auto small = engine::RenderTexture::GetTemporary(1, 1);
        engine::Graphics::Blit(s.wet, small);
        auto pixel = engine::Texture2D::Create(1, 1);
        engine::Graphics::ReadPixels(*small, *pixel);
        engine::RenderTexture::ReleaseTemporary(small);
        engine::Destroy(pixel);
    }
}

// One bucket stroke of `region` with its upload, repeated on one brush as taps are.
struct Bucket {
    bench::LineArt art;
    tessery::FloodFillBrush brush;
    int turn = 0;
    explicit Bucket(bench::Region region) : art(bench::MakeLineArt(region, kSide)) {
        brush.UsePixels(kSide, kSide, art.pixels, std::vector<Color32>(art.pixels.size(), Color32(255, 255, 255, 255)));
        brush.userPaintedTexture = bench::TextureOf(brush.userPaintedColors, kSide, "layer");
    }
    void Stroke() {
        static const Color32 colours[2] = {Color32(200, 40, 90, 255), Color32(30, 160, 70, 255)};
        brush.ResetAndFloodFill(art.seed, colours[turn ^= 1], 80, 1);
        brush.UploadChanges();
    }
};

}  // namespace

int main(int argc, char** argv) {
    bench::OpenHeadlessWindow();
    Scene scene;
    Bucket page(bench::Region::Page), whole(bench::Region::Whole);
    const std::string group = "stroke/2048";
    benchmark::RegisterBenchmark((group + "/ours").c_str(), [&](benchmark::State& st) {
        FreeHandStroke(st, scene);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((group + "/whole_picture_blit_copy").c_str(), [&](benchmark::State& st) {
        BareBlitsAndCopies(st, scene);
    })->Unit(benchmark::kMillisecond);
    for (auto* bucket : {&page, &whole})
        benchmark::RegisterBenchmark((group + "/one_bucket_" + (bucket == &page ? "page" : "whole")).c_str(),
                                     [bucket](benchmark::State& st) {
                                         for (auto _ : st) bucket->Stroke();
                                     })
            ->Unit(benchmark::kMillisecond);
    return bench::RunComparisons(argc, argv);
}
