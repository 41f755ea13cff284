#pragma once

#include "engine/Cancellation.h"

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

template <typename T = void>
class Task;

namespace detail {

class PromiseBase;

// What a task shares with its handles: the outcome and who waits for it. It
// outlives the coroutine frame, which frees itself as soon as the body ends.
struct TaskStateBase {
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    // A failure nobody observed is logged here, when the last handle lets go.
    ~TaskStateBase();

    std::coroutine_handle<> continuation;
    PromiseBase* promise { nullptr }; // the running frame; null once it has ended
    std::exception_ptr error;
    std::string context;
    bool done { false };
    bool observed { false };

    void RethrowIfFailed()
    {
        observed = true;
        if (error)
            std::rethrow_exception(error);
    }
};

template <typename T>
struct TaskState final : TaskStateBase {
    std::optional<T> value;
};

template <>
struct TaskState<void> final : TaskStateBase {};

// Every live task frame is listed, linked to the task awaiting it and to the
// task it awaits, and knows whether it is suspended. That is what lets a routine
// be stopped (its whole chain of frames destroyed) without ever resuming it.
class PromiseBase {
public:
    PromiseBase();
    ~PromiseBase();
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;

    template <typename Awaitable>
    auto await_transform(Awaitable&& awaitable);

    PromiseBase* Root();
    bool StopRequested() { return Root()->stopRequested; }
    bool ChainSuspended();

    std::coroutine_handle<> frame;
    std::shared_ptr<TaskStateBase> state;
    PromiseBase* parent { nullptr };
    PromiseBase* child { nullptr };
    bool suspended { false };
    bool stopRequested { false };
    PromiseBase* previousLive { nullptr };
    PromiseBase* nextLive { nullptr };
};

// Destroys the frame at the root of the chain, and with it every frame it awaits.
void DestroyChain(PromiseBase& member);
// Stops a chain now when it is suspended, or at its next suspension when it is running.
void StopChain(PromiseBase& root);
// Destroys every suspended task frame; a running chain ends at its next suspension.
void DestroyAllTasks();
size_t LiveTaskCount();

// Lets the engine's routines reach the frame behind a task handle.
struct TaskAccess {
    template <typename T>
    static PromiseBase* Promise(const Task<T>& task)
    {
        return task._state ? task._state->promise : nullptr;
    }
};

template <typename Awaitable>
decltype(auto) GetAwaiter(Awaitable&& awaitable)
{
    if constexpr (requires { std::forward<Awaitable>(awaitable).operator co_await(); })
        return std::forward<Awaitable>(awaitable).operator co_await();
    else
        return std::forward<Awaitable>(awaitable);
}

// Wraps every await in a task body to track suspension and to honour a stop
// that was requested while the chain was running.
template <typename Awaiter>
class TrackedAwaiter final {
public:
    TrackedAwaiter(Awaiter&& inner, PromiseBase& promise) : _inner(std::move(inner)), _promise(&promise) {}

    bool await_ready() { return _inner.await_ready(); }

    bool await_suspend(std::coroutine_handle<> handle)
    {
        if constexpr (requires { _inner.SetAwaitingPromise(*_promise); })
            _inner.SetAwaitingPromise(*_promise);
        _promise->suspended = true;
        using Result = decltype(_inner.await_suspend(handle));
        static_assert(std::is_void_v<Result> || std::is_same_v<Result, bool>, "await_suspend must return void or bool");
        if constexpr (std::is_same_v<Result, bool>) {
            if (!_inner.await_suspend(handle)) {
                _promise->suspended = false;
                return false;
            }
        } else {
            _inner.await_suspend(handle);
        }
        if (_promise->StopRequested())
            DestroyChain(*_promise); // this awaiter is gone from here on
        return true;
    }

    decltype(auto) await_resume()
    {
        _promise->suspended = false;
        return _inner.await_resume();
    }

private:
    Awaiter _inner;
    PromiseBase* _promise;
};

template <typename Awaitable>
auto PromiseBase::await_transform(Awaitable&& awaitable)
{
    using Awaiter = std::remove_cvref_t<decltype(GetAwaiter(std::forward<Awaitable>(awaitable)))>;
    return TrackedAwaiter<Awaiter>(Awaiter(GetAwaiter(std::forward<Awaitable>(awaitable))), *this);
}

struct FinalAwaiter {
    bool await_ready() noexcept { return false; }

    template <typename Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> handle) noexcept
    {
        PromiseBase& promise = handle.promise();
        std::shared_ptr<TaskStateBase> state = promise.state;
        PromiseBase* parent = promise.parent;
        if (parent)
            parent->child = nullptr;
        state->done = true;
        state->promise = nullptr;
        auto continuation = std::exchange(state->continuation, nullptr);
        handle.destroy();
        if (!continuation)
            return std::noop_coroutine();
        if (parent && parent->StopRequested()) {
            DestroyChain(*parent);
            return std::noop_coroutine();
        }
        return continuation;
    }

    void await_resume() noexcept {}
};

template <typename T>
class TaskPromiseCommon : public PromiseBase {
public:
    TaskPromiseCommon() { state = std::make_shared<TaskState<T>>(); }
    ~TaskPromiseCommon()
    {
        if (!state->done) { // destroyed while suspended: the task reads as cancelled
            state->done = true;
            state->promise = nullptr;
            state->continuation = nullptr;
            state->error = std::make_exception_ptr(OperationCanceled());
            state->observed = true;
        }
    }

