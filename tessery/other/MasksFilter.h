// One line of the region-code overlay: a label and the alpha value whose pixels it shows.
#pragma once

#include <string>

#include "engine/graphics/Color.h"

namespace tessery {

struct MasksFilter {
    std::string name;
    // The alpha value to show, 0..1 (a region code divided by 255).
    float maskValue = 0;
    engine::Color32 visualizedColor{255, 255, 255, 255};
};

}  // namespace tessery
