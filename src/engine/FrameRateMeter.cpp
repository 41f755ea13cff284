/*
 * Adds up step counts and shown-frame intervals until a second has passed, then hands out the
 * totals and starts over from that step.
 */
#include "engine/FrameRateMeter.h"

#include <algorithm>

namespace engine {

std::optional<FrameRateMeter::Summary> FrameRateMeter::Record(double realTime, bool shown)
{
    if (!_since) {
        _since = _lastStep = realTime;
        _lastShown = shown;
        return std::nullopt;
    }
    ++_counts.steps;
    _counts.shown += shown ? 1 : 0;
    // Shown at 0.00 and 0.02, not at 0.04, shown at 0.06: only the 0.02 interval counts.
    if (shown && _lastShown) {
        double interval = realTime - _lastStep;
        ++_counts.runFrames;
        _counts.runSeconds += interval;
        _counts.longestRunFrame = std::max(_counts.longestRunFrame, interval);
    }
    _lastStep = realTime;
    _lastShown = shown;
    if (realTime - *_since < 1)
        return std::nullopt;
    Summary summary = _counts;
    summary.seconds = realTime - *_since;
    _since = realTime;
    _counts = {};
    return summary;
}

}
