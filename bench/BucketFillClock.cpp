// The bucket stroke beside the plain algorithm on the same pictures, timed with the clock alone so
// that the same program runs natively and as WebAssembly (a page's engine, V8 under node), where
// Google Benchmark is not built. Prints the median of each and their ratio:
//   build/bench/BucketFillClock                                   native
//   node --no-experimental-fetch build/web-build/bench/BucketFillClock.js   WebAssembly
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/LineArtInputs.h"
#include "tessery/brushes/FloodFillBrush.h"
#include "tests/support/PlainBucketFill.h"

namespace {

using engine::Color32;

constexpr int kSide = 2048;
constexpr int kRuns = 15;
constexpr int kTolerance = 80;
constexpr int kExpand = 1;
const Color32 kColor(200, 40, 90, 255);
const Color32 kPaper(255, 255, 255, 255);

template <class Fn>
double MedianMs(Fn&& fn) {
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        fn();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + kRuns / 2, times.end());
    return times[kRuns / 2];
}

}  // namespace

int main() {
    volatile float sink = 0;
    std::printf("%-8s %10s %10s %7s\n", "region", "ours ms", "plain ms", "ratio");
    for (auto region : {bench::Region::Whole, bench::Region::Quarter, bench::Region::Page}) {
        const auto art = bench::MakeLineArt(region, kSide);
        tessery::FloodFillBrush brush;
        brush.UsePixels(art.side, art.side, art.pixels, std::vector<Color32>(art.pixels.size(), kPaper));
        const double ours = MedianMs([&] { sink = brush.ResetAndFloodFill(art.seed, kColor, kTolerance, kExpand); });
        std::vector<tessery::CodedPixel> codes = tessery::PlainBucketFill::Codes(art.pixels);
        std::vector<Color32> layer(art.pixels.size(), kPaper);
        const double plain = MedianMs([&] {
            sink = tessery::PlainBucketFill::Stroke(codes, layer, art.side, art.side, art.seed, kColor, kTolerance,
                                                    kExpand);
        });
        std::printf("%-8s %10.2f %10.2f %6.2fx\n", bench::RegionName(region), ours, plain, ours / plain);
    }
    return sink < 0 ? 1 : 0;
}
