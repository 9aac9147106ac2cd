// Waiting for a task outside the frame loop's own run: steps frames until it is done, bounded.
#pragma once

#include <chrono>
#include <stdexcept>

#include "engine/async/Task.h"
#include "engine/platform/FrameLoop.h"

namespace tessery::app {

constexpr float kScriptedFrame = 1.f / 60.f;

// Steps frames until the task finishes, for a minute of real time at most (work on a worker or
// a slow disk takes what it takes, however fast frames go); its error, if any, is rethrown.
template <class T>
decltype(auto) AwaitByStepping(const engine::Task<T>& task) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!task.IsDone() && std::chrono::steady_clock::now() < deadline) engine::FrameLoop::Step(kScriptedFrame);
    if (!task.IsDone()) throw std::runtime_error("timed out waiting for the drawing");
    return task.Result();
}

}  // namespace tessery::app
