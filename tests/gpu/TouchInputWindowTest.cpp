#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/TouchInput.h"
#include "engine/platform/PlatformWindow.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class TouchInputWindowTest : public tessery::testing::EngineTest {
protected:
    void TearDown() override {
        PlatformWindow::Close();
        EngineTest::TearDown();
    }
};

// The input system exists before the window (its delivery hooked in first), yet an SDL touch
// reaches the actions in the frame whose event pump takes it from SDL's queue.
TEST_F(TouchInputWindowTest, SdlEventsReachTheActionsInTheFrameThatPumpsThem) {
    auto& contact = TouchInput::Main().Primary().contact;
    int contacts = 0;
    contact.Enable();
    contact.AddPerformedHandler([&](const InputAction::CallbackContext&) { ++contacts; });
    PlatformWindow::Open({.headless = true});
    Step();

    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 3;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.5f;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    Step();
    EXPECT_EQ(contacts, 1);
}

}  // namespace
