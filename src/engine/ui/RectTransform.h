#pragma once

#include "engine/SceneChanges.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/Affine2D.h"
#include "engine/ui/Rect.h"

#include <array>
#include <string>

namespace engine {

enum class Axis { Horizontal = 0, Vertical = 1 };

// Position, size and anchoring of a UI object inside its parent's rectangle.
// Anchors are fractions of the parent's rectangle; the size is the distance between the
// anchors plus SizeDelta; the pivot (a fraction of the own rectangle) sits at the anchor
// reference point plus AnchoredPosition. Scale and rotation (about z, degrees) apply
// about the pivot. World space is the screen in pixels, y upwards; a root canvas maps its
// own rectangle onto the screen.
class RectTransform final : public Component {
public:
    // A new active object under parent (or a root) carrying a RectTransform.
    static RectTransform* CreateObject(std::string name, GameObject* parent = nullptr);
    static RectTransform* CreateObject(std::string name, RectTransform* parent)
    {
        return CreateObject(std::move(name), parent ? parent->Owner() : nullptr);
    }
    // The object's RectTransform, added when missing.
    static RectTransform* Of(GameObject* object);

    Vector2 AnchorMin() const { return _anchorMin; }
    Vector2 AnchorMax() const { return _anchorMax; }
    Vector2 Pivot() const { return _pivot; }
    Vector2 SizeDelta() const { return _sizeDelta; }
    Vector2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchorMin(Vector2 value) { SceneChanges::AssignCanvas(_anchorMin, value); }
    void SetAnchorMax(Vector2 value) { SceneChanges::AssignCanvas(_anchorMax, value); }
    void SetAnchors(Vector2 min, Vector2 max)
    {
        SceneChanges::AssignCanvas(_anchorMin, min);
        SceneChanges::AssignCanvas(_anchorMax, max);
    }
    void SetPivot(Vector2 value) { SceneChanges::AssignCanvas(_pivot, value); }
    void SetSizeDelta(Vector2 value) { SceneChanges::AssignCanvas(_sizeDelta, value); }
    void SetAnchoredPosition(Vector2 value) { SceneChanges::AssignCanvas(_anchoredPosition, value); }

    // Anchors at the parent's corners with no margins: the object fills its parent.
    void Stretch(float inset = 0);
    // Fixed size, anchored at one point of the parent (both anchors equal).
    void Place(Vector2 anchor, Vector2 anchoredPosition, Vector2 size, Vector2 pivot = { 0.5f, 0.5f });
    // Sets the size along one axis without moving the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale) { SceneChanges::AssignCanvas(_localScale, scale); }
    Vector3 LocalEulerAngles() const { return _localEuler; }
    void SetLocalEulerAngles(Vector3 angles) { SceneChanges::AssignCanvas(_localEuler, angles); }
    // World rotation about z: this object's and its ancestors' added up.
    Vector3 EulerAngles() const;
    void SetEulerAngles(Vector3 angles);

    // The own rectangle in local space, relative to the pivot.
    Rect GetRect() const;
    Vector2 Size() const { return GetRect().Size(); }

    // The pivot's position in the parent's space (z carried along); setting it moves
    // AnchoredPosition.
    Vector3 LocalPosition() const;
    void SetLocalPosition(Vector3 position);
    // The pivot's position on the screen.
    Vector3 Position() const;
    void SetPosition(Vector3 position);

    Affine2D LocalToWorld() const;
    // Corners on the screen: lower-left, upper-left, upper-right, lower-right.
    std::array<Vector2, 4> WorldCorners() const { return LocalToWorld().Corners(GetRect()); }
    Rect WorldRect() const { return LocalToWorld().Bounds(GetRect()); }
    bool ContainsScreenPoint(Vector2 point) const;
    // A screen point in this object's local space (relative to its pivot).
    bool ScreenPointToLocal(Vector2 point, Vector2& local) const;

    // The nearest ancestor's RectTransform, or none.
    RectTransform* ParentRect() const;

private:
    Rect ParentLocalRect() const;
    // Set by a root canvas, which sizes its rectangle to the screen.
    bool DrivenByRootCanvas(float& scale) const;

    Vector2 _anchorMin { 0.5f, 0.5f };
    Vector2 _anchorMax { 0.5f, 0.5f };
    Vector2 _pivot { 0.5f, 0.5f };
    Vector2 _sizeDelta { 100, 100 };
    Vector2 _anchoredPosition { 0, 0 };
    float _positionZ { 0 };
    Vector3 _localScale { 1, 1, 1 };
    Vector3 _localEuler { 0, 0, 0 };
};

}
