#pragma once

#include <string>

struct SDL_Surface;
struct SDL_Window;
union SDL_Event;

namespace engine {

// A desktop window that shows the rendered frames and feeds the mouse and keyboard to
// the UI: left-button presses, moves and releases to the event system, the wheel to
// scrolling, typed text, backspace and return to the focused input field. Closing the
// window asks the application to quit. The frame is scaled down to fit the desktop.
class SdlWindow final {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // False (with a logged warning) when no window can be opened.
    bool Open(const std::string& title);
    bool IsOpen() const { return _window != nullptr; }

    void Present(SDL_Surface* frame);
    void PumpEvents();

private:
    void Handle(const SDL_Event& event);
    float ScreenX(int windowX) const;
    float ScreenY(int windowY) const;

    SDL_Window* _window { nullptr };
    float _scale { 1 };
};

}
