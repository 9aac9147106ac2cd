// For waits on work that runs outside the frame loop (worker threads, child processes): steps
// frames under the manual clock and lets real time pass between them, up to a bound.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/async/Task.h"
#include "engine/platform/FrameLoop.h"

namespace tessery::testing {

// False when `done` still does not hold after `timeout`.
inline bool StepUntilReal(const std::function<bool()>& done,
                          std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine::FrameLoop::Step(1.f / 60.f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The result of `task` once it has finished under StepUntilReal; rethrows its error. A task that
// does not finish in time records a test failure and throws.
template <class T>
T AwaitReal(const engine::Task<T>& task) {
    EXPECT_TRUE(StepUntilReal([&] { return task.IsDone(); })) << "task did not finish";
    return task.Result();
}

// The message of the error `task` fails with once it has finished; empty when it succeeds.
template <class T>
std::string AwaitErrorReal(const engine::Task<T>& task) {
    EXPECT_TRUE(StepUntilReal([&] { return task.IsDone(); })) << "task did not finish";
    try {
        task.Result();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

}  // namespace tessery::testing
