#include "engine/platform/FrameLoop.h"

#include <chrono>
#include <thread>

#include "engine/async/FrameHooks.h"
#include "engine/async/Scheduler.h"
#include "engine/core/GlobalState.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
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

void FrameLoop::Run() {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!quit_) {
        const auto frameStart = Clock::now();
        // A long stall (a debugger, a blocking read-back) counts as one slow frame, not many.
        const float dt = std::min(std::chrono::duration<float>(frameStart - last).count(), 0.25f);
        last = frameStart;
        Step(dt);
        if (targetFrameRate() > 0) {
            const auto frameEnd = frameStart + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(1.0 / targetFrameRate()));
            std::this_thread::sleep_until(frameEnd);
        }
    }
}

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
