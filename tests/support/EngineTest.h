// Fixture for tests that use the engine: every global state reset before and after (the scene,
// tasks, clock, screen, input, tweens, settings, ...), a private data directory, and helpers to
// step frames by hand.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "engine/async/Scheduler.h"
#include "engine/core/GlobalState.h"
#include "engine/input/TouchInput.h"
#include "engine/platform/FrameLoop.h"
#include "engine/storage/PersistentData.h"

namespace tessery::testing {

class EngineTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    void SetUp() override {
        engine::GlobalState::ResetAll();
        // Parameterised tests have a "/" in their name; the directory must still be one level.
        std::string testName = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(testName.begin(), testName.end(), '/', '_');
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("tessery-test-" + std::to_string(std::random_device{}()) + "-" + testName);
        std::filesystem::create_directories(dataDir_);
        engine::PersistentData::SetPath(dataDir_);
    }
    void TearDown() override {
        engine::GlobalState::ResetAll();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::FrameLoop::Step(kFrame);
    }
    // Steps until `done` holds; false if it still does not after `maxFrames`.
    // Worker jobs are waited for before each frame, so file reads finish within the frames counted.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            engine::Scheduler::Main().WaitForWorkers();
            engine::FrameLoop::Step(kFrame);
        }
        return done();
    }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    // The first finger pressed at a screen point for a frame, then lifted and `framesAfter` stepped.
    void TapScreen(engine::Vector2 at, int framesAfter = 1) {
        engine::TouchInput::Main().PressFinger(0, at);
        Step();
        engine::TouchInput::Main().ReleaseFinger(0, at);
        Step(framesAfter);
    }

private:
    std::filesystem::path dataDir_;
};

}  // namespace tessery::testing
