// The app's frame loop as the command line asks for it: in a window until it closes, or, headless
// or for a screenshot, a fixed number of frames under a steady clock.
#pragma once

#include <string>

namespace tessery::app {

struct MainLoopOptions {
    bool headless = false;
    int frames = 120;
    std::string screenshot;  // written after the frames when set
};

// Runs the frames; false when the screenshot could not be written.
bool RunMainLoop(const MainLoopOptions& options);

}  // namespace tessery::app
