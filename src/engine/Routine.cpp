/*
 * Runs each routine inside a wrapper coroutine, Run, whose task is kept in a map under the
 * routine's id. Launch makes the entry first, because Run takes its token from there and erases
 * the entry when it ends. Stop takes the entry out, cancels its token and then tears down the
 * suspended chain.
 */
#include "engine/Routine.h"

#include "engine/Debug.h"

#include <unordered_map>

namespace engine {

namespace {

struct RoutineEntry {
    CancellationTokenSource cancellation;
    Task<> runner;
};

std::unordered_map<uint64_t, RoutineEntry>& Entries()
{
    static auto* entries = new std::unordered_map<uint64_t, RoutineEntry>();
    return *entries;
}

// Counts from 1, so id 0 can mean no routine, and an old handle does not match a newer routine.
uint64_t nextRoutineId = 1;

// Taken by value so the coroutine frame owns the factory: a lambda's captures must outlive the
// task it made.
Task<> Run(uint64_t id, Routines::Factory factory, Task<> adopted, CancellationToken token, std::string name)
{
    try {
        if (factory)
            co_await factory(token);
        else
            co_await adopted;
    } catch (const OperationCanceled&) {
    } catch (const std::exception& error) {
        Debug::LogException(error, name);
    }
    Entries().erase(id);
}

RoutineHandle Launch(Routines::Factory factory, Task<> adopted, std::string name)
{
    uint64_t id = nextRoutineId++;
    auto& entry = Entries()[id];
    // Copied now because Run may finish at once and erase the entry, leaving this reference
    // dangling.
    CancellationToken token = entry.cancellation.Token();
    Task<> runner = Run(id, std::move(factory), std::move(adopted), token, std::move(name));
    auto found = Entries().find(id); // absent when the routine ended before its first suspension
    if (found != Entries().end())
        found->second.runner = std::move(runner);
    return { id };
}

}

RoutineHandle Routines::Start(Task<> task, std::string name) { return Launch(nullptr, std::move(task), std::move(name)); }

RoutineHandle Routines::Start(Factory factory, std::string name)
{
    if (!factory)
        return {};
    return Launch(std::move(factory), {}, std::move(name));
}

void Routines::Stop(RoutineHandle handle)
{
    auto found = Entries().find(handle.id);
    if (found == Entries().end())
        return;
    // Moved out before cancelling, so a cancel callback that stops the same handle finds nothing.
    RoutineEntry entry = std::move(found->second);
    Entries().erase(found);
    entry.cancellation.Cancel();
    if (auto* promise = detail::TaskAccess::Promise(entry.runner))
        detail::StopChain(*promise);
}

void Routines::StopAll()
{
    // Starts from begin() each time, as stopping one routine may change the map.
    while (!Entries().empty())
        Stop({ Entries().begin()->first });
}

bool Routines::IsRunning(RoutineHandle handle) { return Entries().contains(handle.id); }

size_t Routines::Count() { return Entries().size(); }

}
