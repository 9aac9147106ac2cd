#include "tessery/other/PaintingProgress.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tessery {

float PaintingProgress::Share(RedBytes lineArt, std::span<const engine::Color32> colourLayer, int tolerance) {
    return ShareOf(Count(lineArt, colourLayer, tolerance, 0, std::min(lineArt.size(), colourLayer.size())));
}

PaintingProgress::Counts PaintingProgress::Count(RedBytes lineArt, std::span<const engine::Color32> colourLayer,
                                                 int tolerance, size_t first, size_t end) {
    const engine::Color32 white(255, 255, 255, 255);
    Counts counts;
    end = std::min({end, lineArt.size(), colourLayer.size()});
    for (size_t i = first; i < end; ++i) {
        const bool isPaper = 255 - int(lineArt[i]) <= tolerance;
        counts.paper += isPaper;
        counts.coloured += isPaper && colourLayer[i] != white;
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
            if (x > 0) visit(i - 1);
            if (x + 1 < width) visit(i + 1);
            if (y > 0) visit(i - width);
            if (y + 1 < height) visit(i + width);
        }
        if (area > bestArea) {
            bestArea = area;
            best = engine::Vector2Int(static_cast<int>(start % width), static_cast<int>(start / width));
        }
    }
    return best;
}

}  // namespace tessery
