// How much of a page has been coloured: the share of its paper (what the bucket can fill at the
// drawing's tolerance) that the colour layer no longer shows white.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/core/Math.h"
#include "engine/graphics/Color.h"
#include "tessery/other/RedBytes.h"

namespace tessery {

class PaintingProgress {
public:
    // A page this far coloured counts as finished: the last specks under the lines need no tap.
    static constexpr float kFinished = 0.98f;

    // The paper pixels among pixels first .. end - 1 (as far as both arrays reach) and how many of
    // them are coloured.
    struct Counts {
        int64_t paper = 0, coloured = 0;
    };
    static Counts Count(RedBytes lineArt, std::span<const engine::Color32> colourLayer, int tolerance, size_t first,
                        size_t end);
    // Share of the counts, 0 to 1; 0 for line art with no paper.
    static float ShareOf(Counts counts) {
        return counts.paper > 0 ? float(double(counts.coloured) / double(counts.paper)) : 0.f;
    }
    static bool IsFinished(float share) { return share >= kFinished; }
    // A pixel of the largest region (4-connected paper the colour layer still shows white) of a
    // `width`-wide page; none when every region is coloured.
    static std::optional<engine::Vector2Int> LargestUncolouredRegion(RedBytes lineArt,
                                                                     std::span<const engine::Color32> colourLayer,
                                                                     int width, int tolerance);
    // What a bar shows for `share`: all of it once the page counts as finished.
    static float Shown(float share) { return IsFinished(share) ? 1.f : share; }
};

}  // namespace tessery
