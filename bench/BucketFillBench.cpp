// The bucket stroke on the CPU (code reset, fill with widening 1, filled-share count) beside the
// plain algorithm, cv::floodFill, a one-pass floor, and our own fill held to its SSE2 rows, on the
// same pictures and seeds.
#include <opencv2/imgproc.hpp>

#include <cstring>
#include <deque>

#include "bench/Comparison.h"
#include "bench/LineArtInputs.h"
#include "tessery/brushes/FloodFillBrush.h"
#include "tessery/other/BucketFill.h"
#include "tessery/other/UtilitiesPixel.h"
#include "tests/support/PlainBucketFill.h"

namespace {

using engine::Color32;
using tessery::FloodFillBrush;

constexpr int kTolerance = 80;
constexpr int kExpand = 1;
const Color32 kColor(200, 40, 90, 255);

void Ours(benchmark::State& state, const bench::LineArt& art) {
    FloodFillBrush brush;
    brush.UsePixels(art.side, art.side, art.pixels,
                    std::vector<Color32>(art.pixels.size(), Color32(255, 255, 255, 255)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(brush.ResetAndFloodFill(art.seed, kColor, kTolerance, kExpand));
    }
}

// The same stroke on the kernel itself, its rows on SSE2 whatever the processor has.
void OursOnSse2(benchmark::State& state, const bench::LineArt& art) {
    std::vector<tessery::CodedPixel> codes = tessery::CodedPixel::WorkingCopyOf(art.pixels);
    std::vector<Color32> layer(art.pixels.size(), Color32(255, 255, 255, 255));
    tessery::BucketFill fill(tessery::BucketFillRows::Path::Sse2);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            fill.Fill({art.side, art.side, codes, layer}, art.seed, kColor, kTolerance, kExpand, true));
}

void Plain(benchmark::State& state, const bench::LineArt& art) {
    std::vector<tessery::CodedPixel> codes = tessery::PlainBucketFill::Codes(art.pixels);
    std::vector<Color32> layer(art.pixels.size(), Color32(255, 255, 255, 255));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            tessery::PlainBucketFill::Stroke(codes, layer, art.side, art.side, art.seed, kColor, kTolerance, kExpand));
}

// Clears the mask where the last fill marked it, as our brush resets only the codes its last tap
// wrote: the box the fill reported, with the mask's one-pixel rim around it.
void ClearWhereFilled(cv::Mat& mask, const cv::Rect& filled) {
    if (filled.area() > 0) mask(cv::Rect(filled.x, filled.y, filled.width + 2, filled.height + 2)).setTo(0);
}

// 4-connected, fixed range from the seed: paper is red >= 255 - tolerance, as ours. The mask is
// cleared where the last fill marked it, as our codes are; the picture alternates between two colours so each fill
// covers the same region.
void OpenCvColour(benchmark::State& state, const bench::LineArt& art) {
    cv::Mat rgba(art.side, art.side, CV_8UC4, const_cast<Color32*>(art.pixels.data()));
    cv::Mat image;
    cv::cvtColor(rgba, image, cv::COLOR_RGBA2RGB);
    cv::Mat mask(art.side + 2, art.side + 2, CV_8UC1);
    const cv::Point seed(int(art.seed.x), int(art.seed.y));
    const cv::Scalar colours[2] = {cv::Scalar(kColor.r, kColor.g, kColor.b), cv::Scalar(255, 255, 255)};
    int turn = 0;
    mask.setTo(0);
    cv::Rect filled;
    for (auto _ : state) {
        ClearWhereFilled(mask, filled);
        cv::floodFill(image, mask, seed, colours[turn], &filled, cv::Scalar::all(kTolerance), cv::Scalar::all(0),
                      4 | cv::FLOODFILL_FIXED_RANGE | (255 << 8));
        turn ^= 1;
        benchmark::DoNotOptimize(image.data);
    }
}

void OpenCvMaskOnly(benchmark::State& state, const bench::LineArt& art) {
    cv::Mat rgba(art.side, art.side, CV_8UC4, const_cast<Color32*>(art.pixels.data()));
    cv::Mat image;
    cv::extractChannel(rgba, image, 0);
    cv::Mat mask(art.side + 2, art.side + 2, CV_8UC1);
    const cv::Point seed(int(art.seed.x), int(art.seed.y));
    mask.setTo(0);
    cv::Rect filled;
    for (auto _ : state) {
        ClearWhereFilled(mask, filled);
        cv::floodFill(image, mask, seed, cv::Scalar(), &filled, cv::Scalar::all(kTolerance), cv::Scalar::all(0),
                      4 | cv::FLOODFILL_FIXED_RANGE | cv::FLOODFILL_MASK_ONLY | (255 << 8));
        benchmark::DoNotOptimize(mask.data);
    }
}

// What memory bandwidth allows: read the working copy, write every code and colour once, as words.
void Floor(benchmark::State& state, const bench::LineArt& art) {
    std::vector<uint16_t> codes(art.pixels.size());
    std::vector<uint32_t> layer(art.pixels.size());
    for (size_t i = 0; i < codes.size(); ++i) codes[i] = art.pixels[i].r;
    uint32_t colour;
    std::memcpy(&colour, &kColor, 4);
    for (auto _ : state) {
        uint16_t* __restrict c = codes.data();
        uint32_t* __restrict l = layer.data();
        for (size_t i = 0; i < codes.size(); ++i) {
            c[i] =
                uint16_t((c[i] & 0x00FFu) |
                         (int(c[i] & 0xFF) >= 255 - kTolerance ? 0u : unsigned(tessery::UtilitiesPixel::BORDER) << 8));
            l[i] = colour;
        }
        benchmark::DoNotOptimize(c);
        benchmark::DoNotOptimize(l);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::deque<bench::LineArt> inputs;  // stays put while benchmarks hold references
    for (int side : {1024, 2048, 4096})
        for (bench::Region region : {bench::Region::Whole, bench::Region::Quarter, bench::Region::Page}) {
            inputs.push_back(bench::MakeLineArt(region, side));
            const bench::LineArt& art = inputs.back();
            const std::string group = std::string("stroke/") + bench::RegionName(region) + "/" + std::to_string(side);
            const auto add = [&](const char* who, void (*fn)(benchmark::State&, const bench::LineArt&)) {
                benchmark::RegisterBenchmark((group + "/" + who).c_str(), [fn, &art](benchmark::State& s) {
                    fn(s, art);
                })->Unit(benchmark::kMillisecond);
            };
            add("ours", Ours);
            add("plain", Plain);
            add("ours_sse2", OursOnSse2);
            add("opencv_colour_mask", OpenCvColour);
            add("opencv_mask_only", OpenCvMaskOnly);
            add("floor", Floor);
        }
    return bench::RunComparisons(argc, argv);
}
