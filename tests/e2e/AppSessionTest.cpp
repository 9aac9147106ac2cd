// Leaving the whole app while a drawing is open, by closing the window or by SIGTERM, saves the
// colours and thumbnail as leaving the drawing does.
#include <SDL.h>

#include <csignal>
#include <filesystem>

#include "app/AppSession.h"
#include "app/DrawingCoordinates.h"
#include "app/MainLoop.h"
#include "engine/core/Time.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/services/Settings.h"
#include "tessery/brushes/BrushBase.h"
#include "tessery/brushes/BrushFactory.h"
#include "tessery/controllers/AppController.h"
#include "tessery/controllers/DatabaseController.h"
#include "tessery/controllers/HUDController.h"
#include "tessery/controllers/PaintController.h"
#include "tessery/controllers/PlayerPrefsController.h"
#include "tessery/data/ColorDescriptor.h"
#include "tessery/data/DrawingItem.h"
#include "tessery/data/PaintBrushAsset.h"
#include "tests/support/GpuTest.h"
#include "tests/support/TestTextures.h"

namespace tessery::testing {
namespace {

using namespace engine;

// Takes a whole app session from startup to a painted, unsaved drawing, then lets each case's
// function ask the app to quit. The test steps frames by hand until the app is running, the
// artwork is stored and the drawing is open. Only then does it call the leave function and hand
// control to the session's own loop, which has to notice the request, save and return 0.
struct LeaveCase {
    const char* name;
    void (*leave)();
};

class AppSessionTest : public GpuTest, public ::testing::WithParamInterface<LeaveCase> {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        Settings::Reset();
        // Points the probe at this machine, so the test needs no outside network.
        Settings::Set("connectivity_probe_url", "http://127.0.0.1:1/");
    }
    void TearDown() override {
        Settings::Reset();
        GpuTest::TearDown();
    }
};

TEST_P(AppSessionTest, LeavingTheAppWhilePaintingSavesTheColours) {
    app::AppSession session;
    auto& layout = session.layout;
    layout.playerPrefsController->SaveHasAcceptedAgreement(true);
    ASSERT_TRUE(StepUntil([&] { return session.startup.appController->state() == AppController::State::Running; }));
    auto art = BoxArt(64, "box");
    auto saving = layout.databaseController->SaveOriginalArtworkAsync(art);
    ASSERT_TRUE(StepUntil([&] { return saving.IsDone(); }));
    // Destroyed only once the save is done, because the saving task was given this texture.
    Destroy(art);
    auto item = saving.Result();
    auto& paint = *layout.paintController;
    // As a tap on its gallery cell opens it.
    auto opening = layout.hudController->OpenDrawingAsync(item);
    ASSERT_TRUE(StepUntil([&] { return opening.IsDone(); }));
    ASSERT_TRUE(opening.Result());
    // Waits until no stroke command is current, so the stroke below starts on its own.
    StepUntil([&] { return !paint.currentStrokeCommand(); });
    auto colour = std::make_shared<ColorDescriptor>();
    colour->isColor = true;
    colour->color = Color32(200, 40, 40, 255);
    layout.brushFactory->SelectedBrush()->brushAsset->SetPrefferedColor(colour);
    ASSERT_TRUE(paint.ProccessStrokeCreation(app::ScreenPointOfTexturePixel(paint, 32, 32)));
    // The task is dropped, not awaited, so the app is asked to leave without waiting for the
    // stroke to finish.
    static_cast<void>(paint.ProccessTheEndOfTheStroke());

    const int startFrame = Time::frameCount();
    GetParam().leave();
    app::MainLoopOptions loop;
    loop.headless = true;
    // Only an upper bound: if the request to leave went unnoticed, the loop would still stop and
    // the check of 1000 frames would fail instead of the test hanging.
    loop.frames = 100000;
    EXPECT_EQ(session.Run(loop), 0);
    EXPECT_LT(Time::frameCount() - startFrame, 1000) << "the loop ends when asked to";
    EXPECT_TRUE(std::filesystem::exists(dataDir() / (item->artworkName + ".png")));
    EXPECT_TRUE(std::filesystem::exists(dataDir() / (item->artworkName + "-Thumbnail.png")));
    EXPECT_FALSE(paint.CurrentDrawingSpriteRenderer());
}

// SDL copies the event into its queue, so the local may go out of scope; it waits there until
// events are next read.
void CloseTheWindow() {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&event);
}

// The signal is delivered before raise returns, so a handler must be installed by then: SIGTERM's
// default action would end the test process.
void SendSigterm() { std::raise(SIGTERM); }

INSTANTIATE_TEST_SUITE_P(Leaving, AppSessionTest,
                         ::testing::Values(LeaveCase{"WindowClosed", CloseTheWindow},
                                           LeaveCase{"Sigterm", SendSigterm}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tessery::testing
