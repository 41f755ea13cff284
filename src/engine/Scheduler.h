#pragma once

#include "engine/Cancellation.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>

namespace engine {

namespace detail {

enum class WaitKind : uint8_t { GameTime, RealTime, NextFrame, Condition, Signal };

// One suspended await, owned by the awaiter that sits in the coroutine frame;
// the scheduler only points at it. Destroying the awaiter withdraws it.
struct WaitNode {
    static constexpr size_t NotQueued = std::numeric_limits<size_t>::max();

    WaitNode() = default;
    // Only ever moved before it is queued (an awaiter travels into the frame first).
    WaitNode(WaitNode&& other) noexcept
        : kind(other.kind), condition(std::move(other.condition)), error(std::move(other.error)), cancelled(other.cancelled)
    {
    }
    WaitNode& operator=(WaitNode&&) = delete;
    ~WaitNode();

    std::coroutine_handle<> handle;
    WaitKind kind { WaitKind::NextFrame };
    double due { 0 };
    int64_t frame { 0 };
    std::function<bool()> condition;
    std::exception_ptr error;
    CancellationRegistration cancelRegistration;
    bool cancelled { false };
    bool signalled { false };
    enum class List : uint8_t { Waiting, Due, Signalled, Resuming } list { List::Waiting };
    size_t slot { NotQueued };

    bool Queued() const { return slot != NotQueued; }
    // Queues the await and, when the token can cancel, arranges for it to be resumed cancelled.
    void Start(std::coroutine_handle<> awaiting, const CancellationToken& token);
};

}

// Resumes the tasks, routines and delayed calls that are due this frame. Every
// resumption happens here, on the main thread, in the order the waits began.
class Scheduler final {
public:
    static void Tick();

    // Drops every routine and destroys every suspended task (a task running the
    // call ends at its next await). Tests call it in tear-down; the application at shutdown.
    static void Reset();

    static size_t PendingCount();
    // Real seconds until a suspended wait falls due: 0 when one waits for the next frame
    // or a condition (checked every frame), infinity when none waits on time. Waits on a
    // signal end with their tween, which the tween manager accounts for.
    static double SecondsToNextDue();

    // Machinery for awaiters.
    static void Enqueue(detail::WaitNode& node);
    static void Withdraw(detail::WaitNode& node);
    // Marks a wait as ended by its event (a tween's end); ResumeSignalled resumes it.
    static void Signal(detail::WaitNode& node);
    static void ResumeSignalled();
};

}
