// Line art for the benchmarks, square pictures of a given side: one region covering almost the
// whole picture, one covering a quarter, and a shipped page of many small regions scaled up.
#pragma once

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/graphics/Color.h"
#include "engine/graphics/ImageCodec.h"

namespace bench {

enum class Region { Whole, Quarter, Page };

inline const char* RegionName(Region r) {
    return r == Region::Whole ? "whole" : r == Region::Quarter ? "quarter" : "page";
}

struct LineArt {
    int side = 0;
    std::vector<engine::Color32> pixels;
    engine::Vector2 seed;
};

inline std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline const char* kShippedPage = TESSERY_SOURCE_DIR "/assets/drawings/Flowers-1.png";

inline LineArt MakeLineArt(Region region, int side) {
    const engine::Color32 white(255, 255, 255, 255), black(0, 0, 0, 255);
    LineArt art{side, std::vector<engine::Color32>(size_t(side) * side, white), {}};
    auto at = [&](int x, int y) -> engine::Color32& { return art.pixels[size_t(y) * side + x]; };
    if (region == Region::Page) {
        const engine::RgbaImage page = engine::ImageCodec::Decode(ReadFile(kShippedPage));
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const size_t from = (size_t(y * page.height / side) * page.width + x * page.width / side) * 4;
                std::memcpy(&at(x, y), page.pixels.data() + from, 4);
            }
        // The paper pixel nearest the centre along the middle row.
        art.seed = {side / 2.f + 0.5f, side / 2.f + 0.5f};
        for (int d = 0; d < side / 2; ++d)
            if (at(side / 2 + d, side / 2).r == 255) {
                art.seed.x = side / 2 + d + 0.5f;
                break;
            }
        return art;
    }
    for (int i = 0; i < side; ++i)
        for (int t = 0; t < 2; ++t) at(i, t) = at(i, side - 1 - t) = at(t, i) = at(side - 1 - t, i) = black;
    if (region == Region::Quarter)
        for (int i = 0; i < side; ++i) at(i, side / 2) = at(side / 2, i) = black;
    art.seed = {side / 4.f + 0.5f, side / 4.f + 0.5f};
    return art;
}

}  // namespace bench
