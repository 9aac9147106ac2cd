/*
 * Measures colouring by testing each pixel twice: the line art's red says whether it is paper, the
 * colour layer whether it is still pure white. Count sums both over a range of pixels by passing
 * blocks to CountRun, with the stride fixed at compile time. LargestUncolouredRegion applies the
 * same tests to flood fill each white stretch of paper and keeps the biggest. Nothing is kept
 * between calls.
 */
#include "tessery/other/PaintingProgress.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tessery {

namespace {
// The counts over pixels first .. end - 1 of red bytes `stride` apart: a loop for each stride, on
// whole words, so that each vectorises.
template <size_t kStride>
PaintingProgress::Counts CountRun(const uint8_t* reds, const engine::Color32* colours, int tolerance, size_t first,
                                  size_t end) {
    // The bucket's test 255 - red <= tolerance, rearranged so that the loop has one comparison: at
    // tolerance 55, reds from 200 up are paper.
    const int paperFrom = 255 - tolerance;
    uint32_t paper = 0, coloured = 0;
    for (size_t i = first; i < end; ++i) {
        uint32_t word;
        std::memcpy(&word, colours + i, sizeof word);
        const uint32_t isPaper = int(reds[i * kStride]) >= paperFrom;
        paper += isPaper;
        // White means all four bytes are 255, so the word compares alike in either byte order, and
        // a pixel with lower alpha counts as coloured. Masking with isPaper keeps coloured from
        // exceeding paper.
        coloured += isPaper & uint32_t(word != 0xFFFFFFFFu);
    }
    return {paper, coloured};
}
}  // namespace

PaintingProgress::Counts PaintingProgress::Count(RedBytes lineArt, std::span<const engine::Color32> colourLayer,
                                                 int tolerance, size_t first, size_t end) {
    end = std::min({end, lineArt.size(), colourLayer.size()});
    // Blocks small enough for 32-bit sums.
    constexpr size_t kBlock = size_t(1) << 24;
    Counts counts;
    for (size_t at = first; at < end; at += kBlock) {
        const size_t stop = std::min(end, at + kBlock);
        // A RedBytes has stride 1 or 4 and no other, so two instances cover every picture.
        const Counts block = lineArt.stride() == 1
                                 ? CountRun<1>(lineArt.data(), colourLayer.data(), tolerance, at, stop)
                                 : CountRun<4>(lineArt.data(), colourLayer.data(), tolerance, at, stop);
        counts.paper += block.paper;
        counts.coloured += block.coloured;
    }
    return counts;
}

std::optional<engine::Vector2Int> PaintingProgress::LargestUncolouredRegion(
    RedBytes lineArt, std::span<const engine::Color32> colourLayer, int width, int tolerance) {
    const engine::Color32 white(255, 255, 255, 255);
    const size_t n = std::min(lineArt.size(), colourLayer.size());
    if (width <= 0 || n == 0) return std::nullopt;
    const int height = static_cast<int>(n / static_cast<size_t>(width));
    // 1 while a pixel is open paper not yet reached.
    std::vector<uint8_t> open(n);
    for (size_t i = 0; i < n; ++i) open[i] = 255 - int(lineArt[i]) <= tolerance && colourLayer[i] == white;
    std::optional<engine::Vector2Int> best;
    int64_t bestArea = 0;
    std::vector<int> stack;
    for (size_t start = 0; start < n; ++start) {
        if (!open[start]) continue;
        int64_t area = 0;
        // A pixel is closed when it is pushed, not when it is popped; otherwise several neighbours
        // could push it and its area would be counted more than once.
        open[start] = 0;
        stack.assign(1, static_cast<int>(start));
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            ++area;
            const int x = i % width, y = i / width;
            const auto visit = [&](int next) {
                if (open[next]) open[next] = 0, stack.push_back(next);
            };
            // The column tests stop a region from wrapping round the page edge: at width 10, pixel
            // 20 is column 0 of row 2, and pixel 19 is the far end of row 1.
            if (x > 0) visit(i - 1);
            if (x + 1 < width) visit(i + 1);
            if (y > 0) visit(i - width);
            if (y + 1 < height) visit(i + width);
        }
        // On equal areas the region met first stays. The point returned is the region's first
        // pixel in row order, so it lies on the region's edge, not at its middle.
        if (area > bestArea) {
            bestArea = area;
            best = engine::Vector2Int(static_cast<int>(start % width), static_cast<int>(start / width));
        }
    }
    return best;
}

}  // namespace tessery
