/*
 * Drives the engine frame by frame: Run measures real time and paces the frames, and Step takes
 * the world, scheduler, tweens and render hook through one frame in a fixed order. Quitting has
 * two ways in: Quit notifies the world at once, while RequestQuit only raises a flag that the end
 * of a Step turns into Quit. Run leaves its loop once the quitting mark is set, and Shutdown then
 * clears what is left.
 */
#include "engine/Application.h"

#include "engine/Debug.h"
#include "engine/FramePacer.h"
#include "engine/Input.h"
#include "engine/MainThread.h"
#include "engine/Resources.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"
#include "engine/TweenManager.h"
#include "engine/World.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace engine {

namespace {

constexpr int DefaultFrameRate = 60;

// Atomic because it can be raised from a signal handler or another thread while a frame runs.
std::atomic<bool> quitRequested { false };

std::function<void()>& RenderHook()
{
    static std::function<void()> render;
    return render;
}

// A static inside the function is built on first use, so hooks can be registered while other
// files' globals are still being set up.
std::vector<std::function<void()>>& ResetHooks()
{
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

}

void Application::Step(double realSeconds)
{
    auto& world = World::Get();
    Time::Advance(realSeconds);
    MainThread::Drain();
    world.StartPending();
    for (int steps = 0; Time::TakeFixedStep(steps); ++steps)
        world.FixedUpdateAll();
    world.UpdateAll();
    Scheduler::Tick();
    TweenManager::Tick();
    world.LateUpdateAll();
    world.EndOfFrame();
    if (auto& render = RenderHook()) {
        // A failed drawing is logged and the frame still ends normally, so a pending quit below is
        // not lost.
        try {
            render();
        } catch (const std::exception& error) {
            Debug::LogException(error, "Rendering the frame");
        }
    }
    // Reads and clears in one step, so a request is acted on once.
    if (quitRequested.exchange(false))
        Quit();
}

void Application::Run()
{
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    auto next = last;
    auto after = [](double seconds) { return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)); };
    while (!_quitting) {
        const double interval = 1.0 / (_targetFrameRate > 0 ? _targetFrameRate : DefaultFrameRate);
        auto now = Clock::now();
        // Measured from one frame's start to the next, sleep included; the first frame gets almost
        // zero.
        Step(std::chrono::duration<double>(now - last).count());
        last = now;
        // Frames never come faster than the frame rate; while nothing moves the loop sleeps
        // on until a timer falls due or input or posted work wakes it.
        next += after(interval);
        // After a slow frame the schedule restarts from now, so missed frames are not made up in a
        // burst.
        if (next < Clock::now())
            next = Clock::now();
        std::this_thread::sleep_until(next);
        // The wait counts from this frame's start. The quitting check keeps a Quit made during the
        // frame from being held up by a long sleep.
        if (double wait = FramePacer::SecondsToNextFrame(interval); wait > interval && !_quitting)
            MainThread::SleepUntil(now + after(wait));
    }
}

void Application::Quit()
{
    if (_quitting)
        return;
    // Comes before the mark is set, so components still see IsQuitting as false during the notice.
    World::Get().BroadcastQuit();
    _quitting = true;
}

void Application::RequestQuit() { quitRequested = true; }

void Application::Shutdown()
{
    // Objects go first, while tweens and tasks can still be reached from their OnDestroy; the
    // resets then drop whatever that left behind.
    World::Get().DestroyAll();
    TweenManager::Reset();
    Scheduler::Reset();
}

void Application::SetFocus(bool focused)
{
    if (_focused == focused)
        return;
    _focused = focused;
    World::Get().BroadcastFocus(focused);
}

void Application::SetPaused(bool paused)
{
    if (_paused == paused)
        return;
    _paused = paused;
    World::Get().BroadcastPause(paused);
}

void Application::SetRenderHook(std::function<void()> render) { RenderHook() = std::move(render); }

void Application::ResetForTests()
{
    Scheduler::Reset();
    World::Get().DestroyAll();
    TweenManager::Reset();
    // A second time, because destroying the objects may have scheduled new work.
    Scheduler::Reset();
    World::Get().ActiveScene().name = "Untitled";
    Resources::Clear();
    Time::Reset();
    FramePacer::Reset();
    MainThread::SetSleeper(nullptr);
    Input::Reset();
    RenderHook() = nullptr;
    _quitting = false;
    _focused = true;
    _paused = false;
    _internetReachable = true;
    _targetFrameRate = -1;
    quitRequested = false;
    // The hooks stay registered, so they run again at every reset.
    for (auto& reset : ResetHooks())
        reset();
}

void Application::AddResetHook(std::function<void()> reset) { ResetHooks().push_back(std::move(reset)); }

}
