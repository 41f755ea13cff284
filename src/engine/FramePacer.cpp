#include "engine/FramePacer.h"

#include "engine/Scheduler.h"
#include "engine/SceneChanges.h"
#include "engine/Time.h"
#include "engine/TweenManager.h"

#include <algorithm>
#include <utility>

namespace engine {

void FramePacer::RequestFrame() { _nextFrameRequested = true; }

void FramePacer::RequestFrameIn(double realSeconds)
{
    if (realSeconds <= 0) {
        RequestFrame();
        return;
    }
    const double now = Time::RealTime();
    const double at = now + realSeconds;
    // A request already met (its frame has come) gives way to a later one.
    if (_requestedAt < 0 || at < _requestedAt || _requestedAt <= now)
        _requestedAt = at;
}

double FramePacer::SecondsToNextFrame(double frameInterval)
{
    const uint64_t changes = SceneChanges::Count();
    const bool changed = changes != _changesSeen;
    _changesSeen = changes;
    // A request is met by the first frame stepped at or after its time.
    if (_requestedAt >= 0 && _requestedAt <= Time::RealTime())
        _requestedAt = -1;
    if (std::exchange(_nextFrameRequested, false) || changed)
        return frameInterval;
    double wait = std::min({ IdleCap, TweenManager::SecondsToNextChange(), Scheduler::SecondsToNextDue() });
    if (_requestedAt >= 0)
        wait = std::min(wait, _requestedAt - Time::RealTime());
    return std::max(wait, frameInterval);
}

void FramePacer::Reset()
{
    _changesSeen = SceneChanges::Count();
    _requestedAt = -1;
    _nextFrameRequested = false;
}

}
