// Colour members of Utilities: colour tests with tolerances and anti-alias removal.
// The sum of a colour is r + g + b (0..765); no test reads alpha unless it says so. The tests that
// run once per pixel inside a fill are inline and allocate nothing.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <span>

#include "engine/graphics/Color.h"

namespace engine {
class Texture2D;
}

namespace tessery {

class UtilitiesColor {
public:
    // Equal sums; the channels themselves may differ: (10, 20, 30) and (30, 20, 10) pass.
    static bool ExactlyEqual(engine::Color32 target, engine::Color32 comparedColor) {
        return target.Sum() == comparedColor.Sum();
    }

    // Weighted distance |dr| * redWeight + |dg| * greenWeight + |db| * blueWeight, in single
    // precision, at most `tolerance`.
    static bool Equal(const engine::Color32& target, engine::Color32 comparedColor, int tolerance, float redWeight,
                      float greenWeight, float blueWeight) {
        const float d = static_cast<float>(std::abs(int(target.r) - int(comparedColor.r))) * redWeight +
                        static_cast<float>(std::abs(int(target.g) - int(comparedColor.g))) * greenWeight +
                        static_cast<float>(std::abs(int(target.b) - int(comparedColor.b))) * blueWeight;
        return d <= static_cast<float>(tolerance);
    }

    // 255 - r <= whiteTolerance. Only red is read: line art is grey-scale.
    static bool IsProbablyWhite(engine::Color32 target, int whiteTolerance) {
        return IsProbablyWhite(int(target.r), whiteTolerance);
    }
    // The same test on the red channel alone, for loops over whole pixel words.
    static bool IsProbablyWhite(int red, int whiteTolerance) { return 255 - red <= whiteTolerance; }

    // Black component of the colour in CMYK, 0 (white) to 100 (black).
    static float GetKInCMYK(const engine::Color32& targetColor) {
        const float c = 1.f - targetColor.r / 255.f;
        const float m = 1.f - targetColor.g / 255.f;
        const float y = 1.f - targetColor.b / 255.f;
        return 100.f * std::min({c, m, y});
    }

    // Whether the pixel's black component does not exceed `tolerance` (0..100).
    static bool IsDarker(const engine::Color32& pixel, float tolerance) { return GetKInCMYK(pixel) <= tolerance; }
    static bool IsDarker(const engine::Color32& targetColor, const engine::Color32& comparedColor) {
        return targetColor.Sum() < comparedColor.Sum();
    }
    static bool IsDarkerOrEqual(const engine::Color32& targetColor, const engine::Color32& comparedColor) {
        return targetColor.Sum() <= comparedColor.Sum();
    }
    static bool IsEqual(const engine::Color32& targetColor, const engine::Color32& comparedColor) {
        return targetColor.Sum() == comparedColor.Sum();
    }

    // |(s1 + v1) - (s2 + v2)| < SV in HSV (hue ignored); false when the difference is not a number.
    static bool EqualBy_SV(engine::Color32 target, engine::Color32 comparedColor, float SV);

    // Opaque black when 255 - r > whiteTolerance, otherwise opaque white; the old alpha is lost.
    static void RemoveAntiAlias(engine::Color32& pixel, int whiteTolerance) {
        pixel =
            255 - int(pixel.r) > whiteTolerance ? engine::Color32(0, 0, 0, 255) : engine::Color32(255, 255, 255, 255);
    }
    static void RemoveAntiAlias(std::span<engine::Color32> colors, int whiteTolerance) {
        for (engine::Color32& pixel : colors) RemoveAntiAlias(pixel, whiteTolerance);
    }
    // Rewrites the texture's CPU pixels; uploads them only when `copyResultBackToGPU`.
    static void RemoveAntiAlias(engine::Texture2D& texture2D, int whiteTolerance, bool copyResultBackToGPU);
};

}  // namespace tessery
