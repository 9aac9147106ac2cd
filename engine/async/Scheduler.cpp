#include "engine/async/Scheduler.h"

#include "engine/async/TaskFrames.h"
#include "engine/core/NonFatal.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
#ifndef __EMSCRIPTEN__
constexpr int kWorkerThreads = 2;
#endif
// Frame durations are floats and delays often are too: 0.3f is not three frames of 0.1f to the
// last bit. A delay this close to its end counts as over, so it never waits a frame too long.
constexpr double kDelayTolerance = 1e-6;
}  // namespace

Scheduler& Scheduler::Main() {
    static Scheduler scheduler;
    return scheduler;
}

Scheduler::~Scheduler() { Reset(); }

void Scheduler::Post(std::function<void()> fn) {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(fn));
}

void Scheduler::RunOnWorkerThread(std::function<void()> job) {
#ifdef __EMSCRIPTEN__
    // A page without threads runs the work at once; its result still comes back through the queue.
    job();
#else
    std::lock_guard lock(workMutex_);
    if (workers_.empty()) {
        stopping_ = false;
        for (int i = 0; i < kWorkerThreads; ++i) workers_.emplace_back([this] { WorkerLoop(); });
    }
    work_.push_back(std::move(job));
    workReady_.notify_one();
#endif
}

void Scheduler::WaitForWorkers() {
    std::unique_lock lock(workMutex_);
    WaitForWorkers(lock);
}

void Scheduler::WaitForWorkers(std::unique_lock<std::mutex>& lock) {
    workIdle_.wait(lock, [this] { return work_.empty() && busyWorkers_ == 0; });
}

void Scheduler::WorkerLoop() {
    std::unique_lock lock(workMutex_);
    for (;;) {
        workReady_.wait(lock, [this] { return stopping_ || !work_.empty(); });
        if (work_.empty()) return;
        auto job = std::move(work_.front());
        work_.pop_front();
        ++busyWorkers_;
        lock.unlock();
        job();
        job = nullptr;
        lock.lock();
        --busyWorkers_;
        workIdle_.notify_all();
    }
}

void Scheduler::AddNextFrame(std::coroutine_handle<> h, int frame) { nextFrame_.push_back({h, frame}); }
void Scheduler::AddDelay(std::coroutine_handle<> h, double seconds, int frame) {
    delays_.push_back({h, seconds, frame});
}
void Scheduler::AddCondition(std::coroutine_handle<> h, std::function<bool()> condition) {
    conditions_.push_back({h, std::move(condition)});
}
void Scheduler::AddEndOfFrame(std::coroutine_handle<> h) { endOfFrame_.push_back(h); }

void Scheduler::ResumeFrameWaiters() {
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard lock(postMutex_);
        posted.swap(posted_);
    }
    for (auto& fn : posted) {
        try {
            fn();
        } catch (...) {
            NonFatal::Report(std::current_exception());
        }
    }

    const int frame = Time::frameCount();
    // Each list is taken whole first: a task that waits again while resuming waits for a later frame.
    auto nextFrame = std::move(nextFrame_);
    nextFrame_.clear();
    for (auto& w : nextFrame) {
        if (w.frame < frame)
            w.handle.resume();
        else
            nextFrame_.push_back(w);
    }

    auto delays = std::move(delays_);
    delays_.clear();
    std::vector<std::coroutine_handle<>> due;
    for (auto& d : delays) {
        if (d.startFrame < frame) d.remaining -= Time::deltaTime();
        if (d.remaining <= kDelayTolerance && d.startFrame < frame)
            due.push_back(d.handle);
        else
            delays_.push_back(d);
    }
    for (auto h : due) h.resume();

    auto conditions = std::move(conditions_);
    conditions_.clear();
    for (auto& c : conditions) {
        if (c.condition())
            c.handle.resume();
        else
            conditions_.push_back(std::move(c));
    }
}

void Scheduler::ResumeEndOfFrame() {
    auto waiting = std::move(endOfFrame_);
    endOfFrame_.clear();
    for (auto h : waiting) h.resume();
}

void Scheduler::Reset() {
    {
        std::unique_lock lock(workMutex_);
        WaitForWorkers(lock);
        stopping_ = true;
        workReady_.notify_all();
    }
    for (auto& t : workers_) t.join();
    workers_.clear();
    // Work the workers posted back never runs; its sources go, destroying the waiting frames.
    // Dropped outside the lock: a frame's destructors may post.
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard lock(postMutex_);
        posted.swap(posted_);
    }
    posted.clear();
    auto destroyAll = [](auto& list, auto handleOf) {
        auto taken = std::move(list);
        list.clear();
        for (auto& w : taken) handleOf(w).destroy();
    };
    destroyAll(nextFrame_, [](FrameWaiter& w) { return w.handle; });
    destroyAll(delays_, [](DelayWaiter& w) { return w.handle; });
    destroyAll(conditions_, [](ConditionWaiter& w) { return w.handle; });
    destroyAll(endOfFrame_, [](std::coroutine_handle<>& h) { return h; });
    // What is left waits on something nothing will complete, such as a source in its own frame.
    TaskFrames::DestroyAll();
    // A destructor above may have queued a wait for a frame that is gone by now.
    {
        std::lock_guard lock(postMutex_);
        posted.swap(posted_);
    }
    posted.clear();
    nextFrame_.clear();
    delays_.clear();
    conditions_.clear();
    endOfFrame_.clear();
}

void NextFrame::await_suspend(std::coroutine_handle<> h) const {
    Scheduler::Main().AddNextFrame(h, Time::frameCount());
}

void Delay::await_suspend(std::coroutine_handle<> h) const {
    Scheduler::Main().AddDelay(h, seconds, Time::frameCount());
}

void WaitUntil::await_suspend(std::coroutine_handle<> h) {
    // The awaiter lives in the suspended frame, so the test can reach the condition and the
    // error slot for as long as it is queued.
    Scheduler::Main().AddCondition(h, [this] {
        try {
            return condition();
        } catch (...) {
            error = std::current_exception();
            return true;
        }
    });
}

}  // namespace engine
