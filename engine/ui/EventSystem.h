// The interface's pointer event system: which elements a pointer at a screen point is over.
// Pure geometry over the active canvases; no drawing involved.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class EventSystem {
public:
    // Every element of every active canvas under the point, topmost first: canvases by sorting
    // order (the later one in the scene on top when equal), and within a canvas later siblings
    // and children on top of what comes before them. Lays the canvases out first.
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
};

}  // namespace engine
