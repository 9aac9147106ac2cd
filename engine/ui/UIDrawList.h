// The interface as draw data: every active canvas in drawing order (sorting order, then scene
// order) and in each canvas its graphics in hierarchy order, parents before children. Built
// without GL, so layout and draw order can be tested headless.
#pragma once

#include <vector>

#include "engine/ui/UIDrawCommand.h"

namespace engine {

class Canvas;

class UIDrawList {
public:
    // Lays the canvases out first.
    static std::vector<UIDrawCommand> Build();
    // Root canvases of the active scene, in drawing order.
    static std::vector<Ref<Canvas>> CanvasesInDrawingOrder();
};

}  // namespace engine
