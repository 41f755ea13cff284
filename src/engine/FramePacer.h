#pragma once

#include <cstdint>

namespace engine {

// How long the frame loop may wait before its next frame. While anything moves (a frame
// drew a change, a tween plays, a task waits for the next frame or a condition) frames
// follow at the frame rate; otherwise the loop sleeps until the next timer or requested
// frame falls due, or input or posted work arrives, and at most IdleCap, so that code
// that polls in Update still runs soon enough.
class FramePacer final {
public:
    static constexpr double IdleCap = 0.1;

    // Asks for the next frame at the frame rate, as a sound queued for the next frame does.
    static void RequestFrame();
    // Asks for a frame once `realSeconds` of real time have passed.
    static void RequestFrameIn(double realSeconds);

    // Real seconds from the start of the frame just stepped to the next one, at least
    // `frameInterval`; called once after each frame.
    static double SecondsToNextFrame(double frameInterval);

    static void Reset();

private:
    static inline uint64_t _changesSeen { 0 };
    static inline double _requestedAt { -1 };
    static inline bool _nextFrameRequested { false };
};

}
