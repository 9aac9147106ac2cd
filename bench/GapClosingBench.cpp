// Closing the gaps of a page (found once when the drawing opens) beside one bucket stroke on it, and
// a tap on the closed page beside the same tap with closing off.
#include <deque>

#include "bench/Comparison.h"
#include "bench/LineArtInputs.h"
#include "tessery/brushes/FloodFillBrush.h"
#include "tessery/other/GapCloser.h"

namespace {

using engine::Color32;
using tessery::FloodFillBrush;
using tessery::GapCloser;

constexpr int kTolerance = 80;
constexpr int kExpand = 1;
const Color32 kColor(200, 40, 90, 255);
const Color32 kWhite(255, 255, 255, 255);

void Closing(benchmark::State& state, const bench::LineArt& art) {
    const int maxGap = GapCloser::DefaultMaxGap(art.side);
    for (auto _ : state) {
        std::vector<Color32> pixels = art.pixels;
        GapCloser::DrawJoins(pixels, art.side, art.side,
                             GapCloser::FindJoins(pixels, art.side, art.side, kTolerance, maxGap),
                             GapCloser::JoinThickness(kExpand));
        benchmark::DoNotOptimize(pixels.data());
    }
}

void Tap(benchmark::State& state, const std::vector<Color32>& lineArt, const bench::LineArt& art) {
    FloodFillBrush brush;
    brush.UsePixels(art.side, art.side, lineArt, std::vector<Color32>(lineArt.size(), kWhite));
    for (auto _ : state) benchmark::DoNotOptimize(brush.ResetAndFloodFill(art.seed, kColor, kTolerance, kExpand));
}

}  // namespace

int main(int argc, char** argv) {
    std::deque<bench::LineArt> inputs;  // stays put while benchmarks hold references
    std::deque<std::vector<Color32>> closed;
    for (int side : {1024, 2048, 4096}) {
        inputs.push_back(bench::MakeLineArt(bench::Region::Page, side));
        const bench::LineArt& art = inputs.back();
        closed.push_back(art.pixels);
        std::vector<Color32>& closedArt = closed.back();
        GapCloser::DrawJoins(closedArt, side, side,
                             GapCloser::FindJoins(closedArt, side, side, kTolerance, GapCloser::DefaultMaxGap(side)),
                             GapCloser::JoinThickness(kExpand));
        const std::string size = std::to_string(side);
        const auto add = [](const std::string& name, auto fn) {
            benchmark::RegisterBenchmark(name.c_str(), fn)->Unit(benchmark::kMillisecond);
        };
        add("closing/page/" + size + "/ours", [&art](benchmark::State& s) { Closing(s, art); });
        add("closing/page/" + size + "/bucket_stroke", [&art](benchmark::State& s) { Tap(s, art.pixels, art); });
        add("tap/page/" + size + "/ours", [&art, &closedArt](benchmark::State& s) { Tap(s, closedArt, art); });
        add("tap/page/" + size + "/closing_off", [&art](benchmark::State& s) { Tap(s, art.pixels, art); });
    }
    return bench::RunComparisons(argc, argv);
}
