#pragma once

#include "engine/Tween.h"

#include <functional>

namespace engine {

// Calls the callback after the given seconds of game time (or of real time when
// realTime is set). The handle kills it; Kill(true) calls it at once.
inline Tween DelayedCall(float seconds, std::function<void()> callback, bool realTime = false)
{
    return Tweens::DelayedCall(seconds, std::move(callback), realTime);
}

}
