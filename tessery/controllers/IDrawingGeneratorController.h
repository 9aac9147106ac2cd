// What the screen flow needs of the page generator's screen: to open it over the gallery.
#pragma once

#include "engine/async/Task.h"

namespace tessery {

class IDrawingGeneratorController {
public:
    virtual ~IDrawingGeneratorController() = default;
    virtual engine::Task<void> ShowMainPanelAsync() = 0;
};

}  // namespace tessery
