// Members of Utilities about the user interface.
#pragma once

#include "engine/core/Math.h"

namespace tessery {

class UtilitiesUI {
public:
    // Whether a pointer at `screenPosition` is on the interface: there is a hit, and the topmost
    // hit's object is on the interface layer.
    static bool IsHittingUIArea(engine::Vector2 screenPosition);
};

}  // namespace tessery
