/*
 * Decides when suspended coroutines continue. Each wait is a WaitNode queued by raw pointer; Tick
 * moves the nodes that have come due from waiting to due and resumes them, while Signal moves a
 * node to signalled for ResumeSignalled. A node's list and slot fields must match its real place,
 * because withdrawing and signalling go straight to that slot.
 */
#include "engine/Scheduler.h"

#include "engine/Debug.h"
#include "engine/Routine.h"
#include "engine/Task.h"
#include "engine/Time.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace engine {

namespace {

// A due time within this margin counts as reached, so that a wait of one second
// ends after ten frames of 0.1 s despite rounding.
constexpr double DueTolerance = 1e-6;

// Removed nodes leave a null in their slot instead of being erased, which would shift the others
// and make their slots wrong.
struct SchedulerState {
    std::vector<detail::WaitNode*> waiting;
    std::vector<detail::WaitNode*> due;
    std::vector<detail::WaitNode*> signalled;
    std::vector<detail::WaitNode*> resuming;
    bool ticking { false };

    std::vector<detail::WaitNode*>& ListOf(const detail::WaitNode& node)
    {
        switch (node.list) {
        case detail::WaitNode::List::Due: return due;
        case detail::WaitNode::List::Signalled: return signalled;
        case detail::WaitNode::List::Resuming: return resuming;
        default: return waiting;
        }
    }
};

// Resumes every node of the list in order; a resumed task may withdraw a later
// node (by stopping a routine), whose slot then reads null.
void ResumeAll(std::vector<detail::WaitNode*>& list)
{
    for (size_t index = 0; index < list.size(); ++index) {
        detail::WaitNode* node = list[index];
        if (!node)
            continue;
        // Unlinked before resuming, because the task may destroy this node or queue it again; the
        // node is not touched after resume().
        list[index] = nullptr;
        node->slot = detail::WaitNode::NotQueued;
        node->list = detail::WaitNode::List::Waiting;
        node->handle.resume();
    }
    list.clear();
}

// Never destroyed, so that frames still suspended at exit stay reachable and no
// awaiter touches a dead scheduler during static destruction.
SchedulerState& State()
{
    static SchedulerState* state = new SchedulerState();
    return *state;
}

bool IsDue(detail::WaitNode& node)
{
    // A cancelled wait of any kind is due at once, even a Signal wait that nobody signals.
    if (node.cancelled || node.signalled)
        return true;
    switch (node.kind) {
    // The frame check holds back even a wait of zero seconds: one begun in frame 7 is due in frame
    // 8 at the earliest, so a loop of such waits cannot spin within a frame.
    case detail::WaitKind::GameTime: return Time::GameTime() + DueTolerance >= node.due && Time::FrameCount() > node.frame;
    case detail::WaitKind::RealTime: return Time::RealTime() + DueTolerance >= node.due && Time::FrameCount() > node.frame;
    case detail::WaitKind::NextFrame: return Time::FrameCount() > node.frame;
    case detail::WaitKind::Condition:
        try {
            return node.condition();
        } catch (...) {
            // A condition that throws ends its wait, and the exception is kept on the node instead
            // of escaping from Tick.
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
    // A frame may be destroyed while it waits, so the node takes its pointer out of the list
    // before its memory goes.
    if (Queued())
        Scheduler::Withdraw(*this);
}

void WaitNode::Start(std::coroutine_handle<> awaiting, const CancellationToken& token)
{
    handle = awaiting;
    frame = Time::FrameCount();
    Scheduler::Enqueue(*this);
    // Cancelling only raises a flag; the task is resumed by a Tick that finds it due, not from
    // inside the cancel call.
    if (token.CanBeCanceled())
        cancelRegistration = token.Register([this] { cancelled = true; });
}

}

void Scheduler::Enqueue(detail::WaitNode& node)
{
    auto& state = State();
    node.list = detail::WaitNode::List::Waiting;
    node.slot = state.waiting.size();
    state.waiting.push_back(&node);
}

void Scheduler::Withdraw(detail::WaitNode& node)
{
    if (!node.Queued())
        return;
    State().ListOf(node)[node.slot] = nullptr;
    node.slot = detail::WaitNode::NotQueued;
}

void Scheduler::Signal(detail::WaitNode& node)
{
    // Set even when the node is not queued: if it is queued afterwards, the next Tick finds it
    // due. A node already in another list is about to be resumed and must not be queued twice.
    node.signalled = true;
    if (!node.Queued() || node.list != detail::WaitNode::List::Waiting)
        return;
    auto& state = State();
    state.waiting[node.slot] = nullptr;
    node.list = detail::WaitNode::List::Signalled;
    node.slot = state.signalled.size();
    state.signalled.push_back(&node);
}

void Scheduler::ResumeSignalled()
{
    auto& state = State();
    if (!state.resuming.empty())
        return; // already resuming further up the stack; that loop picks these up
    while (!state.signalled.empty()) {
        // The swap keeps every slot valid and leaves signalled empty. If task A signals B while it
        // runs, B lands there and the outer loop resumes it in the next round.
        std::swap(state.resuming, state.signalled);
        for (auto* node : state.resuming)
            if (node)
                node->list = detail::WaitNode::List::Resuming;
        ResumeAll(state.resuming);
    }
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
    // Compacts in place: kept never passes index, so only slots already read are overwritten. With
    // [A, null, B, C] and B due, A keeps slot 0, B goes to due, C moves to slot 1 and the list
    // shrinks to 2.
    for (size_t index = 0; index < state.waiting.size(); ++index) {
        detail::WaitNode* node = state.waiting[index];
        if (!node)
            continue;
        if (IsDue(*node)) {
            node->list = detail::WaitNode::List::Due;
            node->slot = state.due.size();
            state.due.push_back(node);
        } else {
            node->slot = kept;
            state.waiting[kept++] = node;
        }
    }
    state.waiting.resize(kept);

    // Resumes only after sorting, so a wait begun by a resumed task joins the compacted list and
    // is first checked in the next Tick.
    ResumeAll(state.due);
    state.ticking = false;
    // Tasks signalled by those just resumed continue within the same Tick.
    ResumeSignalled();
}

void Scheduler::Reset()
{
    Routines::StopAll();
    // Destroying the frames lets their nodes withdraw themselves, so this comes before the lists
    // are emptied.
    detail::DestroyAllTasks();
    auto& state = State();
    for (auto* list : { &state.waiting, &state.due, &state.signalled, &state.resuming }) {
        // Any node left is marked as not queued, or its destructor would later write into a slot
        // that is gone.
        for (auto* node : *list)
            if (node)
                node->slot = detail::WaitNode::NotQueued;
        list->clear();
    }
}

// Gives the real seconds until a timed wait can end, 0 when something needs checking now, and
// infinity when nothing waits on a running clock.
double Scheduler::SecondsToNextDue()
{
    double soonest = std::numeric_limits<double>::infinity();
    for (const auto* node : State().waiting) {
        if (!node)
            continue;
        if (node->cancelled || node->signalled)
            return 0;
        switch (node->kind) {
        case detail::WaitKind::NextFrame:
        case detail::WaitKind::Condition: return 0;
        case detail::WaitKind::RealTime: soonest = std::min(soonest, std::max(0.0, node->due - Time::RealTime())); break;
        case detail::WaitKind::GameTime:
            // Game time is converted to real time: 2 game seconds left at scale 0.5 take 4 real
            // ones. At scale 0 the wait cannot come due, and the division is skipped.
            if (Time::TimeScale() > 0)
                soonest = std::min(soonest, std::max(0.0, node->due - Time::GameTime()) / Time::TimeScale());
            break;
        case detail::WaitKind::Signal: break;
        }
    }
    return soonest;
}

// Counts the waiting list only; nodes already picked for resuming are left out.
size_t Scheduler::PendingCount()
{
    size_t count = 0;
    for (auto* node : State().waiting)
        if (node)
            ++count;
    return count;
}

}
