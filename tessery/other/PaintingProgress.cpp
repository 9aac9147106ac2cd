#include "tessery/other/PaintingProgress.h"

#include <algorithm>
#include <cstdint>

namespace tessery {

float PaintingProgress::Share(std::span<const engine::Color32> lineArt, std::span<const engine::Color32> colourLayer,
                              int tolerance) {
    const engine::Color32 white(255, 255, 255, 255);
    int64_t paper = 0, coloured = 0;
    const size_t n = std::min(lineArt.size(), colourLayer.size());
    for (size_t i = 0; i < n; ++i) {
        const bool isPaper = 255 - int(lineArt[i].r) <= tolerance;
        paper += isPaper;
        coloured += isPaper && colourLayer[i] != white;
    }
    return paper > 0 ? float(double(coloured) / double(paper)) : 0.f;
}

}  // namespace tessery
