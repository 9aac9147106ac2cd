// Waiting for a task outside the frame loop's own run: steps frames until it is done, bounded by
// real time, since file writes and downloads take as long as the machine needs, not a number of
// frames.
#pragma once

#include <chrono>
#include <stdexcept>
#include <thread>

#include "engine/async/Task.h"
#include "engine/platform/FrameLoop.h"

namespace tessery::app {

constexpr float kScriptedFrame = 1.f / 60.f;
constexpr std::chrono::seconds kLongestWait{60};

// Steps frames while `condition` holds, for at most `seconds` of real time.
template <class Condition>
void StepWhile(Condition condition, double seconds = 60) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (condition() && std::chrono::steady_clock::now() < deadline) engine::FrameLoop::Step(kScriptedFrame);
}

// Steps frames until the task finishes, for `limit` of real time at most (work on a worker or a
// slow disk takes what it takes, however fast frames go); its error, if any, is rethrown.
template <class T>
decltype(auto) AwaitByStepping(const engine::Task<T>& task, std::chrono::milliseconds limit = kLongestWait) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!task.IsDone() && std::chrono::steady_clock::now() < deadline) {
        engine::FrameLoop::Step(kScriptedFrame);
        // Work on a worker thread needs no frames: let it have the processor.
        if (!task.IsDone()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (!task.IsDone()) throw std::runtime_error("timed out waiting for the drawing");
    return task.Result();
}

}  // namespace tessery::app
