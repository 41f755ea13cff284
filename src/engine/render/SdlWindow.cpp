/*
 * Runs a desktop window: it opens it, turns its events into engine calls and puts finished frames
 * on its surface. PumpEvents empties SDL's queue and Handle sends each event on to the event
 * system, the input state, the focused field or the application. FollowSize gives the window's
 * size to Screen, which is why pointer positions need no scaling, only a flipped y. Resizes and
 * exposures raise a repaint flag that TakeRepaint hands out once. Between frames a sleeper waits
 * in SDL, and posted work ends that wait with a registered event.
 */
#include "engine/render/SdlWindow.h"

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Input.h"
#include "engine/MainThread.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Screen.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <memory>

namespace engine {
namespace {

// Letters, digits and F1 to F12 are mapped by offset, so each of these groups must stay
// consecutive in KeyCode: SDLK_c becomes A + 2. A key without a mapping gives None, which Handle
// does not pass to Input.
KeyCode KeyFromSdl(SDL_Keycode sym)
{
    if (sym >= SDLK_a && sym <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sym - SDLK_0));
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
    switch (sym) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    default: return KeyCode::None;
    }
}

// Pixels of screen travel per wheel step.
constexpr float WheelStep = 40;

// While nothing moves the frame loop sleeps in SDL's own wait, which input ends; work
// posted to the main thread (a message from the server) ends it through an event of ours.
class WindowSleeper final : public MainThread::Sleeper {
public:
    explicit WindowSleeper(Uint32 wakeEvent) : _wakeEvent(wakeEvent) {}

    // The time left is rounded up to whole milliseconds, so 0.3 ms waits 1 ms instead of turning
    // into a wait of zero. The null event leaves whatever ended the wait in the queue for
    // PumpEvents.
    void SleepUntil(std::chrono::steady_clock::time_point deadline) override
    {
        // Raised before Pending is read. Work queued earlier is seen by that check, and a Wake
        // that comes later finds the flag set and pushes an event; in the other order a post
        // between the two steps could be slept through.
        _sleeping = true;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left > 0 && MainThread::Pending() == 0)
            SDL_WaitEventTimeout(nullptr, int(std::min<long long>(left, std::numeric_limits<int>::max())));
        _sleeping = false;
    }

    // Pushes only during a sleep, so posts made while the loop is running do not fill the queue.
    // The flag is atomic because the call may come from another thread.
    void Wake() override
    {
        if (!_sleeping)
            return;
        SDL_Event wake {};
        wake.type = _wakeEvent;
        SDL_PushEvent(&wake);
    }

private:
    Uint32 _wakeEvent;
    std::atomic<bool> _sleeping { false };
};

}

// The sleeper is taken away while the window still exists, so the main thread no longer waits
// through it afterwards.
SdlWindow::~SdlWindow()
{
    if (_window) {
        MainThread::SetSleeper(nullptr);
        SDL_StopTextInput();
        SDL_DestroyWindow(_window);
    }
}

