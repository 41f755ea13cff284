#pragma once

#include <functional>
#include <string>

namespace engine {

// The frame loop and the application's notices. One frame (Step):
//   Time::Advance, MainThread::Drain, Start of pending components, FixedUpdate at each
//   fixed step due, Update,
//   Scheduler::Tick, TweenManager::Tick, LateUpdate, end-of-frame destruction, render hook,
//   then a pending quit request.
class Application final {
public:
    static void Step(double realSeconds);

    // Steps frames in real time at the target frame rate until Quit (or a quit request);
    // while nothing moves it sleeps until a timer falls due or input or posted work arrives.
    static void Run();

    // Delivers OnApplicationQuit to every live component that has been awoken, then
    // marks the application as quitting; Run returns after the current frame.
    static void Quit();
    static bool IsQuitting() { return _quitting; }
    // Safe to call from a signal handler: Quit follows at the end of the next frame.
    static void RequestQuit();

    // Destroys every object (OnDisable and OnDestroy run) and drops suspended tasks once the loop has ended.
    static void Shutdown();

    static void SetTargetFrameRate(int framesPerSecond) { _targetFrameRate = framesPerSecond; }
    // -1 until set: the loop then runs at 60 frames per second.
    static int TargetFrameRate() { return _targetFrameRate; }

    // Focus and pause notices reach every active and enabled component, on change only.
    static void SetFocus(bool focused);
    static bool IsFocused() { return _focused; }
    static void SetPaused(bool paused);
    static bool IsPaused() { return _paused; }

    // The client's version ("1.2.3"), the build's project version.
    static const std::string& Version();

    // Whether the device has a network; tests stand for a lost one (the test reset restores it).
    static bool InternetReachable() { return _internetReachable; }
    static void SetInternetReachable(bool reachable) { _internetReachable = reachable; }

    // Called at the end of every frame; the renderer sets it.
    static void SetRenderHook(std::function<void()> render);

    // For tests: destroys everything, clears resources, time and the notices' state, then
    // runs the reset hooks that other parts of the engine and the singleton bases register.
    static void ResetForTests();
    static void AddResetHook(std::function<void()> reset);

private:
    static inline bool _quitting { false };
    static inline bool _focused { true };
    static inline bool _paused { false };
    static inline bool _internetReachable { true };
    static inline int _targetFrameRate { -1 };
};

}
