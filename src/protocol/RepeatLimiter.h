#pragma once

#include <cstddef>
#include <optional>

namespace qb {

// Lets one report of a fault through per interval and counts the ones held back, so a
// flood of the same fault costs one log line a second instead of one per message.
class RepeatLimiter final {
public:
    explicit RepeatLimiter(double intervalSeconds = 1.0) : _interval(intervalSeconds) {}

    // Nothing when this report is held back; otherwise how many were held back since the
    // last one let through.
    std::optional<size_t> Report(double nowSeconds)
    {
        if (_reported && nowSeconds - _lastReport < _interval) {
            ++_heldBack;
            return std::nullopt;
        }
        _reported = true;
        _lastReport = nowSeconds;
        const size_t held = _heldBack;
        _heldBack = 0;
        return held;
    }

private:
    double _interval;
    double _lastReport { 0 };
    bool _reported { false };
    size_t _heldBack { 0 };
};

}
