// What ends a bucket stroke after the fill: the colour layer handed to its texture and uploaded, as
// the brush does it (only what the stroke changed; the codes stay on the CPU), beside the whole
// copy and upload of the colour layer and a plain copy of its bytes. The fill itself is not timed.
#include <cstring>
#include <deque>

#include "bench/Comparison.h"
#include "bench/GpuSetup.h"
#include "bench/LineArtInputs.h"
#include "engine/graphics/Texture2D.h"
#include "tessery/brushes/FloodFillBrush.h"

namespace {

using engine::Color32;
using tessery::FloodFillBrush;

const Color32 kColours[2] = {Color32(200, 40, 90, 255), Color32(30, 160, 70, 255)};

// A brush bound to the line art as a stroke binds it, its textures uploaded once.
struct Bound {
    bench::LineArt art;
    FloodFillBrush brush;
    int turn = 0;

    explicit Bound(bench::LineArt lineArt) : art(std::move(lineArt)) {
        brush.UsePixels(art.side, art.side, art.pixels,
                        std::vector<Color32>(art.pixels.size(), Color32(255, 255, 255, 255)));
        brush.userPaintedTexture = engine::Texture2D::Create(art.side, art.side);
        Stroke();
        brush.userPaintedTexture->SetPixels32(brush.userPaintedColors);
        brush.userPaintedTexture->Apply();
    }
    void Stroke() {
        brush.ResetAndFloodFill(art.seed, kColours[turn], 80, 1);
        turn ^= 1;
    }
};

template <class Upload>
void TimeUploads(benchmark::State& state, Bound& b, Upload&& upload) {
    for (auto _ : state) {
        state.PauseTiming();
        b.Stroke();
        state.ResumeTiming();
        upload();
    }
}

}  // namespace

int main(int argc, char** argv) {
    bench::OpenHeadlessWindow();
    std::deque<Bound> bound;  // stays put while benchmarks hold references
    for (int side : {1024, 2048, 4096})
        for (bench::Region region : {bench::Region::Whole, bench::Region::Page}) {
            Bound& b = bound.emplace_back(bench::MakeLineArt(region, side));
            const std::string group = std::string("upload/") + bench::RegionName(region) + "/" + std::to_string(side);
            benchmark::RegisterBenchmark((group + "/ours").c_str(), [&b](benchmark::State& st) {
                TimeUploads(st, b, [&] { b.brush.UploadChanges(); });
            })->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((group + "/whole_copy_and_upload").c_str(), [&b](benchmark::State& st) {
                TimeUploads(st, b, [&] {
                    b.brush.userPaintedTexture->SetPixels32(b.brush.userPaintedColors);
                    b.brush.userPaintedTexture->Apply();
                });
            })->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((group + "/memcpy_floor").c_str(), [&b](benchmark::State& st) {
                std::vector<Color32> colours(b.art.pixels.size());
                TimeUploads(st, b, [&] {
                    std::memcpy(colours.data(), b.brush.userPaintedColors.data(), colours.size() * 4);
                    benchmark::DoNotOptimize(colours.data());
                });
            })->Unit(benchmark::kMillisecond);
        }
    return bench::RunComparisons(argc, argv);
}
