#include "engine/render/SdlWindow.h"

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Screen.h"

#include <SDL.h>

#include <algorithm>

namespace engine {
namespace {

// Pixels of screen travel per wheel step.
constexpr float WheelStep = 40;

}

SdlWindow::~SdlWindow()
{
    if (_window) {
        SDL_StopTextInput();
        SDL_DestroyWindow(_window);
    }
}

bool SdlWindow::Open(const std::string& title)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Debug::LogWarning(std::string("No window: ") + SDL_GetError());
        return false;
    }
    SDL_Rect usable { 0, 0, Screen::Width(), Screen::Height() };
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
        _scale = std::min({ 1.0f, float(usable.w) * 0.9f / float(Screen::Width()), float(usable.h) * 0.9f / float(Screen::Height()) });
    int width = std::max(1, int(float(Screen::Width()) * _scale));
    int height = std::max(1, int(float(Screen::Height()) * _scale));
    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    if (!_window) {
        Debug::LogWarning(std::string("No window: ") + SDL_GetError());
        return false;
    }
    SDL_StartTextInput();
    return true;
}

void SdlWindow::Present(SDL_Surface* frame)
{
    SDL_Surface* target = _window ? SDL_GetWindowSurface(_window) : nullptr;
    if (!target || !frame)
        return;
    SDL_BlitScaled(frame, nullptr, target, nullptr);
    SDL_UpdateWindowSurface(_window);
}

float SdlWindow::ScreenX(int windowX) const
{
    return float(windowX) / _scale;
}

float SdlWindow::ScreenY(int windowY) const
{
    return float(Screen::Height()) - float(windowY) / _scale;
}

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
        SDL_GetMouseState(&x, &y);
        EventSystem::Scroll({ ScreenX(x), ScreenY(y) }, { float(event.wheel.x) * WheelStep, float(event.wheel.y) * WheelStep });
        break;
    }
    case SDL_TEXTINPUT:
        if (auto* field = InputField::Focused())
            field->Type(event.text.text);
        break;
    case SDL_KEYDOWN:
        if (auto* field = InputField::Focused()) {
            if (event.key.keysym.sym == SDLK_BACKSPACE)
                field->Backspace();
            else if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER)
                field->Submit();
        }
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            Application::SetFocus(true);
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            Application::SetFocus(false);
        break;
    default:
        break;
    }
}

}
