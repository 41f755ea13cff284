#pragma once

#include "engine/Routine.h"
#include "engine/Task.h"

#include <string>
#include <vector>

namespace qb {

// The long animated sequences of a widget, run as engine routines so that they end with
// the widget: StopAll (from OnDestroy) destroys their frames without resuming them, so
// no sequence ever touches a widget that is gone.
class OwnedSequences final {
public:
    OwnedSequences() = default;
    OwnedSequences(const OwnedSequences&) = delete;
    OwnedSequences& operator=(const OwnedSequences&) = delete;
    ~OwnedSequences() { StopAll(); }

    // Adopts the running sequence; the returned task ends when the sequence does.
    engine::Task<> Run(engine::Task<> sequence, std::string name);
    void StopAll();

private:
    std::vector<engine::RoutineHandle> _running;
};

}
