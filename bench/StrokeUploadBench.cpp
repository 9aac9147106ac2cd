// The two texture uploads that end a bucket stroke (codes and colour layer), beside a plain copy
// of the same bytes.
#include <cstring>
#include <deque>

#include "bench/Comparison.h"
#include "bench/GpuSetup.h"
#include "engine/graphics/Texture2D.h"

namespace {

using engine::Color32;

struct Pair {
    int side;
    std::vector<Color32> codes, colours;
    engine::Ref<engine::Texture2D> codesTexture, coloursTexture;
};

}  // namespace

int main(int argc, char** argv) {
    bench::OpenHeadlessWindow();
    std::deque<Pair> pairs;
    for (int side : {1024, 2048, 4096}) {
        Pair& p = pairs.emplace_back();
        p.side = side;
        p.codes.assign(size_t(side) * side, Color32(255, 255, 255, 204));
        p.colours.assign(size_t(side) * side, Color32(200, 40, 90, 255));
        p.codesTexture = engine::Texture2D::Create(side, side);
        p.coloursTexture = engine::Texture2D::Create(side, side);
        const std::string group = "upload/" + std::to_string(side);
        benchmark::RegisterBenchmark((group + "/ours").c_str(), [&p](benchmark::State& st) {
            for (auto _ : st) {
                p.codesTexture->SetPixels32(p.codes);
                p.codesTexture->Apply();
                p.coloursTexture->SetPixels32(p.colours);
                p.coloursTexture->Apply();
            }
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((group + "/memcpy_floor").c_str(), [&p](benchmark::State& st) {
            std::vector<Color32> a(p.codes.size()), b(p.colours.size());
            for (auto _ : st) {
                std::memcpy(a.data(), p.codes.data(), a.size() * 4);
                std::memcpy(b.data(), p.colours.data(), b.size() * 4);
                benchmark::DoNotOptimize(a.data());
                benchmark::DoNotOptimize(b.data());
            }
        })->Unit(benchmark::kMillisecond);
    }
    return bench::RunComparisons(argc, argv);
}
