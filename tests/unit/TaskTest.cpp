// Tasks: eager start, where and when they resume, and how their errors travel.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/support/EngineTest.h"

namespace tessery::testing {
namespace {

using engine::Delay;
using engine::NextFrame;
using engine::RunOnWorker;
using engine::Task;
using engine::TaskCompletionSource;
using engine::WaitUntil;

// The coroutines below take the log by reference, and a coroutine frame stores only that
// reference. A task that writes to it must therefore finish or be dropped while the fixture lives,
// which holds for the local tasks in each test.
class TaskTest : public EngineTest {
protected:
    std::vector<std::string> log;
};

// One entry on each side of the suspension tells the part run inside the call from the part run by
// a later frame.
Task<> Inner(std::vector<std::string>& log) {
    log.push_back("inner runs");
    co_await NextFrame();
    log.push_back("inner resumes");
}

Task<> Outer(std::vector<std::string>& log) {
    log.push_back("outer runs");
    auto inner = Inner(log);
    // Logged between starting the inner task and awaiting it. Its place after "inner runs" shows
    // that the call itself starts a task, and co_await only waits for it.
    log.push_back("outer goes on");
    co_await inner;
    log.push_back("outer resumes");
}

TEST_F(TaskTest, RunsSynchronouslyToItsFirstSuspensionAndResumesAfterWhatItAwaits) {
    auto task = Outer(log);
    EXPECT_EQ(log, (std::vector<std::string>{"outer runs", "inner runs", "outer goes on"}));
    EXPECT_FALSE(task.IsDone());

    // One step is enough for both tasks: the frame resumes Inner, and Inner's end resumes Outer
    // within the same step. If each level of nesting cost a frame, "outer resumes" would be
    // missing here.
    Step();
    EXPECT_EQ(
        log, (std::vector<std::string>{"outer runs", "inner runs", "outer goes on", "inner resumes", "outer resumes"}));
    EXPECT_TRUE(task.IsDone());
}

Task<int> Immediate(int v) { co_return v * 2; }

TEST_F(TaskTest, ATaskThatNeverSuspendsIsDoneWhenItReturns) {
    auto task = Immediate(21);
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result(), 42);
}

// Notes the thread on each side of the await. Both ids belong to the caller, and the worker writes
// the first through the captured reference, so they must outlive the job as well as the task.
Task<int> ReadOnWorker(std::thread::id& workerThread, std::thread::id& resumedOn) {
    const int value = co_await RunOnWorker([&workerThread] {
        workerThread = std::this_thread::get_id();
        return 7;
    });
    resumedOn = std::this_thread::get_id();
    co_return value;
}

TEST_F(TaskTest, AwaitingWorkResumesOnTheMainThreadAtTheNextFrame) {
    std::thread::id workerThread, resumedOn;
    auto task = ReadOnWorker(workerThread, resumedOn);
    // Waiting for the workers takes timing out of the test. The job is over after this line, so a
    // task that is still not done can only be waiting for the step.
    engine::Scheduler::Main().WaitForWorkers();
    EXPECT_FALSE(task.IsDone()) << "the result waits for the main thread's resume point";

    Step();
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result(), 7);
    EXPECT_NE(workerThread, std::this_thread::get_id());
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

// A unique_ptr cannot be copied, so this compiles only if the result is moved all the way from the
// worker's lambda to the local variable.
Task<int> ReadMoveOnly() {
    auto pixels = co_await RunOnWorker([] { return std::make_unique<int>(255); });
    co_return *pixels;
}

TEST_F(TaskTest, AMoveOnlyResultComesBackFromTheWorker) {
    auto task = ReadMoveOnly();
    engine::Scheduler::Main().WaitForWorkers();
    Step();
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result(), 255);
}

Task<std::string> FailOnWorker() {
    // The lambda only throws, so its return type has to be written out. It would otherwise be
    // deduced as void, and there would be no string to return.
    co_return co_await RunOnWorker([]() -> std::string { throw std::runtime_error("disk gone"); });
}

