// The frame's order of work, and a reset that lets go of everything still waiting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/async/FrameHooks.h"
#include "engine/async/Scheduler.h"
#include "engine/async/TaskFrames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "tests/support/EngineTest.h"

namespace tessery::testing {
namespace {

using engine::FrameHooks;
using engine::FrameLoop;
using engine::FrameStage;
using engine::Task;

class FrameLoopTest : public EngineTest {
protected:
    // The hooks capture `this` and are registered outside the fixture, so they are removed before
    // the fixture goes. Otherwise a later frame would call into a destroyed object.
    void TearDown() override {
        for (int id : hooks_) FrameHooks::Remove(id);
        EngineTest::TearDown();
    }
    void Hook(FrameStage stage, std::string name) {
        // The name is captured by copy, since the callback runs long after the parameter has gone.
        hooks_.push_back(FrameHooks::Add(stage, [this, name] { log.push_back(name); }));
    }
    std::vector<std::string> log;
    std::vector<int> hooks_;
};

// Logs its own callbacks beside the hooks' entries. `log` has to be set before the first step,
// because each callback dereferences it unchecked.
class Recorder : public engine::ComponentBase<Recorder> {
public:
    std::vector<std::string>* log = nullptr;
    std::vector<Task<>> started;
    void Start() override { log->push_back("Start"); }
    void Update() override;
    void LateUpdate() override { log->push_back("LateUpdate"); }
};

// `wait` and `name` are taken by value and so live in the coroutine's frame across the suspension.
// `log` is a reference and has to outlive the task.
Task<> After(auto wait, std::vector<std::string>& log, std::string name) {
    co_await wait;
    log.push_back(name);
}

void Recorder::Update() {
    log->push_back("Update");
    // Limited to the first frame, so each wait is started once and its entry shows in which frame
    // it resumes.
    if (engine::Time::frameCount() == 1) {
        started.push_back(After(engine::NextFrame(), *log, "next frame awaited in Update"));
        started.push_back(After(engine::EndOfFrame(), *log, "end of frame awaited in Update"));
    }
}

TEST_F(FrameLoopTest, AFrameRunsItsStagesAndWaitingTasksInTheDocumentedOrder) {
    Hook(FrameStage::Events, "Events");
    Hook(FrameStage::Input, "Input");
    Hook(FrameStage::Poll, "Poll");
    Hook(FrameStage::Tweens, "Tweens");
    Hook(FrameStage::Render, "Render");
    auto go = engine::GameObject::Create("recorder");
    go->AddComponent<Recorder>()->log = &log;
    // Created in the reverse of the order in which they resume, apart from the end-of-frame task.
    // The expected log therefore proves that the kind of wait decides the order, not the time of
    // creation.
    std::vector<Task<>> tasks;
    tasks.push_back(After(engine::EndOfFrame(), log, "end of frame"));
    tasks.push_back(After(engine::WaitUntil([] { return true; }), log, "condition"));
    tasks.push_back(After(engine::Delay(kFrame / 2), log, "delay"));
    tasks.push_back(After(engine::NextFrame(), log, "next frame"));

    Step();
    // The end-of-frame wait begun in `Update` still finishes in this frame, behind the one created
    // earlier. The next-frame wait begun there is absent, since it has to wait for the second
    // step.
    EXPECT_EQ(log, (std::vector<std::string>{"Events", "Input", "Start", "Update", "Poll", "next frame", "delay",
                                             "condition", "Tweens", "LateUpdate", "Render", "end of frame",
                                             "end of frame awaited in Update"}));
    log.clear();
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Events", "Input", "Update", "Poll", "next frame awaited in Update",
                                             "Tweens", "LateUpdate", "Render"}));
}

// Counts the frames that a reset destroyed: each waiting task holds one.
struct FrameGuard {
    // Refers to the test's counter, which therefore has to outlive every coroutine frame holding a
    // guard.
    int& alive;
    explicit FrameGuard(int& a) : alive(a) { ++alive; }
    ~FrameGuard() { --alive; }
};

