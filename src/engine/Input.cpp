#include "engine/Input.h"

#include "engine/Time.h"

namespace engine {

bool Input::GetKeyDown(KeyCode key)
{
    const auto found = _pressedInFrame.find(key);
    return found != _pressedInFrame.end() && found->second == Time::FrameCount();
}

void Input::PressKey(KeyCode key) { _pressedInFrame[key] = Time::FrameCount() + 1; }

void Input::Reset() { _pressedInFrame.clear(); }

}