TEST_F(TaskTest, AnErrorOnTheWorkerReachesTheAwaiter) {
    auto task = FailOnWorker();
    engine::Scheduler::Main().WaitForWorkers();
    Step();
    ASSERT_TRUE(task.IsFaulted());
    // EXPECT_THROW checks only the type. The inner catch checks the message and throws again, so
    // that the macro still sees the exception. If Result() did not throw, the catch would be
    // skipped and the macro would fail.
    EXPECT_THROW(
        {
            try {
                task.Result();
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "disk gone");
                throw;
            }
        },
        std::runtime_error);
}

TEST_F(TaskTest, PostedWorkThatThrowsIsReportedAndTheRestStillRuns) {
    std::vector<std::string> errors;
    // The listener writes to a local vector, so it has to be removed before the test returns.
    // Keeping only the Error level lets the exact comparison below hold when other lines are
    // logged.
    const int listener = engine::Log::AddListener([&errors](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    bool ranAfter = false;
    // The throwing callback is posted first, so the flag is set only if the queue is carried on
    // with after an error.
    engine::Scheduler::Main().Post([] { throw std::runtime_error("late callback"); });
    engine::Scheduler::Main().Post([&ranAfter] { ranAfter = true; });
    Step();
    engine::Log::RemoveListener(listener);
    EXPECT_TRUE(ranAfter);
    EXPECT_EQ(errors, (std::vector<std::string>{"unhandled error: late callback"}));
}

struct DelayCase {
    double seconds;
    float frame;
    // Counted from the frame in which the wait began, so 1 means the very next frame.
    int framesUntilResumed;
    friend std::ostream& operator<<(std::ostream& o, const DelayCase& c) {
        return o << c.seconds << " s in frames of " << c.frame << " s";
    }
};

class DelayTest : public TaskTest, public ::testing::WithParamInterface<DelayCase> {};

Task<> ResumeAfter(double seconds, int& resumedInFrame) {
    co_await Delay(seconds);
    resumedInFrame = engine::Time::frameCount();
}

TEST_P(DelayTest, ResumesInTheFirstFrameByWhichTheTimeHasPassed) {
    const auto c = GetParam();
    engine::FrameLoop::Step(c.frame);
    engine::FrameLoop::Step(c.frame);
    const int startFrame = engine::Time::frameCount();
    // Stays at -1 if the task never resumes, which cannot give the positive difference each case
    // expects.
    int resumedInFrame = -1;
    auto task = ResumeAfter(c.seconds, resumedInFrame);
    // Runs two frames more than expected, so that a late resume shows up as its real count. With 3
    // expected, 5 frames run, and a resume in the fourth is reported as 4.
    for (int i = 0; i < c.framesUntilResumed + 2; ++i) engine::FrameLoop::Step(c.frame);
    EXPECT_EQ(resumedInFrame - startFrame, c.framesUntilResumed);
}

// 0.051 s is 3.06 frames of 1/60 s and so takes 4, while a delay of 0 still takes one frame. Other
// cases are whole multiples that floats hit only nearly: twice 0.7f is slightly less than 1.4, yet
// 2 frames are expected, so rounding must not cost another frame.
INSTANTIATE_TEST_SUITE_P(Frames, DelayTest,
                         ::testing::Values(DelayCase{0.1, 1 / 60.f, 6}, DelayCase{0.05, 1 / 60.f, 3},
                                           DelayCase{0.051, 1 / 60.f, 4}, DelayCase{0, 1 / 60.f, 1},
                                           DelayCase{0.3f, 0.1f, 3}, DelayCase{1.4, 0.7f, 2},
                                           DelayCase{1.0f, 1 / 60.f, 60}));

// The condition counts its own calls, which makes the number of tests visible. With 3 needed it is
// false on calls 1 and 2 and true on call 3.
Task<> WaitForCount(int& tests, int needed) {
    co_await WaitUntil([&tests, needed] { return ++tests >= needed; });
}

TEST_F(TaskTest, WaitUntilTestsItsConditionOncePerFrame) {
    int tests = 0;
    auto task = WaitForCount(tests, 3);
    // Starting the wait does not test the condition; the first test belongs to the next frame.
    EXPECT_EQ(tests, 0);
    Step(2);
    EXPECT_EQ(tests, 2);
    EXPECT_FALSE(task.IsDone());
    Step();
    EXPECT_EQ(tests, 3);
    EXPECT_TRUE(task.IsDone());
    // Two more frames leave the count at 3, so a condition that has come true is not called again.
    Step(2);
    EXPECT_EQ(tests, 3);
}

Task<> WaitOnBrokenCondition() {
    co_await WaitUntil([]() -> bool { throw std::runtime_error("no such panel"); });
}

TEST_F(TaskTest, AConditionThatThrowsFailsTheWaitingTask) {
    auto task = WaitOnBrokenCondition();
    // The condition throws during this step. The error has to end up in the task, or it would
    // leave Step() and end the test here.
    Step();
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), std::runtime_error);
    Step();  // nothing is left queued
}

