/*
 * Carries one run from building the layout to destroying it and turns its outcome into an exit
 * code. Once the layout is built, a standard exception from any later step is printed and gives 1,
 * as does a frame loop that returns false; the layout is destroyed on these paths too.
 */
#include "app/ScreensSession.h"

#include <iostream>
#include <stdexcept>

#include "app/AppSession.h"
#include "app/FrameAwait.h"
#include "app/MainLoop.h"
#include "app/ScreenLayout.h"
#include "engine/platform/PlatformEvents.h"
#include "tessery/controllers/HUDController.h"
#include "tessery/controllers/PaintController.h"
#include "tessery/data/DrawingItem.h"
#include "tessery/other/UtilitiesGeneral.h"

namespace tessery::app {

int ScreensSession::Run(const Pick& pick, const MainLoopOptions& loop) {
    ScreenLayout layout = ScreenLayout::Build();
    auto& hud = *layout.hudController;
    auto& paint = *layout.paintController;
    int status = 0;
    try {
        hud.Initialize();
        if (auto item = pick ? pick(*layout.databaseController) : nullptr) {
            UtilitiesGeneral::Print("opening '" + item->artworkName + "'");
            if (!AwaitByStepping(hud.OpenDrawingAsync(item)))
                throw std::runtime_error("'" + item->artworkName + "' could not be opened");
        } else {
            hud.ShowHUD();
        }
        const int backgroundListener = AppSession::SaveWhenHidden(hud, paint);
        if (!RunMainLoop(loop)) status = 1;
        engine::PlatformEvents::RemoveListener(backgroundListener);
        // A loop that returned false still reaches this line, so an open drawing is saved even
        // when the exit code is 1.
        if (hud.IsPainting()) AppSession::SaveAndClose(paint);
    } catch (const std::exception& e) {
        std::cerr << "tessery: " << e.what() << "\n";
        status = 1;
    }
    layout.Destroy();
    return status;
}

}  // namespace tessery::app
