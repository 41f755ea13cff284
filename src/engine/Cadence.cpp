#include "engine/Cadence.h"

#include "engine/FramePacer.h"
#include "engine/Time.h"

#include <cmath>

namespace engine {

bool Cadence::Due(float perSecond)
{
    if (perSecond <= 0)
        return true;
    const double now = Time::RealTime();
    // A hair of slack, so that the frame woken for a beat always takes it.
    const auto beat = static_cast<int64_t>(std::floor(now * perSecond + 1e-6));
    if (beat != _beat) {
        _beat = beat;
        return true;
    }
    FramePacer::RequestFrameIn(static_cast<double>(beat + 1) / perSecond - now);
    return false;
}

}