Task<int> FailAfterAFrame() {
    co_await NextFrame();
    throw std::runtime_error("broken file");
}
// Has no handler, so the error is thrown again at its co_await, the addition is skipped, and this
// task fails with the same error.
Task<int> PassOn() { co_return co_await FailAfterAFrame() + 1; }
Task<> Catch(std::string& caught) {
    try {
        co_await PassOn();
    } catch (const std::runtime_error& e) {
        caught = e.what();
    }
}

TEST_F(TaskTest, AnExceptionTravelsThroughNestedAwaitsToTheFirstCatch) {
    std::string caught;
    auto task = Catch(caught);
    EXPECT_TRUE(caught.empty());
    // A single step carries the error through all three tasks: FailAfterAFrame throws, PassOn
    // fails at its await, and Catch handles it.
    Step();
    EXPECT_EQ(caught, "broken file");
    EXPECT_TRUE(task.IsDone());
    // The error was handled inside the coroutine, so the outer task ends as a normal one.
    EXPECT_FALSE(task.IsFaulted());
}

Task<int> FailAtOnce() {
    throw std::invalid_argument("bad name");
    // Never reached, but needed: the co_return makes this function a coroutine. Without it the
    // exception would go straight to the caller instead of into a task.
    co_return 0;
}

TEST_F(TaskTest, AnExceptionBeforeTheFirstSuspensionFailsTheTaskAtOnce) {
    auto task = FailAtOnce();
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), std::invalid_argument);
}

// Takes the task by value, so the coroutine frame keeps its own handle after the temporary from
// GetTask() is gone.
Task<> AwaitSource(Task<int> task, int& got) { got = co_await task; }

TEST_F(TaskTest, ACompletionSourceResumesItsAwaiterWhenSetAndPassesErrorsOn) {
    TaskCompletionSource<int> source;
    int got = 0;
    auto waiting = AwaitSource(source.GetTask(), got);
    EXPECT_FALSE(waiting.IsDone());
    // The awaiter runs inside this call: the value is there on the next line with no step in
    // between.
    source.SetResult(5);
    EXPECT_EQ(got, 5);
    EXPECT_TRUE(waiting.IsDone());

    TaskCompletionSource<int> failing;
    auto failed = AwaitSource(failing.GetTask(), got);
    failing.SetException(std::make_exception_ptr(std::runtime_error("cancelled")));
    EXPECT_THROW(failed.Result(), std::runtime_error);
}

Task<std::string> NameAfterAFrame() {
    co_await NextFrame();
    co_return "Cats";
}
// The first await suspends for a frame. The second finds the task done and goes on at once, so one
// step gives all three entries. Awaiting must not move the result out, or the later reads would
// come back empty.
Task<> ReadTwice(std::vector<std::string>& seen) {
    auto task = NameAfterAFrame();
    seen.push_back(co_await task);
    seen.push_back(co_await task);
    seen.push_back(task.Result());
}

TEST_F(TaskTest, AnAwaitedTaskCanStillBeRead) {
    auto task = ReadTwice(log);
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Cats", "Cats", "Cats"}));
}

Task<> AwaitShared(Task<std::string> task, std::string& outcome) {
    try {
        outcome = co_await task;
    } catch (const std::logic_error&) {
        outcome = "refused";
    }
}

TEST_F(TaskTest, ASecondAwaiterWhileTheFirstWaitsIsRefused) {
    auto shared = NameAfterAFrame();
    std::string first, second;
    // Both calls get a copy of the same handle, so they wait on one task. The second is refused as
    // it tries to await, before any step, and the first keeps its place and still gets the name.
    auto a = AwaitShared(shared, first);
    auto b = AwaitShared(shared, second);
    EXPECT_EQ(second, "refused");
    Step();
    EXPECT_EQ(first, "Cats");
}

}  // namespace
}  // namespace tessery::testing
