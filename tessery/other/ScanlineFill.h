// The queue-driven scanline walk shared by the fills: from each queued point walk left while
// pixels are fillable, then fill rightwards, seeding the row above and the row below once per run
// of fillable pixels there. What "fillable" and "fill" mean is the caller's.
#pragma once

#include <cstdint>
#include <deque>

#include "engine/core/Math.h"

namespace tessery {

class ScanlineFill {
public:
    // Fills from `start` in a picture `width` wide whose last row is `height` - 1 and whose pixel
    // array holds `pixelCount` pixels. `fillable(x, y)` must turn false for a pixel once `fill(x, y)`
    // has run on it. `runStart(x, y)` is called at the first pixel of each run and `runEnd(x, y)`
    // one left of where the run stopped (left of its start when the run was empty).
    // A queued point whose index y * width + x lies outside the array ends the fill at once
    // (only the start can be such a point); the result is false then, true otherwise.
    template <class Fillable, class Fill, class RunStart, class RunEnd>
    static bool Run(engine::Vector2Int start, int width, int height, int64_t pixelCount, Fillable&& fillable,
                    Fill&& fill, RunStart&& runStart, RunEnd&& runEnd) {
        std::deque<engine::Vector2Int> queue{start};
        while (!queue.empty()) {
            int x = queue.front().x;
            const int y = queue.front().y;
            queue.pop_front();
            const int64_t index = static_cast<int64_t>(y) * width + x;
            if (index < 0 || index >= pixelCount) return false;

            while (x >= 0 && fillable(x, y)) --x;
            ++x;
            runStart(x, y);

            bool aboveOpen = false;
            bool belowOpen = false;
            for (; x < width; ++x) {
                if (!fillable(x, y)) break;
                fill(x, y);
                if (y >= 1) SeedRow(queue, x, y - 1, aboveOpen, fillable);
                if (y < height - 1) SeedRow(queue, x, y + 1, belowOpen, fillable);
            }
            runEnd(x - 1, y);
        }
        return true;
    }

    // Run without run-edge callbacks.
    template <class Fillable, class Fill>
    static bool Run(engine::Vector2Int start, int width, int height, int64_t pixelCount, Fillable&& fillable,
                    Fill&& fill) {
        auto nothing = [](int, int) {};
        return Run(start, width, height, pixelCount, fillable, fill, nothing, nothing);
    }

private:
    // Queues the first fillable pixel of each run in a neighbouring row; a line pixel closes the
    // run, so the next fillable one gets its own seed.
    template <class Fillable>
    static void SeedRow(std::deque<engine::Vector2Int>& queue, int x, int row, bool& open,
                        Fillable& fillable) {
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
