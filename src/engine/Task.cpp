/*
 * Tracks live task frames in a list and in parent-child chains, so that a suspended chain can be
 * destroyed from its root without being resumed. A running chain only gets stopRequested, which
 * takes effect at its next suspension. The list is plain global state with no locking.
 */
#include "engine/Task.h"

#include "engine/Debug.h"

namespace engine {

namespace detail {

namespace {

PromiseBase* liveHead = nullptr;
size_t liveCount = 0;

}

TaskStateBase::~TaskStateBase()
{
    if (!error || observed)
        return;
    std::string_view where = context.empty() ? std::string_view("Unobserved task failure") : std::string_view(context);
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceled&) {
        // Cancellation is how abandoned work ends; it is not a failure.
    } catch (const std::exception& failure) {
        Debug::LogException(failure, where);
    } catch (...) {
        Debug::LogError(std::string(where) + ": unknown exception");
    }
}

PromiseBase::PromiseBase()
{
    nextLive = liveHead;
    if (liveHead)
        liveHead->previousLive = this;
    liveHead = this;
    ++liveCount;
}

PromiseBase::~PromiseBase()
{
    if (previousLive)
        previousLive->nextLive = nextLive;
    else
        liveHead = nextLive;
    if (nextLive)
        nextLive->previousLive = previousLive;
    --liveCount;
    // Clears the links on both sides so that no surviving neighbour follows a pointer to this
    // frame.
    if (parent && parent->child == this)
        parent->child = nullptr;
    if (child && child->parent == this)
        child->parent = nullptr;
}

PromiseBase* PromiseBase::Root()
{
    PromiseBase* root = this;
    while (root->parent)
        root = root->parent;
    return root;
}

bool PromiseBase::ChainSuspended()
{
    for (PromiseBase* link = Root(); link; link = link->child)
        if (!link->suspended)
            return false;
    return true;
}

void DestroyChain(PromiseBase& member) { member.Root()->frame.destroy(); }

void StopChain(PromiseBase& root)
{
    if (root.ChainSuspended())
        DestroyChain(root);
    else
        root.Root()->stopRequested = true;
}

void DestroyAllTasks()
{
    // A chain that is running (the caller's own) cannot be destroyed now: it ends at its next suspension.
    for (bool destroyed = true; destroyed;) {
        destroyed = false;
        for (PromiseBase* live = liveHead; live; live = live->nextLive) {
            PromiseBase* root = live->Root();
            if (root->ChainSuspended()) {
                root->frame.destroy();
                destroyed = true;
                // Destroying a chain can take several frames off the list, even the next one, so
                // the scan restarts from the head until a pass destroys nothing.
                break;
            }
            root->stopRequested = true;
        }
    }
}

size_t LiveTaskCount() { return liveCount; }

}

Task<> WhenAll(std::vector<Task<>> tasks)
{
    // Tasks start when created, so this loop only waits for them. Holding the failure lets later
    // tasks still be awaited: if the second and third fail, the second's exception is rethrown
    // after the last has ended.
    std::exception_ptr firstFailure;
    for (auto& task : tasks) {
        try {
            co_await task;
        } catch (...) {
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
    }
    if (firstFailure)
        std::rethrow_exception(firstFailure);
}

}
