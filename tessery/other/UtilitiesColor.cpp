/*
 * Turns a pixel into one saturation-plus-value figure to compare colours, and thresholds a whole
 * texture to black and white. The texture overload copies the pixels out, runs the span overload
 * on them and writes them back.
 */
#include "tessery/other/UtilitiesColor.h"

#include <cmath>
#include <vector>

#include "engine/graphics/Texture2D.h"

namespace tessery {

namespace {
// Saturation plus value of HSV, from the channels divided by 255.
float SaturationPlusValue(engine::Color32 c) {
    const engine::Color f = c;
    const float max = std::max({f.r, f.g, f.b});
    const float min = std::min({f.r, f.g, f.b});
    // Black has max 0 and would divide by zero, so its saturation is 0. Pure red gives 1 + 1 = 2,
    // white 0 + 1 = 1.
    const float saturation = max > 0.f ? (max - min) / max : 0.f;
    return saturation + max;
}
}  // namespace

bool UtilitiesColor::EqualBy_SV(engine::Color32 target, engine::Color32 comparedColor, float SV) {
    const float difference = std::fabs(SaturationPlusValue(target) - SaturationPlusValue(comparedColor));
    return !std::isnan(difference) && difference < SV;
}

void UtilitiesColor::RemoveAntiAlias(engine::Texture2D& texture2D, int whiteTolerance, bool copyResultBackToGPU) {
    std::vector<engine::Color32> colors = texture2D.GetPixels32();
    RemoveAntiAlias(colors, whiteTolerance);
    texture2D.SetPixels32(colors);
    if (copyResultBackToGPU) texture2D.Apply();
}

}  // namespace tessery