Task<int> WaitOn(auto wait, int& alive) {
    // Built before the suspension, so the count rises at once. It falls when the frame is
    // destroyed, even if the body never resumes.
    FrameGuard guard(alive);
    co_await wait;
    co_return 1;
}
Task<int> AwaitTask(Task<int> task, int& alive) {
    FrameGuard guard(alive);
    co_return co_await task;
}
// The source lives inside the frame that waits on it and is never set, so only destroying that
// frame from outside can end the wait.
Task<> AwaitOwnSource(int& alive) {
    FrameGuard guard(alive);
    engine::TaskCompletionSource<int> neverSet;
    co_await neverSet.GetTask();
}

TEST_F(FrameLoopTest, ResetDestroysEveryWaitingTaskAndLeavesSourcesSafeToComplete) {
    int alive = 0;
    engine::TaskCompletionSource<int> outlivesReset;
    std::vector<Task<int>> tasks;
    {
        // An inner scope, so these handles are gone before the reset and the tasks made by
        // `AwaitTask` carry on holding the inner ones.
        std::vector<Task<int>> waiting;
        waiting.push_back(WaitOn(engine::Delay(60), alive));
        waiting.push_back(WaitOn(engine::WaitUntil([] { return false; }), alive));
        waiting.push_back(WaitOn(engine::NextFrame(), alive));
        waiting.push_back(WaitOn(engine::EndOfFrame(), alive));
        waiting.push_back(WaitOn(engine::RunOnWorker([] { return 3; }), alive));
        waiting.push_back(WaitOn(outlivesReset.GetTask(), alive));
        for (auto& t : waiting) tasks.push_back(AwaitTask(t, alive));
    }
    auto own = AwaitOwnSource(alive);
    // Six waits, six tasks awaiting them and the one with its own source make 13 frames.
    ASSERT_EQ(alive, 13);

    FrameLoop::Reset();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(engine::TaskFrames::Count(), 0u);
    // Destroyed is not completed: the surviving handles must report unfinished.
    for (auto& t : tasks) EXPECT_FALSE(t.IsDone());

    // Nobody waits on this source any more, so setting it must not resume a destroyed frame. The
    // two steps give any wrongly queued resumption a chance to run.
    outlivesReset.SetResult(1);
    Step(2);
    for (auto& t : tasks) EXPECT_FALSE(t.IsDone());
}

TEST_F(FrameLoopTest, RunStepsFramesUntilAskedToQuit) {
    // The rate is static state shared with other tests, so it is saved here and restored after the
    // run.
    const int previousRate = FrameLoop::targetFrameRate();
    FrameLoop::SetTargetFrameRate(0);
    int frames = 0;
    hooks_.push_back(FrameHooks::Add(FrameStage::Render, [&frames] {
        if (++frames == 3) FrameLoop::Quit();
    }));
    FrameLoop::Run();
    FrameLoop::SetTargetFrameRate(previousRate);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(engine::Time::frameCount(), 3);
    // The flag stays set after `Run` returns, and `Reset` is what clears it.
    EXPECT_TRUE(FrameLoop::IsQuitting());
}

TEST_F(FrameLoopTest, ResetDestroysTheSceneAndRestartsTheClock) {
    auto go = engine::GameObject::Create("left over");
    Step(3);
    // Sets the flag so that the reset has something to clear, just as the three steps move the
    // clock off zero.
    FrameLoop::Quit();
    FrameLoop::Reset();
    EXPECT_FALSE(FrameLoop::IsQuitting());
    // `go` still holds its handle, yet the object counts as dead: holding a handle doesn't keep it
    // in the scene.
    EXPECT_FALSE(engine::IsAlive(go));
    EXPECT_TRUE(engine::Scene::Active().roots().empty());
    EXPECT_EQ(engine::Time::frameCount(), 0);
    EXPECT_EQ(engine::Time::time(), 0.f);
}

}  // namespace
}  // namespace tessery::testing
