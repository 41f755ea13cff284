/*
 * Stores key presses and releases as frame numbers: an event is stamped with the next frame, and
 * queries compare the stamps with the current one, so no per-frame clearing is needed.
 */
#include "engine/Input.h"

#include "engine/Time.h"

namespace engine {

bool Input::GetKey(KeyCode key)
{
    auto found = _keys.find(key);
    if (found == _keys.end() || found->second.downFrame < 0)
        return false;
    const auto& state = found->second;
    int64_t now = Time::FrameCount();
    // Down at 5 and up at 7 reads as held in frames 5 and 6; with equal stamps the key is never
    // held, yet reads as both down and up.
    bool released = state.upFrame >= state.downFrame && state.upFrame <= now;
    return state.downFrame <= now && !released;
}

bool Input::GetKeyDown(KeyCode key)
{
    auto found = _keys.find(key);
    return found != _keys.end() && found->second.downFrame == Time::FrameCount();
}

bool Input::GetKeyUp(KeyCode key)
{
    auto found = _keys.find(key);
    return found != _keys.end() && found->second.upFrame == Time::FrameCount();
}

bool Input::AnyKeyDown()
{
    for (const auto& [key, state] : _keys)
        if (state.downFrame == Time::FrameCount())
            return true;
    return false;
}

void Input::PressKey(KeyCode key) { _keys[key].downFrame = Time::FrameCount() + 1; }

void Input::ReleaseKey(KeyCode key)
{
    auto found = _keys.find(key);
    if (found != _keys.end() && found->second.downFrame >= 0)
        found->second.upFrame = Time::FrameCount() + 1;
}

void Input::Reset() { _keys.clear(); }

}