bool SdlWindow::Open(const std::string& title)
{
    // The window's surface, not an OpenGL texture behind it: on a desktop without a
    // graphics card SDL would otherwise probe and start a software OpenGL renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Debug::LogWarning(std::string("No window: ") + SDL_GetError());
        return false;
    }
    // The scale only shrinks, and stays 1 when the display's bounds are unknown. A 1920x1080
    // screen on 1366x728 usable pixels gets min(0.640, 0.607), which opens a window of 1164x655.
    float scale = 1;
    SDL_Rect usable { 0, 0, Screen::Width(), Screen::Height() };
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
        scale = std::min({ 1.0f, float(usable.w) * 0.9f / float(Screen::Width()), float(usable.h) * 0.9f / float(Screen::Height()) });
    int width = std::max(1, int(float(Screen::Width()) * scale));
    int height = std::max(1, int(float(Screen::Height()) * scale));
    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_RESIZABLE);
    if (!_window) {
        Debug::LogWarning(std::string("No window: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(_window, 320, 180);
    // From here on Screen holds the size the window really got, which may differ from the one
    // asked for.
    FollowSize();
    SDL_StartTextInput();
    // SDL answers Uint32(-1) when no event number is left. The window still opens then, but no
    // sleeper is installed.
    if (Uint32 wakeEvent = SDL_RegisterEvents(1); wakeEvent != Uint32(-1))
        MainThread::SetSleeper(std::make_shared<WindowSleeper>(wakeEvent));
    else
        Debug::LogWarning("No event to wake the window's wait: messages wait for the next timer or input");
    return true;
}

// A zero width or height is ignored, so Screen keeps its last usable size. The repaint is asked
// for even when the size is unchanged, because the window's surface may have been replaced.
void SdlWindow::FollowSize()
{
    int width = 0, height = 0;
    SDL_GetWindowSize(_window, &width, &height);
    if (width > 0 && height > 0 && (width != Screen::Width() || height != Screen::Height()))
        Screen::SetSize(width, height);
    _repaint = true;
}

void SdlWindow::ToggleFullScreen()
{
    if (!_window)
        return;
    // The desktop flag contains SDL's plain full-screen bit, so this test is true for either kind
    // of full screen.
    bool full = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    FollowSize();
}

// Asked for anew on each call, since a resize invalidates the surface SDL gave before. SDL owns
// it; it must not be freed here.
SDL_Surface* SdlWindow::Surface() const { return _window ? SDL_GetWindowSurface(_window) : nullptr; }

// The flag starts out true, so the first call asks for a repaint even without an event.
bool SdlWindow::TakeRepaint() { return std::exchange(_repaint, false); }

void SdlWindow::Present(SDL_Surface* frame, const std::vector<SDL_Rect>* changed)
{
    SDL_Surface* target = Surface();
    if (!target || !frame)
        return;
    // The renderer drew straight into the window's surface, so there is nothing to copy, only to
    // show. An empty list counts as no list and updates the whole window.
    if (frame == target) {
        if (changed && !changed->empty())
            SDL_UpdateWindowSurfaceRects(_window, changed->data(), int(changed->size()));
        else
            SDL_UpdateWindowSurface(_window);
        return;
    }
    // The changed areas are in the frame's pixels and would not fit the scaled picture, so they
    // are left out here.
    if (frame->w != target->w || frame->h != target->h) {
        SDL_BlitScaled(frame, nullptr, target, nullptr);   // the frame of the size before a resize
        SDL_UpdateWindowSurface(_window);
        return;
    }
    if (!changed || changed->empty()) {
        SDL_BlitSurface(frame, nullptr, target, nullptr);
        SDL_UpdateWindowSurface(_window);
        return;
    }
    // Each rectangle is copied because SDL_BlitSurface writes the clipped result back into its
    // destination rectangle, and the caller's list is still needed for the update below.
    for (SDL_Rect area : *changed)
        SDL_BlitSurface(frame, &area, target, &area);
    SDL_UpdateWindowSurfaceRects(_window, changed->data(), int(changed->size()));
}

float SdlWindow::ScreenX(int windowX) const { return float(windowX); }

// The UI's y grows upwards: in a window 720 high, row 100 becomes 620.
float SdlWindow::ScreenY(int windowY) const { return float(Screen::Height() - windowY); }

void SdlWindow::PumpEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
        Handle(event);
}

void SdlWindow::Handle(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        Application::RequestQuit();
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT)
            EventSystem::PointerDown({ ScreenX(event.button.x), ScreenY(event.button.y) });
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT)
            EventSystem::PointerUp({ ScreenX(event.button.x), ScreenY(event.button.y) });
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.state & SDL_BUTTON_LMASK)
            EventSystem::PointerMove({ ScreenX(event.motion.x), ScreenY(event.motion.y) });
        else
            EventSystem::PointerHover({ ScreenX(event.motion.x), ScreenY(event.motion.y) });
        break;
    case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        // The pointer's place is read from SDL's mouse state. A wheel y of 2 scrolls by 80 at that
        // place.
        SDL_GetMouseState(&x, &y);
        EventSystem::Scroll({ ScreenX(x), ScreenY(y) }, { float(event.wheel.x) * WheelStep, float(event.wheel.y) * WheelStep });
        break;
    }
    case SDL_TEXTINPUT:
        if (auto* field = InputField::Focused())
            field->Type(event.text.text);
        break;
    case SDL_KEYUP:
        if (KeyCode key = KeyFromSdl(event.key.keysym.sym); key != KeyCode::None)
            Input::ReleaseKey(key);
        break;
    case SDL_KEYDOWN: {
        SDL_Keycode sym = event.key.keysym.sym;
        bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
        // The full-screen keys leave before Input and the focused field see the press, so
        // Alt+Return does not submit a text. Repeats are swallowed too, or holding the key would
        // switch back and forth.
        if (sym == SDLK_F11 || (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER))) {
            if (!event.key.repeat)
                ToggleFullScreen();
            break;
        }
        // Input gets only the first press of a held key, while the field below also gets the
        // repeats, so holding Backspace keeps deleting.
        if (KeyCode key = KeyFromSdl(sym); key != KeyCode::None && !event.key.repeat)
            Input::PressKey(key);
        if (auto* field = InputField::Focused()) {
            if (sym == SDLK_BACKSPACE)
                field->Backspace();
            else if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)
                field->Submit();
        }
        break;
    }
    // SDL sends SIZE_CHANGED for resizes by the user and by the program alike, so both end in
    // FollowSize.
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            Application::SetFocus(true);
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            Application::SetFocus(false);
        else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            FollowSize();
        else if (event.window.event == SDL_WINDOWEVENT_EXPOSED)
            _repaint = true;
        break;
    // The sleeper's wake event ends up here: its work was done when it ended the wait.
    default:
        break;
    }
}

}
