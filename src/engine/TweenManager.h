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
    // Real seconds until a live tween next changes something: 0 while one moves, the time
    // left of a delay or of a delayed call otherwise, infinity when none plays.
    static double SecondsToNextChange();
};

}
