#pragma once

#include <cmath>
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

    // The fixed step of game time at which FixedUpdate runs (default 0.02 s).
    static double FixedDeltaTime() { return _fixedDeltaTime; }
    static void SetFixedDeltaTime(double seconds) { _fixedDeltaTime = seconds > 1e-4 ? seconds : 1e-4; }
    // Game time up to the last fixed step taken.
    static double FixedTime() { return _fixedTime; }
    // Takes the next fixed step when game time has reached it. A frame takes at most
    // MaxFixedStepsPerFrame steps; the time it leaves behind is dropped, so a long stall
    // never makes later frames catch up.
    static bool TakeFixedStep(int stepsTakenThisFrame)
    {
        if (_gameTime - _fixedTime + 1e-9 < _fixedDeltaTime)
            return false;
        if (stepsTakenThisFrame >= MaxFixedStepsPerFrame) {
            _fixedTime = _gameTime - std::fmod(_gameTime - _fixedTime, _fixedDeltaTime);
            return false;
        }
        _fixedTime += _fixedDeltaTime;
        return true;
    }
    static constexpr int MaxFixedStepsPerFrame = 16;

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
        _fixedDeltaTime = 0.02;
        _fixedTime = 0;
    }

private:
    static inline double _timeScale { 1 };
    static inline double _deltaTime { 0 };
    static inline double _unscaledDeltaTime { 0 };
    static inline double _gameTime { 0 };
    static inline double _realTime { 0 };
    static inline int64_t _frameCount { 0 };
    static inline double _fixedDeltaTime { 0.02 };
    static inline double _fixedTime { 0 };
};

}
