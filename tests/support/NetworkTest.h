// Fixture for tests that talk to real servers on 127.0.0.1: the engine fixture plus waits that
// step frames until a task finishes, bounded on the wall clock because the network runs on it.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Log.h"
#include "engine/services/GameServices.h"
#include "engine/services/Settings.h"
#include "tests/support/EngineTest.h"

namespace tessery::testing {

class NetworkTest : public EngineTest {
protected:
    static constexpr double kMaxWaitSeconds = 20;

    void SetUp() override {
        EngineTest::SetUp();
        logListener_ = engine::Log::AddListener([this](engine::LogLevel, std::string_view line) {
            std::lock_guard lock(logMutex_);
            logLines_.emplace_back(line);
        });
    }
    void TearDown() override {
        engine::Log::RemoveListener(logListener_);
        EngineTest::TearDown();
    }

    // Steps frames until `done`; false when it still does not hold after kMaxWaitSeconds.
    bool StepUntilWall(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kMaxWaitSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    template <class T>
    bool Finish(const engine::Task<T>& task) {
        return StepUntilWall([&] { return task.IsDone(); });
    }

    std::vector<std::string> LogLines() {
        std::lock_guard lock(logMutex_);
        return logLines_;
    }
    bool Logged(std::string_view part) {
        for (const auto& line : LogLines())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

private:
    int logListener_ = 0;
    std::mutex logMutex_;
    std::vector<std::string> logLines_;
};

}  // namespace tessery::testing
