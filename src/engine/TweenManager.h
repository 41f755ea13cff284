#pragma once

#include <cstddef>

namespace engine {

// Advances every live tween and sequence by this frame's game or real time
// (Time::DeltaTime, or Time::UnscaledDeltaTime for real-time tweens), then
// resumes the tasks awaiting the tweens that ended.
class TweenManager final {
public:
    static void Tick();
    // Drops every tween without callbacks or completion; between frames only.
    static void Reset();
    static size_t ActiveCount();
};

}
