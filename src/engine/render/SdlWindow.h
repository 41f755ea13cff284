#pragma once

#include <string>
#include <vector>

#include <SDL_rect.h>

struct SDL_Surface;
struct SDL_Window;
union SDL_Event;

namespace engine {

// A desktop window that shows the rendered frames and feeds the mouse and keyboard to
// the UI: left-button presses, moves and releases to the event system (moves without a
// press as hover), the wheel to scrolling, typed text, backspace and return to the
// focused input field. The frame is drawn at the window's own size: the screen takes
// the window's size, and a resize (or F11 / Alt+Return for full screen) lays the
// screens out again. Frames reach the window through its own surface, so no OpenGL
// renderer is started. Closing the window asks the application to quit.
class SdlWindow final {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // False (with a logged warning) when no window can be opened.
    bool Open(const std::string& title);
    bool IsOpen() const { return _window != nullptr; }

    // Shows the frame; only the `changed` parts of it when given and the window's size matches.
    void Present(SDL_Surface* frame, const std::vector<SDL_Rect>* changed = nullptr);
    // The window's own surface, which a renderer can draw into directly; null without a window.
    SDL_Surface* Surface() const;
    void PumpEvents();
    // True once after the window was resized or uncovered: the last frame must be shown again.
    bool TakeRepaint();
    void ToggleFullScreen();

private:
    void Handle(const SDL_Event& event);
    void FollowSize();
    float ScreenX(int windowX) const;
    float ScreenY(int windowY) const;

    SDL_Window* _window { nullptr };
    bool _repaint { true };
};

}
