// Closing the gaps of a page (found once when the drawing opens) beside one bucket stroke on it, and
// a tap on the closed page beside the same tap with closing off. Then the search over every eighth
// shipped page, at its own size and at twice it (nearest neighbour), beside marking their ink alone.
#include <algorithm>
#include <deque>
#include <filesystem>

#include "bench/Comparison.h"
#include "bench/LineArtInputs.h"
#include "tessery/brushes/FloodFillBrush.h"
#include "tessery/other/GapCloser.h"

namespace {

using engine::Color32;
using tessery::FloodFillBrush;
using tessery::GapCloser;

// The join search, the ink marking and the taps all take this one value, so the rows printed
// beside each other work under the same settings.
constexpr int kTolerance = 80;
// Goes both to the fill and to JoinThickness, so the joins are drawn to suit the expansion the
// taps use.
constexpr int kExpand = 1;
const Color32 kColor(200, 40, 90, 255);
const Color32 kWhite(255, 255, 255, 255);

// Times the whole closing step: copying the art, searching it and drawing the joins. Only the gap
// limit, derived from the side, is worked out ahead of the loop.
void Closing(benchmark::State& state, const bench::LineArt& art) {
    const int maxGap = GapCloser::DefaultMaxGap(art.side);
    for (auto _ : state) {
        // Made anew each round because DrawJoins writes into it; a copy kept across rounds would
        // already hold the joins. The search reads the art itself, which stays unchanged.
        std::vector<tessery::CodedPixel> workingCopy = tessery::CodedPixel::WorkingCopyOf(art.pixels);
        GapCloser::DrawJoins(workingCopy, art.side, art.side,
                             GapCloser::FindJoins(art.pixels, art.side, art.side, kTolerance, maxGap),
                             GapCloser::JoinThickness(kExpand));
        benchmark::DoNotOptimize(workingCopy.data());
    }
}

// Taps the line art with `joins` drawn into the brush's working copy.
void Tap(benchmark::State& state, const bench::LineArt& art, const std::vector<GapCloser::Join>& joins) {
    // Brush and joins are set up once, outside the timing, so the loop measures only the reset and
    // fill. Every round reuses the same brush and seed.
    FloodFillBrush brush;
    brush.UsePixels(art.side, art.side, art.pixels, std::vector<Color32>(art.pixels.size(), kWhite));
    // Has to follow UsePixels, which gives the brush its pictures. An empty list is how the
    // callers turn closing off.
    GapCloser::DrawJoins(brush.blackAndWhiteAlphaFilledColors, art.side, art.side, joins,
                         GapCloser::JoinThickness(kExpand));
    for (auto _ : state) benchmark::DoNotOptimize(brush.ResetAndFloodFill(art.seed, kColor, kTolerance, kExpand));
}

// A square picture, stored row by row: pixel (x, y) is at y * side + x.
struct Page {
    int side = 0;
    std::vector<Color32> pixels;
};

// Every eighth shipped page in name order, scaled `scale` times.
std::vector<Page> ShippedPages(int scale) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(TESSERY_SOURCE_DIR "/assets/drawings"))
        if (entry.path().extension() == ".png") files.push_back(entry.path());
    // A directory iterator gives no fixed order, so without the sort the pages picked below could
    // differ between machines.
    std::sort(files.begin(), files.end());
    std::vector<Page> pages;
    // Takes indices 0, 8, 16 and so on: 20 files would give three candidates.
    for (size_t i = 0; i < files.size(); i += 8) {
        const engine::RgbaImage image = engine::ImageCodec::Decode(bench::ReadFile(files[i].string()));
        // Page has a single side, so a picture that isn't square is dropped. No neighbour takes
        // its place, and the sample just gets smaller.
        if (image.width != image.height) continue;
        Page page{image.width * scale, std::vector<Color32>(size_t(image.width * scale) * size_t(image.width * scale))};
        // Integer division repeats each source pixel in a scale by scale block. At scale 2, target
        // (5, 3) reads source column 2, row 1.
        for (int y = 0; y < page.side; ++y)
            for (int x = 0; x < page.side; ++x)
                std::memcpy(&page.pixels[size_t(y) * page.side + x],
                            image.pixels.data() + (size_t(y / scale) * image.width + x / scale) * 4, 4);
        pages.push_back(std::move(page));
    }
    return pages;
}

// One round covers the whole set, so the time reported is for all pages together, not for one. The
// gap limit is taken from each page's own side.
void SearchPages(benchmark::State& state, const std::vector<Page>& pages) {
    for (auto _ : state)
        for (const Page& page : pages)
            benchmark::DoNotOptimize(GapCloser::FindJoins(page.pixels, page.side, page.side, kTolerance,
                                                          GapCloser::DefaultMaxGap(page.side)));
}

// Goes over the same pages with the same tolerance as SearchPages, so the two times can be set
// side by side.
void MarkPages(benchmark::State& state, const std::vector<Page>& pages) {
    for (auto _ : state)
        for (const Page& page : pages)
            benchmark::DoNotOptimize(GapCloser::MarkInk(page.pixels, page.side, page.side, kTolerance).cells.data());
}

}  // namespace

int main(int argc, char** argv) {
    std::deque<bench::LineArt> inputs;  // stays put while benchmarks hold references
    // A deque for the same reason: emplace_back at its end leaves references to earlier elements
    // valid, where a vector could move them.
    std::deque<std::vector<GapCloser::Join>> found;
    const std::vector<GapCloser::Join> none;
    for (int side : {1024, 2048, 4096}) {
        inputs.push_back(bench::MakeLineArt(bench::Region::Page, side));
        const bench::LineArt& art = inputs.back();
        // Found here, before anything is timed, so the tap benchmarks don't pay for the search.
        const std::vector<GapCloser::Join>& joins = found.emplace_back(
            GapCloser::FindJoins(art.pixels, side, side, kTolerance, GapCloser::DefaultMaxGap(side)));
        const std::string size = std::to_string(side);
        const auto add = [](const std::string& name, auto fn) {
            benchmark::RegisterBenchmark(name.c_str(), fn)->Unit(benchmark::kMillisecond);
        };
        add("closing/page/" + size + "/ours", [&art](benchmark::State& s) { Closing(s, art); });
        // Runs the same work as tap/closing_off below; it is registered under both names so each
        // group has its own baseline.
        add("closing/page/" + size + "/bucket_stroke", [&art, &none](benchmark::State& s) { Tap(s, art, none); });
        add("tap/page/" + size + "/ours", [&art, &joins](benchmark::State& s) { Tap(s, art, joins); });
        add("tap/page/" + size + "/closing_off", [&art, &none](benchmark::State& s) { Tap(s, art, none); });
    }
    std::deque<std::vector<Page>> shipped;
    for (int scale : {1, 2}) {
        // Decoded and scaled at registration and kept until the end, so neither file reading nor
        // scaling is in the times.
        const std::vector<Page>& pages = shipped.emplace_back(ShippedPages(scale));
        const std::string name = "search/shipped_pages_x" + std::to_string(scale);
        benchmark::RegisterBenchmark((name + "/ours").c_str(), [&pages](benchmark::State& s) {
            SearchPages(s, pages);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((name + "/mark_ink").c_str(), [&pages](benchmark::State& s) {
            MarkPages(s, pages);
        })->Unit(benchmark::kMillisecond);
    }
    // The registered lambdas refer to locals of main, so they have to run before it returns.
    return bench::RunComparisons(argc, argv);
}
