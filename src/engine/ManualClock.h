#pragma once

#include "engine/Application.h"

namespace engine {

// Steps the frame loop by hand with a fixed frame time; it never sleeps.
class ManualClock final {
public:
    explicit ManualClock(double frameSeconds = 1.0 / 60) : _frameSeconds(frameSeconds) {}

    void Step(int frames = 1) const
    {
        for (int i = 0; i < frames; ++i)
            Application::Step(_frameSeconds);
    }
    // Steps whole frames until at least this many seconds of real time have passed.
    void Advance(double seconds) const
    {
        for (double passed = 0; passed + 1e-9 < seconds; passed += _frameSeconds)
            Application::Step(_frameSeconds);
    }
    double FrameSeconds() const { return _frameSeconds; }

private:
    double _frameSeconds;
};

}
