#pragma once

#include "engine/SceneChanges.h"
#include "engine/Affine3D.h"
#include "engine/Component.h"
#include "engine/Math.h"

#include <string>

namespace engine {

// Position, rotation (Euler angles in degrees) and scale of a world object in world
// units, relative to the nearest ancestor that has a Transform (or to the world). Canvas
// objects use RectTransform instead; an object without a Transform sits at its
// parent's place.
class Transform final : public Component {
public:
    // A new active object under parent (or a root) carrying a Transform.
    static Transform* CreateObject(std::string name, GameObject* parent = nullptr);
    static Transform* CreateObject(std::string name, Transform* parent)
    {
        return CreateObject(std::move(name), parent ? parent->Owner() : nullptr);
    }
    // The object's Transform, added when missing.
    static Transform* Of(GameObject* object);

    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 position) { SceneChanges::Assign(_localPosition, position); }
    Vector3 LocalEulerAngles() const { return _localEuler; }
    void SetLocalEulerAngles(Vector3 angles) { SceneChanges::Assign(_localEuler, angles); }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale) { SceneChanges::Assign(_localScale, scale); }

    Vector3 Position() const { return LocalToWorld().t; }
    // Moves the object so that its pivot lands on the world point.
    void SetPosition(Vector3 position);
    // The world rotation, read back from the composed map (0..360 per axis).
    Vector3 EulerAngles() const { return LocalToWorld().EulerAngles(); }
    void SetEulerAngles(Vector3 angles);
    // The world scale of each axis, as far as rotation allows it to be told apart.
    Vector3 LossyScale() const { return LocalToWorld().AxisScale(); }

    Affine3D LocalMatrix() const { return Affine3D::TRS(_localPosition, _localEuler, _localScale); }
    Affine3D LocalToWorld() const;
    // Identity when the world map cannot be inverted (a zero scale).
    Affine3D WorldToLocal() const;
    Vector3 TransformPoint(Vector3 local) const { return LocalToWorld().Apply(local); }
    Vector3 InverseTransformPoint(Vector3 world) const { return WorldToLocal().Apply(world); }

    // The nearest ancestor's Transform, or none.
    Transform* ParentTransform() const;
    // The world map of the space this object's local values are in.
    Affine3D ParentToWorld() const;

private:
    Vector3 _localPosition;
    Vector3 _localEuler;
    Vector3 _localScale { 1, 1, 1 };
};

}
