// What the screen flow needs of the page generator's screen: to open it over the gallery.
#pragma once

#include "engine/async/Task.h"

namespace tessery {

class IDrawingGeneratorController {
public:
    // What the screen flow says when the screen cannot open for want of the service.
    static constexpr const char* kUnreachableNotice =
        "Can't reach the page generator. Check the connection and try again.";

    virtual ~IDrawingGeneratorController() = default;
    // False when the screen stayed closed (no login).
    virtual engine::Task<bool> ShowMainPanelAsync() = 0;
};

}  // namespace tessery
