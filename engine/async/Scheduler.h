// The main-thread scheduler: the waits a task can await, and the queue through which work done
// elsewhere comes back to the main thread. The frame loop runs the waiters at fixed points.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/async/Task.h"

namespace engine {

class Scheduler {
public:
    static Scheduler& Main();

    // Runs `fn` on the main thread at the next resume point. Safe from any thread.
    void Post(std::function<void()> fn);
    // Runs `job` on a worker thread.
    void RunOnWorkerThread(std::function<void()> job);
    // Blocks until every worker job queued so far has finished; what they post back runs at the
    // next resume point. For tests and shutdown; never from a worker job.
    void WaitForWorkers();

    // Frame-loop entry points.
    // Posted work, tasks waiting for the next frame, delays and conditions (each tested once).
    void ResumeFrameWaiters();
    // Tasks waiting for the end of the frame.
    void ResumeEndOfFrame();

    // Finishes the queued worker jobs, then drops every waiting task: their frames are destroyed,
    // and so is every other task frame still suspended. Never from inside a task.
    void Reset();

    // Used by the awaiters below.
    void AddNextFrame(std::coroutine_handle<> h, int frame);
    void AddDelay(std::coroutine_handle<> h, double seconds, int frame);
    void AddCondition(std::coroutine_handle<> h, std::function<bool()> condition);
    void AddEndOfFrame(std::coroutine_handle<> h);

    ~Scheduler();

private:
    Scheduler() = default;
    void WorkerLoop();

    struct DelayWaiter {
        std::coroutine_handle<> handle;
        double remaining;
        int startFrame;
    };
    struct ConditionWaiter {
        std::coroutine_handle<> handle;
        std::function<bool()> condition;
    };
    struct FrameWaiter {
        std::coroutine_handle<> handle;
        int frame;
    };

    void WaitForWorkers(std::unique_lock<std::mutex>& lock);

    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;
    std::vector<FrameWaiter> nextFrame_;
    std::vector<DelayWaiter> delays_;
    std::vector<ConditionWaiter> conditions_;
    std::vector<std::coroutine_handle<>> endOfFrame_;

    std::mutex workMutex_;
    std::condition_variable workReady_;
    std::condition_variable workIdle_;
    std::deque<std::function<void()>> work_;
    int busyWorkers_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

// Resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// Resumes after the current frame has rendered.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { Scheduler::Main().AddEndOfFrame(h); }
    void await_resume() const noexcept {}
};

// Resumes in the first frame by which `seconds` of frame time have passed, counted from the
// frame after the one it started in.
struct Delay {
    double seconds;
    explicit Delay(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

// Resumes in the first frame in which `condition` holds; it is tested once per frame, from the
// frame it starts waiting in. A condition that throws fails the waiting task with its error.
// Name a condition that captures by value: GCC 12 destroys a lambda written inside
// `co_await WaitUntil(...)` a second time when the frame is destroyed while it waits.
struct WaitUntil {
    std::function<bool()> condition;
    std::exception_ptr error;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h);
    void await_resume() const {
        if (error) std::rethrow_exception(error);
    }
};

// Runs blocking work on a worker thread and resumes on the main thread with its result or error.
// `fn` must not touch state the main thread uses.
template <class F>
auto RunOnWorker(F fn) -> Task<std::invoke_result_t<F>> {
    using R = std::invoke_result_t<F>;
    TaskCompletionSource<R> source;
    auto task = source.GetTask();
    // The worker hands its copy of the source on, so the task's state is only ever let go of on
    // the main thread.
    Scheduler::Main().RunOnWorkerThread([source = std::move(source), fn = std::move(fn)]() mutable {
        std::exception_ptr error;
        if constexpr (std::is_void_v<R>) {
            try {
                fn();
            } catch (...) {
                error = std::current_exception();
            }
            Scheduler::Main().Post([source = std::move(source), error]() mutable {
                if (error)
                    source.SetException(error);
                else
                    source.SetResult();
            });
        } else {
            // Shared so that the posted work stays copyable for a move-only result.
            auto result = std::make_shared<std::optional<R>>();
            try {
                result->emplace(fn());
            } catch (...) {
                error = std::current_exception();
            }
            Scheduler::Main().Post([source = std::move(source), error, result]() mutable {
                if (error)
                    source.SetException(error);
                else
                    source.SetResult(std::move(**result));
            });
        }
    });
    return task;
}

}  // namespace engine
