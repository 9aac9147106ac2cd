// Waiting outside the frame loop's own run: steps frames until something is done, bounded on the
// wall clock, because file writes on workers and the network take real time however fast the
// frames go.
#pragma once

#include <chrono>
#include <stdexcept>

#include "engine/async/Task.h"
#include "engine/platform/FrameLoop.h"

namespace tessery::app {

constexpr float kScriptedFrame = 1.f / 60.f;

// Steps frames while `condition` holds, for at most `seconds` of real time (work on a worker or a
// slow disk takes what it takes, however fast frames go).
template <class Condition>
void StepWhile(Condition condition, double seconds = 60) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (condition() && std::chrono::steady_clock::now() < deadline) engine::FrameLoop::Step(kScriptedFrame);
}

// Steps frames until the task finishes; its error, if any, is rethrown.
template <class T>
decltype(auto) AwaitByStepping(const engine::Task<T>& task) {
    StepWhile([&] { return !task.IsDone(); });
    if (!task.IsDone()) throw std::runtime_error("timed out waiting for the drawing");
    return task.Result();
}

}  // namespace tessery::app
