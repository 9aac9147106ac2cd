#include "app/ScreensSession.h"

#include <iostream>
#include <stdexcept>

#include "app/FrameAwait.h"
#include "app/MainLoop.h"
#include "app/OwnDrawing.h"
#include "app/ScreenLayout.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/PlatformEvents.h"
#include "tessery/controllers/HUDController.h"
#include "tessery/controllers/PaintController.h"
#include "tessery/data/DrawingItem.h"
#include "tessery/other/UtilitiesGeneral.h"

namespace tessery::app {

namespace {

// Lets a stroke that is still ending (its splash) finish before the drawing is put away.
void FinishTheStroke(const PaintController& paint) {
    constexpr int kMaxFrames = 10 * 60;
    for (int i = 0; i < kMaxFrames && paint.currentStrokeCommand(); ++i) engine::FrameLoop::Step(kScriptedFrame);
}

}  // namespace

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
        // A painting open when the app goes to the background (a page's tab hidden or closed, where
        // the loop never returns) is saved then and stays open.
        const int backgroundListener = engine::PlatformEvents::AddWillEnterBackgroundListener([&] {
            if (!hud.IsPainting() || !paint.IsDirty()) return;
            try {
                AwaitByStepping(paint.SaveDrawingDataAsync());
            } catch (const std::exception& e) {
                std::cerr << "tessery: couldn't save your colours: " << e.what() << "\n";
            }
        });
        if (!RunMainLoop(loop)) status = 1;
        engine::PlatformEvents::RemoveListener(backgroundListener);
        if (hud.IsPainting()) {
            const auto item = paint.currentDrawingItem();
            paint.DisableInputActions();
            FinishTheStroke(paint);
            LeaveDrawing(paint);
            UtilitiesGeneral::Print("saved '" + item->artworkName + "'");
        }
    } catch (const std::exception& e) {
        std::cerr << "tessery: " << e.what() << "\n";
        status = 1;
    }
    layout.Destroy();
    return status;
}

}  // namespace tessery::app
