// One entry of a colour catalogue: a plain colour, possibly with a row of lighter and darker
// sub-colours (authored, or generated once from its hue), or a texture that a brush reveals.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/graphics/Color.h"

namespace engine {
class Texture2D;
}

namespace tessery {

class ColorDescriptor {
public:
    int32_t id = 0;
    bool hasAnIcon = false;
    engine::Ref<engine::Texture2D> colorIcon;
    bool isColor = false;
    engine::Color32 color;
    bool hasSubColors = false;
    bool isSubColor = false;
    bool subColorsAreGenerated = false;
    bool wasGeneratedBefore = false;
    std::vector<engine::Ref<ColorDescriptor>> subColors;
    engine::Ref<engine::Texture2D> texture;

    // Once per entry with generated sub-colours: tints HSV(hue, s, 1) for s from stepsStartFrom
    // up to 100 percent, then shades HSV(hue, 1, v) down by subColorsSteps percent, replacing
    // `subColors`. Later calls do nothing.
    void GenerateSubColors(int32_t stepsStartFrom, int32_t subColorsSteps);
};

}  // namespace tessery
