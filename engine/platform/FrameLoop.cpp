#include "engine/platform/FrameLoop.h"

#include <chrono>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/async/FrameHooks.h"
#include "engine/async/Scheduler.h"
#include "engine/core/GlobalState.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/graphics/SceneRenderer.h"
#include "engine/graphics/Screen.h"

namespace engine {

int FrameLoop::targetFrameRate() { return Screen::targetFrameRate(); }
void FrameLoop::SetTargetFrameRate(int fps) { Screen::SetTargetFrameRate(fps); }

void FrameLoop::Step(float dt) {
    Time::BeginFrame(dt);
    Scene& scene = Scene::Active();
    FrameHooks::Run(FrameStage::Events);
    FrameHooks::Run(FrameStage::Input);
    scene.RunStart();
    scene.RunUpdate();
    FrameHooks::Run(FrameStage::Poll);
    Scheduler::Main().ResumeFrameWaiters();
    FrameHooks::Run(FrameStage::Tweens);
    scene.RunLateUpdate();
    FrameHooks::Run(FrameStage::Render);
    Scheduler::Main().ResumeEndOfFrame();
}

#ifdef __EMSCRIPTEN__
void FrameLoop::Run() {
    // The browser owns the loop: one step each animation frame, which already paces it. Run never
    // returns; what called it stays on the stack, alive, as long as the page.
    emscripten_set_main_loop(
        [] {
            using Clock = std::chrono::steady_clock;
            static auto last = Clock::now();
            const auto now = Clock::now();
            const float dt = std::min(std::chrono::duration<float>(now - last).count(), 0.25f);
            last = now;
            Step(dt);
            if (quit_) emscripten_cancel_main_loop();
        },
        0, true);
}
#else
void FrameLoop::Run() {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!quit_) {
        const auto frameStart = Clock::now();
        // A long stall (a debugger, a blocking read-back) counts as one slow frame, not many.
        const float dt = std::min(std::chrono::duration<float>(frameStart - last).count(), 0.25f);
        last = frameStart;
        Step(dt);
        // A frame that presented nothing did not wait for the display: without a target it is
        // paced at 60 Hz rather than spinning.
        const bool presented = SceneRenderer::lastFrame() != SceneRenderer::Drawn::Nothing;
        const int fps = targetFrameRate() > 0 ? targetFrameRate() : presented ? 0 : 60;
        if (fps > 0) {
            const auto frameEnd =
                frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
            std::this_thread::sleep_until(frameEnd);
        }
    }
}
#endif

void FrameLoop::Reset() {
    Scene::Active().Clear();
    Scheduler::Main().Reset();
    Time::Reset();
    quit_ = false;
}

namespace {
// A clean start: the scene, waiting tasks, the clock.
[[maybe_unused]] const bool kResetRegistered = GlobalState::Register(ResetStage::Scene, [] { FrameLoop::Reset(); });
}  // namespace

}  // namespace engine
