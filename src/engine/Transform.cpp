/*
 * World values are worked out on demand: each query walks up the ancestors and multiplies their
 * local maps, so a moved parent shows at once and the cost grows with depth. World setters bring
 * the request into the parent's space and store a local value through SceneChanges::Assign.
 */
#include "engine/Transform.h"

#include "engine/GameObject.h"

namespace engine {

Transform* Transform::CreateObject(std::string name, GameObject* parent)
{
    return Of(GameObject::Create(std::move(name), parent));
}

Transform* Transform::Of(GameObject* object)
{
    if (auto* existing = object->GetComponent<Transform>())
        return existing;
    return object->AddComponent<Transform>();
}

Transform* Transform::ParentTransform() const
{
    for (GameObject* node = Owner()->Parent(); node; node = node->Parent())
        if (auto* transform = node->GetComponent<Transform>())
            return transform;
    return nullptr;
}

Affine3D Transform::ParentToWorld() const
{
    Transform* parent = ParentTransform();
    return parent ? parent->LocalToWorld() : Affine3D {};
}

Affine3D Transform::LocalToWorld() const
{
    return ParentToWorld() * LocalMatrix();
}

Affine3D Transform::WorldToLocal() const
{
    Affine3D world = LocalToWorld();
    return world.Invertible() ? world.Inverse() : Affine3D {};
}

void Transform::SetPosition(Vector3 position)
{
    Affine3D parent = ParentToWorld();
    // Under an unturned, unscaled parent at x = 10, world x = 12 is stored as 2. With no inverse
    // to use, the world point itself is stored.
    SceneChanges::Assign(_localPosition, parent.Invertible() ? parent.Inverse().Apply(position) : position);
}

void Transform::SetEulerAngles(Vector3 angles)
{
    Affine3D parent = ParentToWorld();
    // Without an invertible parent map the angles are stored unchanged as local ones.
    if (!parent.Invertible()) {
        SceneChanges::Assign(_localEuler, angles);
        return;
    }
    // The rotation that, composed under the parent's, gives the asked world rotation.
    Affine3D parentRotation = Affine3D::Rotation(parent.EulerAngles());
    SceneChanges::Assign(_localEuler, (parentRotation.Inverse() * Affine3D::Rotation(angles)).EulerAngles());
}

}
