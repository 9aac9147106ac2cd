// The bucket stroke in its plainest form, kept as the oracle for the fast one: reset every code,
// walk the scanlines from a deque classifying pixels as they are asked about, widen each filled
// pixel by its own (2e + 1)^2 square, then count the FILLED codes over the whole picture.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/graphics/Color.h"
#include "tessery/other/CodedPixel.h"
#include "tessery/other/UtilitiesColor.h"
#include "tessery/other/UtilitiesPixel.h"
#include "tessery/other/UtilitiesRegion.h"

namespace tessery {

class PlainBucketFill {
public:
    // The working copy of `lineArt` as the bucket makes it: each pixel's red, coded UNANALIZED.
    static std::vector<CodedPixel> Codes(const std::vector<engine::Color32>& lineArt) {
        std::vector<CodedPixel> codes;
        for (const engine::Color32& c : lineArt) codes.push_back({c.r, UtilitiesPixel::UNANALIZED});
        return codes;
    }

    // Fills `codes` (the working copy) and `layer` as one bucket stroke does; returns the filled
    // share.
    static float Stroke(std::vector<CodedPixel>& codes, std::vector<engine::Color32>& layer, int width, int height,
                        engine::Vector2 click, engine::Color32 color, int tolerance, int expandSize) {
        for (auto& c : codes) c.a = UtilitiesPixel::UNANALIZED;
        Fill(codes, layer, width, height, click, color, tolerance, expandSize);
        return UtilitiesRegion::AreaNormalizedSize(codes, UtilitiesPixel::FILLED);
    }

    static void Fill(std::vector<CodedPixel>& codes, std::vector<engine::Color32>& layer, int width, int height,
                     engine::Vector2 click, engine::Color32 color, int tolerance, int expandSize) {
        const auto fillable = [&](int x, int y) {
            // A walk from off the picture can reach past either end of the array.
            const int64_t index = static_cast<int64_t>(y) * width + x;
            if (index < 0 || index >= static_cast<int64_t>(codes.size())) return false;
            CodedPixel& c = codes[size_t(index)];
            if (c.a == UtilitiesPixel::UNANALIZED)
                c.a = UtilitiesColor::IsProbablyWhite(c.r, tolerance) ? UtilitiesPixel::EMPTY : UtilitiesPixel::BORDER;
            return c.a == UtilitiesPixel::EMPTY;
        };
        const auto widen = [&](int x, int y) {
            UtilitiesRegion::Expand(layer, x, y, color, width, height, expandSize);
        };
        std::deque<engine::Vector2Int> queue{{static_cast<int>(click.x), static_cast<int>(click.y)}};
        while (!queue.empty()) {
            int x = queue.front().x;
            const int y = queue.front().y;
            queue.pop_front();
            const int64_t index = static_cast<int64_t>(y) * width + x;
            if (index < 0 || index >= static_cast<int64_t>(codes.size())) return;
            while (x >= 0 && fillable(x, y)) --x;
            ++x;
            widen(x, y);
            bool aboveOpen = false, belowOpen = false;
            for (; x < width; ++x) {
                if (!fillable(x, y)) break;
                codes[y * width + x].a = UtilitiesPixel::FILLED;
                layer[y * width + x] = color;
                widen(x, y);
                if (y >= 1) Seed(queue, x, y - 1, aboveOpen, fillable);
                if (y < height - 1) Seed(queue, x, y + 1, belowOpen, fillable);
            }
            widen(x - 1, y);
        }
    }

private:
    template <class Fillable>
    static void Seed(std::deque<engine::Vector2Int>& queue, int x, int row, bool& open, Fillable& fillable) {
        if (!open) {
            if (fillable(x, row)) {
                queue.push_back({x, row});
                open = true;
            }
        } else {
            open = fillable(x, row);
        }
    }
};

}  // namespace tessery
