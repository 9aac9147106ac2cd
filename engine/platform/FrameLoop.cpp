#include "engine/platform/FrameLoop.h"

#include <chrono>
#include <thread>
#include <vector>

#include "engine/async/Scheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

int FrameLoop::AddHook(FrameStage stage, std::function<void()> fn) {
    const int id = nextHookId_++;
    hooks_[id] = {stage, std::move(fn)};
    return id;
}

void FrameLoop::RemoveHook(int id) { hooks_.erase(id); }

void FrameLoop::RunStage(FrameStage stage) {
    std::vector<std::function<void()>> due;
    for (auto& [id, hook] : hooks_)
        if (hook.stage == stage) due.push_back(hook.fn);
    for (auto& fn : due) fn();
}

void FrameLoop::Step(float dt) {
    Time::BeginFrame(dt);
    Scene& scene = Scene::Active();
    RunStage(FrameStage::Events);
    scene.RunStart();
    scene.RunUpdate();
    RunStage(FrameStage::Poll);
    Scheduler::Main().ResumeFrameWaiters();
    RunStage(FrameStage::Tweens);
    scene.RunLateUpdate();
    RunStage(FrameStage::Render);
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
        if (targetFrameRate_ > 0) {
            const auto frameEnd = frameStart + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(1.0 / targetFrameRate_));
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

}  // namespace engine
