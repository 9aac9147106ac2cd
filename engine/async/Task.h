// Task<T>: a coroutine that starts at once and runs synchronously up to its first real suspension.
// Awaiting it resumes the awaiter on the main thread when it completes; an exception fails it and
// is rethrown to the awaiter. A failed task that nobody awaits or reads is reported as non-fatal
// when its last reference goes. One awaiter at a time. `co_await task` copies a copyable value out
// (the task can still be read); `co_await SomeAsync()` or `co_await std::move(task)` moves it.
// Tasks suspend only on tasks, completion sources and the scheduler's waits: Scheduler::Reset
// destroys every frame still suspended, and only those resumers know how to let go of one.
#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/async/Coroutine.h"
#include "engine/async/TaskFrames.h"
#include "engine/core/NonFatal.h"

namespace engine {

template <class T = void>
class Task;

namespace detail {

struct TaskStateBase {
    std::exception_ptr error;
    bool done = false;
    bool observed = false;
    std::coroutine_handle<> continuation;

    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    ~TaskStateBase() {
        if (error && !observed) NonFatal::Report(error);
    }
    // Marks the task done and hands back whoever waits for it.
    std::coroutine_handle<> Complete() {
        done = true;
        return std::exchange(continuation, {});
    }
    void RethrowIfFailed() {
        observed = true;
        if (error) std::rethrow_exception(error);
    }
};

template <class T>
struct TaskState : TaskStateBase {
    std::optional<T> value;
};
template <>
struct TaskState<void> : TaskStateBase {};

template <class T>
struct PromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    void* frame = nullptr;

    template <class P>
    void Register(P& promise) {
        frame = std::coroutine_handle<P>::from_promise(promise).address();
        TaskFrames::Add(frame);
    }

    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            auto keep = h.promise().state;
            auto next = keep->Complete();
            h.destroy();
            return next ? next : std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { state->error = std::current_exception(); }

    PromiseBase() = default;
    PromiseBase(const PromiseBase&) = delete;
    // A frame destroyed before it finished (engine shutdown) takes its waiting awaiter with it.
    ~PromiseBase() {
        if (frame) TaskFrames::Remove(frame);
        if (!state->done && state->continuation) {
            auto c = std::exchange(state->continuation, {});
            c.destroy();
        }
    }
};

template <class T>
struct Promise : PromiseBase<T> {
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& v) {
        this->state->value.emplace(std::forward<U>(v));
    }
};

template <>
struct Promise<void> : PromiseBase<void> {
    Task<void> get_return_object();
    void return_void() {}
};

}  // namespace detail

template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<T>;
    using State = detail::TaskState<T>;

    Task() = default;
    explicit Task(std::shared_ptr<State> s) : state_(std::move(s)) {}

    bool IsValid() const { return state_ != nullptr; }
    bool IsDone() const { return state_ && state_->done; }
    bool IsFaulted() const { return state_ && state_->done && state_->error; }
    std::exception_ptr Exception() const {
        if (!state_) return nullptr;
        state_->observed = true;
        return state_->error;
    }

    // The value of a finished task; rethrows its error. Throws when it has not finished.
    decltype(auto) Result() const {
        if (!IsDone()) throw std::logic_error("task has not finished");
        state_->RethrowIfFailed();
        if constexpr (!std::is_void_v<T>) return static_cast<const T&>(*state_->value);
    }

    struct Awaiter {
        std::shared_ptr<State> state;
        bool moveValue = false;
        std::coroutine_handle<> waiting;

        bool await_ready() const noexcept { return state->done; }
        void await_suspend(std::coroutine_handle<> h) {
            if (state->continuation) throw std::logic_error("a task is already awaited elsewhere");
            state->continuation = waiting = h;
        }
        T await_resume() {
            state->RethrowIfFailed();
            if constexpr (std::is_copy_constructible_v<T>) {
                if (!moveValue) return *state->value;
            }
            if constexpr (!std::is_void_v<T>) return std::move(*state->value);
        }
        // The awaiting frame destroyed while suspended (engine reset): the task must not resume it.
        ~Awaiter() {
            if (waiting && state->continuation == waiting) state->continuation = {};
        }
    };
    Awaiter operator co_await() const& { return MakeAwaiter(false); }
    Awaiter operator co_await() && { return MakeAwaiter(true); }

private:
    Awaiter MakeAwaiter(bool moveValue) const {
        if (!state_) throw std::logic_error("awaiting an empty task");
        return Awaiter{state_, moveValue, {}};
    }
    std::shared_ptr<State> state_;
};

namespace detail {
template <class T>
Task<T> Promise<T>::get_return_object() {
    this->Register(*this);
    return Task<T>(this->state);
}
inline Task<void> Promise<void>::get_return_object() {
    Register(*this);
    return Task<void>(state);
}
}  // namespace detail

// A task finished from outside a coroutine (a callback, a frame-loop poll): the engine's way to
// hand out a task at once and complete it later. Complete it on the main thread.
template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource()
        : state_(std::make_shared<detail::TaskState<T>>()), guard_(std::make_shared<Guard>(state_)) {}
    Task<T> GetTask() const { return Task<T>(state_); }
    bool IsDone() const { return state_->done; }

    template <class U = T>
    void SetResult(U&& value) requires(!std::is_void_v<T>) {
        if (state_->done) return;
        state_->value.emplace(std::forward<U>(value));
        Finish();
    }
    void SetResult() requires(std::is_void_v<T>) {
        if (state_->done) return;
        Finish();
    }
    void SetException(std::exception_ptr error) {
        if (state_->done) return;
        state_->error = error;
        Finish();
    }

private:
    void Finish() {
        auto keep = state_;
        if (auto next = keep->Complete()) next.resume();
    }
    // When the last copy of the source goes without completing, nothing can resume the waiter:
    // its frame is destroyed rather than leaked.
    struct Guard {
        std::shared_ptr<detail::TaskState<T>> state;
        explicit Guard(std::shared_ptr<detail::TaskState<T>> s) : state(std::move(s)) {}
        ~Guard() {
            if (!state->done && state->continuation) std::exchange(state->continuation, {}).destroy();
        }
    };
    std::shared_ptr<detail::TaskState<T>> state_;
    std::shared_ptr<Guard> guard_;
};

}  // namespace engine
