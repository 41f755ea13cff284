#pragma once

namespace engine {

// Resumes the tasks, routines and delayed calls that are due this frame.
class Scheduler final {
public:
    static void Tick();
};

}
