#pragma once

#include "engine/Handle.h"
#include "engine/Tween.h"

#include <functional>

namespace engine {

// The one way to tween a property of a scene object or component: it reads and writes
// through a handle, so a target destroyed mid-motion is simply no longer written, and the
// target is the tween's own, so Tweens::KillTarget(target) stops it.
template <class Target, class Value, class Get, class Set>
Tween TweenProperty(Target* target, Value end, float duration, Get get, Set set)
{
    Handle<Target> handle(target);
    auto tween = Tweens::To(
        std::function<Value()>([handle, get, end] {
            Target* live = handle.Get();
            return live ? get(*live) : end;
        }),
        std::function<void(Value)>([handle, set](Value value) {
            if (Target* live = handle.Get())
                set(*live, value);
        }),
        end, duration);
    tween.SetTarget(target);
    return tween;
}

}
