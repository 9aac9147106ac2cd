// What the screen flow needs of the page generator's screen: to open it over the gallery.
#pragma once

#include "engine/async/Task.h"

namespace tessery {

class IDrawingGeneratorController {
public:
    virtual ~IDrawingGeneratorController() = default;
    // True when the screen was opened (it logs in first when it must).
    virtual engine::Task<bool> ShowMainPanelAsync() = 0;
};

}  // namespace tessery