    std::suspend_never initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { state->error = std::current_exception(); }

protected:
    TaskState<T>& TypedState() { return static_cast<TaskState<T>&>(*state); }
    std::shared_ptr<TaskState<T>> SharedState() { return std::static_pointer_cast<TaskState<T>>(state); }
};

template <typename T>
class TaskPromise final : public TaskPromiseCommon<T> {
public:
    Task<T> get_return_object();
    template <typename U>
    void return_value(U&& value)
    {
        this->TypedState().value.emplace(std::forward<U>(value));
    }
};

template <>
class TaskPromise<void> final : public TaskPromiseCommon<void> {
public:
    Task<void> get_return_object();
    void return_void() {}
};

template <typename T>
class TaskAwaiter final {
public:
    explicit TaskAwaiter(std::shared_ptr<TaskState<T>> state) : _state(std::move(state)) {}
    TaskAwaiter(TaskAwaiter&& other) noexcept
        : _state(std::move(other._state)), _awaiting(std::exchange(other._awaiting, nullptr)), _waiting(std::exchange(other._waiting, false))
    {
    }
    TaskAwaiter(const TaskAwaiter&) = delete;
    TaskAwaiter& operator=(const TaskAwaiter&) = delete;

    // The awaiting frame is being destroyed: the awaited task goes with it.
    ~TaskAwaiter()
    {
        if (!_waiting || !_state || _state->done || !_state->promise)
            return;
        PromiseBase* awaited = _state->promise;
        _state->continuation = nullptr;
        if (awaited->parent && awaited->parent->child == awaited)
            awaited->parent->child = nullptr;
        awaited->parent = nullptr;
        awaited->frame.destroy();
    }

    void SetAwaitingPromise(PromiseBase& promise) { _awaiting = &promise; }

    bool await_ready() const { return !_state || _state->done; }

    void await_suspend(std::coroutine_handle<> handle)
    {
        _state->continuation = handle;
        _waiting = true;
        if (_awaiting && _state->promise) {
            _state->promise->parent = _awaiting;
            _awaiting->child = _state->promise;
        }
    }

    T await_resume()
    {
        _waiting = false;
        if (!_state) {
            if constexpr (std::is_void_v<T>)
                return;
            else
                throw std::logic_error("Awaited an empty task");
        }
        _state->RethrowIfFailed();
        if constexpr (!std::is_void_v<T>)
            return std::move(*_state->value);
    }

private:
    std::shared_ptr<TaskState<T>> _state;
    PromiseBase* _awaiting { nullptr };
    bool _waiting { false };
};

}

// An asynchronous operation written as a coroutine. It starts at once and runs
// up to its first suspension, like an async method; `co_await task` in another
// task waits for it and rethrows its failure. Dropping the handle does not stop
// the task: it runs on, and a failure nobody observed is logged when it ends.
// Only a routine stop (or the scheduler's reset) destroys a task before its end.
// A coroutine lambda reads its captures through the closure object: keep the
// closure alive while the task runs, or pass what the body needs as parameters.
template <typename T>
class [[nodiscard]] Task final {
public:
    using promise_type = detail::TaskPromise<T>;

    // An empty task reads as completed (a Task<T> throws when awaited).
    Task() = default;
    Task(Task&&) noexcept = default;
    Task& operator=(Task&&) noexcept = default;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    bool IsCompleted() const { return !_state || _state->done; }
    bool IsFaulted() const { return _state && _state->done && _state->error; }
    bool IsCanceled() const
    {
        if (!IsFaulted())
            return false;
        try {
            std::rethrow_exception(_state->error);
        } catch (const OperationCanceled&) {
            return true;
        } catch (...) {
            return false;
        }
    }

    // The outcome of a completed task: its value, or its failure rethrown.
    decltype(auto) Result()
    {
        if (!IsCompleted())
            throw std::logic_error("Task has not completed");
        if constexpr (std::is_void_v<T>) {
            if (_state)
                _state->RethrowIfFailed();
        } else {
            if (!_state)
                throw std::logic_error("Empty task has no result");
            _state->RethrowIfFailed();
            return (*_state->value);
        }
    }

    // Lets the task run on its own; a failure is logged with the context.
    void Forget(std::string_view context = {})
    {
        if (_state && !context.empty())
            _state->context = context;
        _state.reset();
    }

    auto operator co_await() const { return detail::TaskAwaiter<T>(_state); }

private:
    friend class detail::TaskPromise<T>;
    friend struct detail::TaskAccess;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : _state(std::move(state)) {}
    std::shared_ptr<detail::TaskState<T>> _state;
};

namespace detail {

template <typename T>
Task<T> TaskPromise<T>::get_return_object()
{
    this->frame = std::coroutine_handle<TaskPromise<T>>::from_promise(*this);
    this->state->promise = this;
    return Task<T>(this->SharedState());
}

inline Task<void> TaskPromise<void>::get_return_object()
{
    frame = std::coroutine_handle<TaskPromise<void>>::from_promise(*this);
    state->promise = this;
    return Task<void>(this->SharedState());
}

}

// Runs a task nobody will await; its failure (other than a cancellation) is logged with the context.
inline void FireAndForget(Task<> task, std::string_view context = {}) { task.Forget(context); }

// Completes when every task has; rethrows the first failure in list order after all have ended.
Task<> WhenAll(std::vector<Task<>> tasks);

}
