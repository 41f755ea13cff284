/*
 * Shows the client's frames in a window, writes one of them to a file, or does neither. The
 * constructor opens a window and installs a render hook only when no screenshot is asked for, a
 * desktop is there and the renderer is ready; otherwise frames run without drawing here. Finish
 * renders and saves the screenshot, and the destructor takes the hook away again.
 */
#include "Display.h"

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/FrameRateMeter.h"
#include "engine/Time.h"

#include <cstdlib>

#include <spdlog/spdlog.h>

#ifdef QB_HAVE_RENDERER
#include "engine/render/SdlRenderer.h"
#include "engine/render/SdlWindow.h"
#include "engine/WorldScene.h"
#endif

namespace qb {

#ifdef QB_HAVE_RENDERER
namespace {

// At debug level (QB_LOG_LEVEL=debug), once a second: how many frames the window showed.
void LogFrameRate(engine::FrameRateMeter& meter, bool shown)
{
    if (auto second = meter.Record(engine::Time::RealTime(), shown))
        engine::Debug::Logger()->debug(
            "Frame rate: {} frames shown in {} steps over {:.2f} s; {:.1f} per second while frames follow each other, "
            "the longest {:.1f} ms",
            second->shown, second->steps, second->seconds, second->RunFramesPerSecond(), second->longestRunFrame * 1000);
}

}

// Keeps the renderer's types out of the header. A build without the renderer has its own smaller
// version with the same first two fields, which the shared code uses.
struct Display::State {
    std::optional<std::string> screenshotFile;
    bool ownsRenderHook { false };
    engine::FrameRateMeter frameRate;
    engine::SdlRenderer renderer;
    engine::SdlWindow window;
};
#else
struct Display::State {
    std::optional<std::string> screenshotFile;
    bool ownsRenderHook { false };
};
#endif

// QB_HEADLESS wins over both display variables, and a variable that is set but empty counts as
// unset.
bool Display::DesktopAvailable()
{
    // Test runs set QB_HEADLESS so that a developer's desktop never gets their windows.
    if (const char* headless = std::getenv("QB_HEADLESS"); headless && *headless)
        return false;
    for (const char* variable : { "DISPLAY", "WAYLAND_DISPLAY" })
        if (const char* value = std::getenv(variable); value && *value)
            return true;
    return false;
}

Display::Display(std::optional<std::string> screenshotFile) : _state(std::make_unique<State>())
{
    _state->screenshotFile = std::move(screenshotFile);
#ifdef QB_HAVE_RENDERER
    if (_state->screenshotFile || !DesktopAvailable() || !_state->renderer.Ready())
        return;
    if (!_state->window.Open("Quillbrook"))
        return;
    // The hook captures this pointer, not the Display. The state lives on the heap at a fixed
    // address until the destructor has removed the hook.
    State* state = _state.get();
    // A frame where nothing changed draws nothing and shows nothing new.
    engine::Application::SetRenderHook([state] {
        state->window.PumpEvents();
        // Events are pumped first, so a repaint they call for is taken in the same frame. Such a
        // frame is presented even if the scene did not change, and then without a changed area to
        // limit it.
        bool repaint = state->window.TakeRepaint();
        state->renderer.DrawInto(state->window.Surface());
        bool drawn = state->renderer.DrawScene();
        if (drawn || repaint)
            state->window.Present(state->renderer.Surface(), repaint ? nullptr : &state->renderer.Changed());
        LogFrameRate(state->frameRate, drawn || repaint);
    });
    _state->ownsRenderHook = true;
#endif
}

Display::~Display()
{
    // Only a display that installed the hook clears it; another one leaves the application's hook
    // alone.
    if (_state->ownsRenderHook)
        engine::Application::SetRenderHook(nullptr);
}

// A run without a screenshot has nothing to fail and returns true. With one, a renderer that is
// not ready or a failed save returns false, which Run turns into exit code 1.
bool Display::Finish()
{
    if (!_state->screenshotFile)
        return true;
#ifdef QB_HAVE_RENDERER
    if (!_state->renderer.Ready())
        return false;
    // No hook is installed on a screenshot run, so this is where its picture is drawn, once, after
    // the loop has ended.
    _state->renderer.Draw(engine::WorldScene::BuildFrame());
    if (!_state->renderer.SavePng(*_state->screenshotFile))
        return false;
    engine::Debug::Log("Screenshot written to " + *_state->screenshotFile);
    return true;
#else
    engine::Debug::LogError("This build has no renderer; no screenshot written");
    return false;
#endif
}

}
