#include "engine/Scheduler.h"

#include "engine/Debug.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "engine/Time.h"

#include <vector>

namespace engine {

namespace {

// A due time within this margin counts as reached, so that a wait of one second
// ends after sixty frames of 1/60 s despite rounding.
constexpr double DueTolerance = 1e-6;

struct SchedulerState {
    std::vector<detail::WaitNode*> waiting;
    std::vector<detail::WaitNode*> due;
    bool ticking { false };
};

// Never destroyed, so that frames still suspended at exit stay reachable and no
// awaiter touches a dead scheduler during static destruction.
SchedulerState& State()
{
    static SchedulerState* state = new SchedulerState();
    return *state;
}

bool IsDue(detail::WaitNode& node)
{
    if (node.cancelled || node.signalled)
        return true;
    switch (node.kind) {
    case detail::WaitKind::GameTime: return Time::GameTime() + DueTolerance >= node.due && Time::FrameCount() > node.frame;
    case detail::WaitKind::RealTime: return Time::RealTime() + DueTolerance >= node.due && Time::FrameCount() > node.frame;
    case detail::WaitKind::NextFrame: return Time::FrameCount() > node.frame;
    case detail::WaitKind::Condition:
        try {
            return node.condition();
        } catch (...) {
            node.error = std::current_exception();
            return true;
        }
    case detail::WaitKind::Signal: return false;
    }
    return false;
}

}

namespace detail {

WaitNode::~WaitNode()
{
    if (Queued())
        Scheduler::Withdraw(*this);
}

void WaitNode::Start(std::coroutine_handle<> awaiting, const CancellationToken& token)
{
    handle = awaiting;
    frame = Time::FrameCount();
    Scheduler::Enqueue(*this);
    if (token.CanBeCanceled())
        cancelRegistration = token.Register([this] { cancelled = true; });
}

}

void Scheduler::Enqueue(detail::WaitNode& node)
{
    auto& state = State();
    node.dueNow = false;
    node.slot = state.waiting.size();
    state.waiting.push_back(&node);
}

void Scheduler::Withdraw(detail::WaitNode& node)
{
    if (!node.Queued())
        return;
    auto& list = node.dueNow ? State().due : State().waiting;
    list[node.slot] = nullptr;
    node.slot = detail::WaitNode::NotQueued;
}

void Scheduler::Tick()
{
    auto& state = State();
    if (state.ticking) {
        Debug::LogWarning("Scheduler::Tick called while ticking; ignored");
        return;
    }
    state.ticking = true;

    // Sort the waits into those due now and those still waiting, keeping the order they began in.
    size_t kept = 0;
    for (size_t index = 0; index < state.waiting.size(); ++index) {
        detail::WaitNode* node = state.waiting[index];
        if (!node)
            continue;
        if (IsDue(*node)) {
            node->dueNow = true;
            node->slot = state.due.size();
            state.due.push_back(node);
        } else {
            node->slot = kept;
            state.waiting[kept++] = node;
        }
    }
    state.waiting.resize(kept);

    // A resumed task may withdraw a later due wait (by stopping a routine); its slot then reads null.
    for (size_t index = 0; index < state.due.size(); ++index) {
        detail::WaitNode* node = state.due[index];
        if (!node)
            continue;
        state.due[index] = nullptr;
        node->slot = detail::WaitNode::NotQueued;
        node->dueNow = false;
        node->handle.resume();
    }
    state.due.clear();
    state.ticking = false;
}

void Scheduler::Reset()
{
    Routines::StopAll();
    detail::DestroyAllTasks();
    auto& state = State();
    for (auto* node : state.waiting)
        if (node)
            node->slot = detail::WaitNode::NotQueued;
    state.waiting.clear();
}

size_t Scheduler::PendingCount()
{
    size_t count = 0;
    for (auto* node : State().waiting)
        if (node)
            ++count;
    return count;
}

}
