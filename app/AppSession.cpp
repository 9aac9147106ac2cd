/*
 * Ties the scene's life to one object and sees that painted work is not lost on the way out. While
 * the frame loop runs, a background listener saves a changed painting; once it returns, the
 * listener goes and the open drawing is saved and put away. A failed loop or a failed final save
 * gives exit status 1.
 */
#include "app/AppSession.h"

#include <iostream>

#include "app/FrameAwait.h"
#include "app/MainLoop.h"
#include "app/OwnDrawing.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/PlatformEvents.h"
#include "tessery/controllers/HUDController.h"
#include "tessery/controllers/PaintController.h"
#include "tessery/data/DrawingItem.h"
#include "tessery/other/UtilitiesGeneral.h"

namespace tessery::app {

AppSession::AppSession() : layout(ScreenLayout::Build()), startup(StartupScreens::Build(layout)) {}

AppSession::~AppSession() { layout.Destroy(); }

int AppSession::Run(const MainLoopOptions& loop) {
    const int backgroundListener = SaveWhenHidden(*layout.hudController, *layout.paintController);
    int status = RunMainLoop(loop) ? 0 : 1;
    // The listener holds references to the layout's controllers, so it must not outlive this
    // session.
    engine::PlatformEvents::RemoveListener(backgroundListener);
    try {
        SaveOpenDrawing();
    } catch (const std::exception& e) {
        std::cerr << "tessery: " << e.what() << "\n";
        status = 1;
    }
    return status;
}

void AppSession::SaveOpenDrawing() {
    auto& hud = *layout.hudController;
    // An open or a leave under way ends first; a leave saves by itself.
    StepWhile([&] { return hud.IsBusy(); });
    // IsBusy() may have ended by leaving the drawing, so whether one is still open is asked only
    // now.
    if (hud.IsPainting()) SaveAndClose(*layout.paintController);
}

int AppSession::SaveWhenHidden(HUDController& hud, PaintController& paint) {
    return engine::PlatformEvents::AddWillEnterBackgroundListener([&hud, &paint] {
        // An unchanged painting is not written again.
        if (!hud.IsPainting() || !paint.IsDirty()) return;
        try {
            AwaitByStepping(paint.SaveDrawingDataAsync());
        } catch (const std::exception& e) {
            std::cerr << "tessery: couldn't save your colours: " << e.what() << "\n";
        }
    });
}

void AppSession::SaveAndClose(PaintController& paint) {
    paint.DisableInputActions();
    // A stroke that is still ending (its splash) finishes before the drawing is put away.
    StepWhile([&] { return paint.currentStrokeCommand() != nullptr; }, 10);
    // Taken before leaving, because the name is still needed for the message afterwards.
    const auto item = paint.currentDrawingItem();
    LeaveDrawing(paint);
    paint.Hide();
    if (item) UtilitiesGeneral::Print("saved '" + item->artworkName + "'");
}

}  // namespace tessery::app
