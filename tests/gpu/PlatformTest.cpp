// The platform surface: SDL events reach listeners through the frame loop, closing quits, and a
// screenshot shows what the screen cameras draw.
#include <SDL.h>

#include "engine/core/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ScreenCapture.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/platform/PlatformEvents.h"
#include "tests/support/GpuTest.h"

namespace tessery::testing {
namespace {

using namespace engine;

// Pushes events into SDL's own queue and steps the frame loop to see when they arrive, then
// renders one small sprite and reads back single pixels at its middle and just past its edge. Both
// tests alter state that outlives a test body: the registered listeners and the static screen
// size. TearDown puts these back before the base fixture takes down the rest.
class PlatformTest : public GpuTest {
protected:
    void TearDown() override {
        // A listener may capture locals of a test body that has already returned, so it has to go
        // before another event is dispatched.
        for (int id : listeners) PlatformEvents::RemoveListener(id);
        Screen::SetResolution(Screen::kDefaultWidth, Screen::kDefaultHeight);
        GpuTest::TearDown();
    }
    std::vector<int> listeners;
};

TEST_F(PlatformTest, EventsReachListenersInTheEventsStageAndCloseQuits) {
    std::vector<Uint32> seen;
    listeners.push_back(PlatformEvents::AddListener([&](const SDL_Event& e) { seen.push_back(e.type); }));
    const int removed = PlatformEvents::AddListener([&](const SDL_Event&) { FAIL() << "removed listener called"; });
    PlatformEvents::RemoveListener(removed);

    SDL_Event user{};
    user.type = SDL_USEREVENT;
    ASSERT_EQ(SDL_PushEvent(&user), 1);
    EXPECT_TRUE(seen.empty()) << "delivered before the frame";
    Step();
    // Searched for rather than compared with a one-entry list, since SDL may queue events of its
    // own, such as window events, in the same frame.
    EXPECT_NE(std::find(seen.begin(), seen.end(), Uint32(SDL_USEREVENT)), seen.end());
    EXPECT_FALSE(FrameLoop::IsQuitting());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    Step();
    EXPECT_TRUE(FrameLoop::IsQuitting());
}

TEST_F(PlatformTest, ScreenshotHasTheScreenSizeAndShowsTheSprites) {
    Screen::SetResolution(60, 40);
    auto cameraObject = GameObject::Create("Camera");
    auto camera = cameraObject->AddComponent<Camera>();
    camera->orthographicSize = 0.2f;  // 100 pixels a unit on 40 rows
    camera->backgroundColor = Color::Black();
    auto texture = Texture2D::Create(10, 10);
    texture->SetPixels32(std::vector<Color32>(100, Color32(0, 200, 0, 255)));
    texture->Apply();
    auto sprite = GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
    sprite->sprite = Sprite::Create(texture);

    auto shot = ScreenCapture::CaptureScreenshotAsTexture();
    ASSERT_EQ(shot->width(), 60);
    ASSERT_EQ(shot->height(), 40);
    // The 10-pixel sprite is centred on 60 by 40, so it covers columns 25 to 34 and rows 15 to 24:
    // (30, 20) lies inside, and (24, 20) is the first column beyond its left edge.
    EXPECT_EQ(shot->GetPixel32(30, 20), Color32(0, 200, 0, 255));
    EXPECT_EQ(shot->GetPixel32(24, 20), Color32(0, 0, 0, 255));
    EXPECT_EQ(camera->targetTexture, nullptr) << "the camera was left drawing off-screen";
}

}  // namespace
}  // namespace tessery::testing
