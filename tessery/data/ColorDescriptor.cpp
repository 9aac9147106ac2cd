/*
 * Makes a row of related sub-colours from one entry by way of HSV. GenerateSubColors takes only
 * the hue of the entry's colour; FromHsv turns each chosen saturation and value back into RGB, and
 * SubColor wraps the result as an entry. Once wasGeneratedBefore is set, further calls return at
 * once.
 */
#include "tessery/data/ColorDescriptor.h"

#include <algorithm>
#include <cmath>

namespace tessery {

namespace {

// Hue of a colour, 0..1; 0 for a grey.
float Hue(engine::Color c) {
    const float max = std::max({c.r, c.g, c.b});
    const float delta = max - std::min({c.r, c.g, c.b});
    if (delta <= 0.f) return 0.f;
    float sector;
    if (max == c.r)
        sector = (c.g - c.b) / delta;
    else if (max == c.g)
        sector = 2.f + (c.b - c.r) / delta;
    else
        sector = 4.f + (c.r - c.g) / delta;
    const float hue = sector / 6.f;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives sector -0.5 and hue -0.083,
    // wrapped here to 0.917.
    return hue < 0.f ? hue + 1.f : hue;
}

engine::Color FromHsv(float h, float s, float v) {
    const float scaled = h * 6.f;
    const int sector = static_cast<int>(std::floor(scaled));
    const float f = scaled - static_cast<float>(sector);
    const float p = v * (1.f - s);
    const float q = v * (1.f - s * f);
    const float t = v * (1.f - s * (1.f - f));
    // Keeps the case within 0 to 5 even for a negative sector; a hue of 1 gives sector 6 and lands
    // on case 0, the same red as hue 0.
    switch (((sector % 6) + 6) % 6) {
        case 0: return {v, t, p};
        case 1: return {q, v, p};
        case 2: return {p, v, t};
        case 3: return {p, q, v};
        case 4: return {t, p, v};
        default: return {v, p, q};
    }
}

engine::Ref<ColorDescriptor> SubColor(engine::Color c) {
    auto entry = std::make_shared<ColorDescriptor>();
    entry->isColor = true;
    entry->isSubColor = true;
    entry->color = c;
    return entry;
}

}  // namespace

void ColorDescriptor::GenerateSubColors(int32_t stepsStartFrom, int32_t subColorsSteps) {
    if (!hasSubColors || !subColorsAreGenerated || wasGeneratedBefore) return;
    const float hue = Hue(color);
    const float step = static_cast<float>(subColorsSteps) / 100.f;
    std::vector<engine::Ref<ColorDescriptor>> made;
    // A step that is not positive would never reach the end of either row.
    if (stepsStartFrom <= 100 && subColorsSteps > 0) {
        float saturation = static_cast<float>(stepsStartFrom) / 100.f;
        // The integer counter decides the length of the row, so rounding in saturation cannot add
        // or drop a tint. From 40 in steps of 11 it runs 40, 51, 62, 73, 84, 95: six tints.
        for (int32_t s = stepsStartFrom; s <= 100; s += subColorsSteps, saturation += step)
            made.push_back(SubColor(FromHsv(hue, saturation, 1.f)));
        float value = 1.f;
        // The value is lowered before use, so 40 and 11 give six shades from 0.89 down to 0.34,
        // the last one darker than the starting percentage.
        for (int32_t c = 100; c > stepsStartFrom; c -= subColorsSteps) {
            value -= step;
            made.push_back(SubColor(FromHsv(hue, 1.f, value)));
        }
    }
    // If the steps were refused, this still empties subColors, and the entry still counts as
    // generated.
    subColors = std::move(made);
    wasGeneratedBefore = true;
}

}  // namespace tessery
