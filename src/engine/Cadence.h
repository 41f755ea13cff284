#pragma once

#include <cstdint>

namespace engine {

// A beat on real time for effects that need not change every frame. Beats of one rate
// fall at the same moments for everyone, so effects on the same beat (a turn bar and the
// sparks on its end) change in one frame and the screen is drawn once a beat, not once
// for each of them.
class Cadence final {
public:
    // True in the first frame of a new beat of `perSecond` beats a second (in every frame
    // when that is 0 or less); otherwise false, and the frame loop is asked for a frame at
    // the next beat.
    bool Due(float perSecond);

private:
    int64_t _beat { -1 };
};

}
