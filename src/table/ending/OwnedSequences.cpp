#include "table/ending/OwnedSequences.h"

#include "engine/Delay.h"

#include <algorithm>

namespace qb {

engine::Task<> OwnedSequences::Run(engine::Task<> sequence, std::string name)
{
    std::erase_if(_running, [](engine::RoutineHandle handle) { return !engine::Routines::IsRunning(handle); });
    const auto handle = engine::Routines::Start(std::move(sequence), std::move(name));
    _running.push_back(handle);
    // Named before the co_await: GCC 12 destroys the captures of a lambda written inside
    // a co_await expression twice.
    const auto finished = [handle] { return !engine::Routines::IsRunning(handle); };
    if (engine::Routines::IsRunning(handle))
        co_await engine::WaitUntil(finished);
}

void OwnedSequences::StopAll()
{
    for (const auto handle : _running)
        engine::Routines::Stop(handle);
    _running.clear();
}

}
