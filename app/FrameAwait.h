// Waiting for a task outside the frame loop's own run: steps frames until it is done, bounded.
#pragma once

#include <stdexcept>

#include "engine/async/Task.h"
#include "engine/platform/FrameLoop.h"

namespace tessery::app {

constexpr float kScriptedFrame = 1.f / 60.f;

// Steps frames while `condition` holds, at most `maxFrames`.
template <class Condition>
void StepWhile(Condition condition, int maxFrames = 60 * 60) {
    for (int i = 0; i < maxFrames && condition(); ++i) engine::FrameLoop::Step(kScriptedFrame);
}

// Steps frames until the task finishes; its error, if any, is rethrown.
template <class T>
decltype(auto) AwaitByStepping(const engine::Task<T>& task) {
    StepWhile([&] { return !task.IsDone(); });
    if (!task.IsDone()) throw std::runtime_error("timed out waiting for the drawing");
    return task.Result();
}

}  // namespace tessery::app
