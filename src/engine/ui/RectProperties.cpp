/*
 * Wraps values of a RectTransform as get and set pairs that a tween can drive even if the object
 * goes away first. Each function passes two small accessors to one shared template, which adds the
 * guarded access, the target and its life token.
 */
#include "engine/ui/RectProperties.h"

#include "engine/Handle.h"

namespace engine {

namespace {

template <class Get, class Set>
Vector3Property Of(RectTransform* rect, Get get, Set set)
{
    // The closures keep a Handle instead of the raw pointer, because they may run after the
    // RectTransform is gone: a read then gives a zero vector and a write does nothing.
    Handle<RectTransform> handle(rect);
    return {
        [handle, get] { return handle ? get(*handle.Get()) : Vector3 {}; },
        [handle, set](Vector3 value) {
            if (auto* live = handle.Get())
                set(*live, value);
        },
        rect,
        rect ? rect->AliveToken() : std::weak_ptr<void> {},
    };
}

}

Vector3Property RectProperties::LocalPosition(RectTransform* rect)
{
    return Of(rect, [](RectTransform& r) { return r.LocalPosition(); }, [](RectTransform& r, Vector3 v) { r.SetLocalPosition(v); });
}

Vector3Property RectProperties::Position(RectTransform* rect)
{
    return Of(rect, [](RectTransform& r) { return r.Position(); }, [](RectTransform& r, Vector3 v) { r.SetPosition(v); });
}

Vector3Property RectProperties::LocalEulerAngles(RectTransform* rect)
{
    return Of(rect, [](RectTransform& r) { return r.LocalEulerAngles(); }, [](RectTransform& r, Vector3 v) { r.SetLocalEulerAngles(v); });
}

Vector3Property RectProperties::LocalScale(RectTransform* rect)
{
    return Of(rect, [](RectTransform& r) { return r.LocalScale(); }, [](RectTransform& r, Vector3 v) { r.SetLocalScale(v); });
}

Vector3Property RectProperties::EulerAngles(RectTransform* rect)
{
    return Of(rect, [](RectTransform& r) { return r.EulerAngles(); }, [](RectTransform& r, Vector3 v) { r.SetEulerAngles(v); });
}

}
