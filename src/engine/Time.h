#pragma once

#include <cstdint>

namespace engine {

// Frame time as the frame loop advanced it. Game time is real time scaled by
// TimeScale; real time is never scaled. Tests drive it through a manual clock.
class Time final {
public:
    static double TimeScale() { return _timeScale; }
    static void SetTimeScale(double scale) { _timeScale = scale < 0 ? 0 : scale; }

    static double DeltaTime() { return _deltaTime; }
    static double UnscaledDeltaTime() { return _unscaledDeltaTime; }
    static double GameTime() { return _gameTime; }
    static double RealTime() { return _realTime; }
    static int64_t FrameCount() { return _frameCount; }

    // Called once per frame by the frame loop with the real seconds since the last frame.
    static void Advance(double realSeconds)
    {
        if (realSeconds < 0)
            realSeconds = 0;
        _unscaledDeltaTime = realSeconds;
        _deltaTime = realSeconds * _timeScale;
        _realTime += realSeconds;
        _gameTime += _deltaTime;
        ++_frameCount;
    }

    static void Reset()
    {
        _timeScale = 1;
        _deltaTime = _unscaledDeltaTime = _gameTime = _realTime = 0;
        _frameCount = 0;
    }

private:
    static inline double _timeScale { 1 };
    static inline double _deltaTime { 0 };
    static inline double _unscaledDeltaTime { 0 };
    static inline double _gameTime { 0 };
    static inline double _realTime { 0 };
    static inline int64_t _frameCount { 0 };
};

}
