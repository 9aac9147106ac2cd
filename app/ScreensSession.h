// One run of the app's screens: builds the layout, initialises the screen flow, opens the drawing
// `pick` chooses (or, when it chooses none, shows the gallery), runs the frame loop and, if a
// drawing is still open when the loop ends, saves it as leaving it would.
#pragma once

#include <functional>

#include "engine/core/Object.h"

namespace tessery {
class DatabaseController;
class DrawingItem;
}  // namespace tessery

namespace tessery::app {

struct MainLoopOptions;

class ScreensSession {
public:
    // None opens the gallery; a throw stops the run with its message.
    using Pick = std::function<engine::Ref<DrawingItem>(DatabaseController&)>;

    // The process exit code.
    static int Run(const Pick& pick, const MainLoopOptions& loop);
};

}  // namespace tessery::app
