#pragma once

#include "engine/Cancellation.h"
#include "engine/Task.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// Identifies a started routine; stays safe to use after the routine has ended.
struct RoutineHandle {
    uint64_t id { 0 };
    bool IsValid() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// Long-running engine routines (pings, periodic checks) started and stopped by
// handle. A stopped routine is cancelled and its frames are destroyed without
// being resumed again; one that fails is logged, one that ends is forgotten.
class Routines final {
public:
    using Factory = std::function<Task<>(CancellationToken)>;

    // Adopts a task that is already running.
    static RoutineHandle Start(Task<> task, std::string name = "Routine");
    // Starts the task with the routine's own token, cancelled when it is stopped.
    static RoutineHandle Start(Factory factory, std::string name = "Routine");

    static void Stop(RoutineHandle handle);
    static void StopAll();
    static bool IsRunning(RoutineHandle handle);
    static size_t Count();
};

}
