#include "app/FrameAwait.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/async/Scheduler.h"
#include "tests/support/EngineTest.h"

namespace tessery::testing {
namespace {

class FrameAwaitTest : public EngineTest {};

engine::Task<> Never() {
    co_await engine::WaitUntil([] { return false; });
}

// Slow fsyncs make a save take seconds while frames step in microseconds: the wait is bounded by
// real time, not by a count of frames.
TEST_F(FrameAwaitTest, WaitsForSlowWorkByRealTime) {
    const auto slow = engine::RunOnWorker([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        return 7;
    });
    EXPECT_EQ(app::AwaitByStepping(slow), 7);
}

TEST_F(FrameAwaitTest, GivesUpOnWorkThatNeverEnds) {
    const auto never = Never();
    EXPECT_THROW(app::AwaitByStepping(never, std::chrono::milliseconds(200)), std::runtime_error);
}

}  // namespace
}  // namespace tessery::testing
