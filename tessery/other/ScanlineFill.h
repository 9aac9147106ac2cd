// The queue-driven scanline walk shared by the fills: from each queued point walk left while
// pixels are fillable, then fill rightwards, seeding the row above and the row below once per run
// of fillable pixels there. What "fillable" and "fill" mean is the caller's.
// The region fills of UtilitiesRegion and BucketFill's start off the picture walk here; BucketFill
// walks a start inside the picture a run at a time instead, testing a block of codes at once, which a
// per-pixel callback cannot match.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace tessery {

class ScanlineFill {
public:
    // Fills from `start` in a picture `width` wide whose last row is `height` - 1 and whose pixel
    // array holds `pixelCount` pixels. `fillable(x, y)` must turn false for a pixel once `fill(x, y)`
    // has run on it. After each run `runDone(first, last, y)` is called with its first and last
    // pixel; a queued point filled since it was queued gives an empty run, last = first - 1.
    // A queued point whose index y * width + x lies outside the array ends the fill at once
    // (only the start can be such a point); the result is false then, true otherwise. A pixel whose
    // index lies outside it is not fillable: a walk from off the picture can reach past either end.
    template <class Fillable, class Fill, class RunDone>
    static bool Run(engine::Vector2Int start, int width, int height, int64_t pixelCount, Fillable&& inArray,
                    Fill&& fill, RunDone&& runDone) {
        const auto fillable = [&](int x, int y) {
            const int64_t index = static_cast<int64_t>(y) * width + x;
            return index >= 0 && index < pixelCount && inArray(x, y);
        };
        std::vector<engine::Vector2Int> queue{start};
        for (size_t next = 0; next < queue.size(); ++next) {
            if (next >= kCompactAt && next * 2 >= queue.size()) {
                // Drop the points already taken so the queue stays as short as a deque's.
                queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(next));
                next = 0;
            }
            int x = queue[next].x;
            const int y = queue[next].y;
            const int64_t index = static_cast<int64_t>(y) * width + x;
            if (index < 0 || index >= pixelCount) return false;

            while (x >= 0 && fillable(x, y)) --x;
            const int first = ++x;

            bool aboveOpen = false;
            bool belowOpen = false;
            const bool hasAbove = y >= 1;
            const bool hasBelow = y < height - 1;
            for (; x < width; ++x) {
                if (!fillable(x, y)) break;
                fill(x, y);
                if (hasAbove) SeedRow(queue, x, y - 1, aboveOpen, fillable);
                if (hasBelow) SeedRow(queue, x, y + 1, belowOpen, fillable);
            }
            runDone(first, x - 1, y);
        }
        return true;
    }

    // Run without the run callback.
    template <class Fillable, class Fill>
    static bool Run(engine::Vector2Int start, int width, int height, int64_t pixelCount, Fillable&& fillable,
                    Fill&& fill) {
        return Run(start, width, height, pixelCount, fillable, fill, [](int, int, int) {});
    }

private:
    static constexpr size_t kCompactAt = 4096;

    // Queues the first fillable pixel of each run in a neighbouring row; a line pixel closes the
    // run, so the next fillable one gets its own seed.
    template <class Fillable>
    static void SeedRow(std::vector<engine::Vector2Int>& queue, int x, int row, bool& open, const Fillable& fillable) {
        const bool here = fillable(x, row);
        if (here && !open) queue.push_back({x, row});
        open = here;
    }
};

}  // namespace tessery
