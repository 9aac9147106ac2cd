// The whole app in one run: the screen layout, start-up over it (its sequence begins with the
// first frame), the frame loop, and on leaving the app (the window closed, SIGTERM, or the frames
// of a headless run done) the open drawing saved as leaving it does.
#pragma once

#include "app/ScreenLayout.h"
#include "app/StartupScreens.h"

namespace tessery {
class HUDController;
class PaintController;
}  // namespace tessery

namespace tessery::app {

struct MainLoopOptions;

class AppSession {
public:
    // Builds the scene; the window (or headless surface) must be open.
    AppSession();
    // Destroys the scene.
    ~AppSession();
    AppSession(const AppSession&) = delete;
    AppSession& operator=(const AppSession&) = delete;

    // Runs the frame loop as `loop` says, then saves the open drawing; the exit status.
    int Run(const MainLoopOptions& loop);
    // Saves the open drawing's changes and puts it away, as leaving it does; nothing when none is
    // open. Throws when the save fails.
    void SaveOpenDrawing();
    // The same for a drawing opened for painting without the screen flow.
    static void SaveAndClose(PaintController& paint);
    // Saves a changed painting, and keeps it open, when the app goes to the background (a page's
    // tab hidden or closed, where the loop never returns). The listener's id, to remove it.
    static int SaveWhenHidden(HUDController& hud, PaintController& paint);

    ScreenLayout layout;
    StartupScreens startup;
};

}  // namespace tessery::app
