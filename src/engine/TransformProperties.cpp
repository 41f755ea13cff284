/*
 * Wraps a Transform's accessors into getter and setter pairs that a tween can call for as long as
 * it runs. All five factories go through one helper, which also passes on the Transform as target
 * and its alive token.
 */
#include "engine/TransformProperties.h"

#include "engine/Handle.h"

namespace engine {

namespace {

template <class Get, class Set>
Vector3Property Of(Transform* transform, Get get, Set set)
{
    // The closures hold a handle, not the raw pointer, because they can outlive the Transform.
    // Once it is gone, reads give a zero vector and writes are dropped.
    Handle<Transform> handle(transform);
    return {
        [handle, get] { return handle ? get(*handle.Get()) : Vector3 {}; },
        [handle, set](Vector3 value) {
            if (auto* live = handle.Get())
                set(*live, value);
        },
        transform,
        transform ? transform->AliveToken() : std::weak_ptr<void> {},
    };
}

}

Vector3Property TransformProperties::LocalPosition(Transform* transform)
{
    return Of(transform, [](Transform& t) { return t.LocalPosition(); }, [](Transform& t, Vector3 v) { t.SetLocalPosition(v); });
}

// Each write converts through the parent's current map, so a parent that moves meanwhile does not
// carry the object off its world path.
Vector3Property TransformProperties::Position(Transform* transform)
{
    return Of(transform, [](Transform& t) { return t.Position(); }, [](Transform& t, Vector3 v) { t.SetPosition(v); });
}

Vector3Property TransformProperties::LocalEulerAngles(Transform* transform)
{
    return Of(transform, [](Transform& t) { return t.LocalEulerAngles(); }, [](Transform& t, Vector3 v) { t.SetLocalEulerAngles(v); });
}

Vector3Property TransformProperties::LocalScale(Transform* transform)
{
    return Of(transform, [](Transform& t) { return t.LocalScale(); }, [](Transform& t, Vector3 v) { t.SetLocalScale(v); });
}

Vector3Property TransformProperties::EulerAngles(Transform* transform)
{
    return Of(transform, [](Transform& t) { return t.EulerAngles(); }, [](Transform& t, Vector3 v) { t.SetEulerAngles(v); });
}

}
