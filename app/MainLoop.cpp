/*
 * Runs the engine loop until it ends by itself, or steps it at most a set number of times and then
 * takes the picture.
 */
#include "app/MainLoop.h"

#include "app/FrameAwait.h"
#include "engine/graphics/ScreenCapture.h"
#include "engine/platform/FrameLoop.h"

namespace tessery::app {

bool RunMainLoop(const MainLoopOptions& options) {
    if (!options.headless && options.screenshot.empty()) {
        engine::FrameLoop::Run();
        return true;
    }
    // Quitting ends the steps early, but a requested screenshot is still taken.
    for (int i = 0; i < options.frames && !engine::FrameLoop::IsQuitting(); ++i)
        engine::FrameLoop::Step(kScriptedFrame);
    return options.screenshot.empty() || engine::ScreenCapture::CaptureScreenshot(options.screenshot);
}

}  // namespace tessery::app
