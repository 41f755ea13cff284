/*
 * Turns anchors, pivot and offsets into rectangles, positions and screen transforms by walking up
 * the parent chain on demand. GetRect needs the parent's rectangle, LocalPosition builds on that,
 * and LocalToWorld multiplies the local transform onto the parent's, until a root canvas or a
 * missing parent ends the recursion. Setters that take derived values work backwards to the stored
 * anchor fields. While a FrameGeometry scope is open, rectangles and transforms are kept in one
 * shared memo.
 */
#include "engine/ui/RectTransform.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FrameGeometry.h"
#include "engine/ui/Screen.h"

#include <unordered_map>

namespace engine {
namespace {

// The answers of the open FrameGeometry scopes.
struct GeometryMemo {
    int scopes { 0 };
    std::unordered_map<const RectTransform*, Rect> rects;
    std::unordered_map<const RectTransform*, Affine2D> worlds;
};

GeometryMemo& Memo()
{
    static GeometryMemo memo;
    return memo;
}

// Tests start from the default screen with no gesture or selection left over.
const bool ResetRegistered = [] {
    Application::AddResetHook([] {
        EventSystem::Reset();
        Screen::Reset();
    });
    return true;
}();

}

FrameGeometry::FrameGeometry() { ++Memo().scopes; }

FrameGeometry::~FrameGeometry()
{
    auto& memo = Memo();
    // Scopes nest, and only the last one to close drops the answers. Setters leave them alone, so
    // a rectangle read inside a scope keeps its value until then, even if its anchors change.
    if (--memo.scopes > 0)
        return;
    memo.rects.clear();
    memo.worlds.clear();
}

bool FrameGeometry::Active() { return Memo().scopes > 0; }

RectTransform* RectTransform::CreateObject(std::string name, GameObject* parent)
{
    return Of(GameObject::Create(std::move(name), parent));
}

RectTransform* RectTransform::Of(GameObject* object)
{
    if (!object)
        return nullptr;
    if (auto* existing = object->GetComponent<RectTransform>())
        return existing;
    return object->AddComponent<RectTransform>();
}

void RectTransform::Stretch(float inset)
{
    SceneChanges::AssignCanvas(_anchorMin, Vector2 { 0, 0 });
    SceneChanges::AssignCanvas(_anchorMax, Vector2 { 1, 1 });
    SceneChanges::AssignCanvas(_sizeDelta, Vector2 { -2 * inset, -2 * inset });
    SceneChanges::AssignCanvas(_anchoredPosition, Vector2 { 0, 0 });
}

void RectTransform::Place(Vector2 anchor, Vector2 anchoredPosition, Vector2 size, Vector2 pivot)
{
    SceneChanges::AssignCanvas(_anchorMin, anchor);
    SceneChanges::AssignCanvas(_anchorMax, anchor);
    SceneChanges::AssignCanvas(_anchoredPosition, anchoredPosition);
    SceneChanges::AssignCanvas(_sizeDelta, size);
    SceneChanges::AssignCanvas(_pivot, pivot);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    // Solves GetRect's size formula for SizeDelta: 300 wide in a 400 wide parent with anchors 0
    // and 1 stores 300 - 400 = -100.
    Vector2 parentSize = ParentLocalRect().Size();
    if (axis == Axis::Horizontal)
        SceneChanges::AssignCanvas(_sizeDelta.x, size - parentSize.x * (_anchorMax.x - _anchorMin.x));
    else
        SceneChanges::AssignCanvas(_sizeDelta.y, size - parentSize.y * (_anchorMax.y - _anchorMin.y));
}

bool RectTransform::DrivenByRootCanvas(float& scale) const
{
    auto* canvas = GetComponent<Canvas>();
    if (!canvas || !canvas->IsRootCanvas())
        return false;
    scale = canvas->ScaleFactor();
    return true;
}

RectTransform* RectTransform::ParentRect() const
{
    for (GameObject* node = Owner()->Parent(); node; node = node->Parent())
        if (auto* rect = node->GetComponent<RectTransform>())
            return rect;
    return nullptr;
}

Rect RectTransform::ParentLocalRect() const
{
    auto* parent = ParentRect();
    return parent ? parent->GetRect() : Rect {};
}

Rect RectTransform::GetRect() const
{
    auto& memo = Memo();
    if (memo.scopes > 0)
        if (auto found = memo.rects.find(this); found != memo.rects.end())
            return found->second;
    float scale = 1;
    Vector2 size;
    Vector2 pivot = _pivot;
    if (DrivenByRootCanvas(scale)) {
        // The screen in canvas units: 1920 by 1080 at scale 2 is 960 by 540, which LocalToWorld
        // scales back up. The canvas's own anchors, SizeDelta and pivot are ignored.
        size = Vector2 { float(Screen::Width()), float(Screen::Height()) } / scale;
        pivot = { 0.5f, 0.5f };
    } else {
        // A 400 wide parent, anchors 0.25 and 0.75 and SizeDelta 20 give 400 * 0.5 + 20 = 220;
        // with pivot 0.5 the rectangle then starts at -110. Without a parent the size is SizeDelta
        // alone.
        size = Vector2::Scale(ParentLocalRect().Size(), _anchorMax - _anchorMin) + _sizeDelta;
    }
    Rect rect { -pivot.x * size.x, -pivot.y * size.y, size.x, size.y };
    if (memo.scopes > 0)
        memo.rects.emplace(this, rect);
    return rect;
}

Vector3 RectTransform::LocalPosition() const
{
    Rect parent = ParentLocalRect();
    // With split anchors the pivot picks the reference point between them: anchors 0.2 and 0.6
    // with pivot 0.5 give 0.4 of the parent's size, counted from its lower-left corner.
    Vector2 anchorPoint = _anchorMin + Vector2::Scale(_anchorMax - _anchorMin, _pivot);
    Vector2 reference = parent.Min() + Vector2::Scale(parent.Size(), anchorPoint);
    Vector2 position = reference + _anchoredPosition;
    return { position.x, position.y, _positionZ };
}

void RectTransform::SetLocalPosition(Vector3 position)
{
    Vector3 current = LocalPosition();
    // Shifts by the difference, so anchors and pivot stay: going from x 30 to 50 adds 20 to
    // AnchoredPosition.
    SceneChanges::AssignCanvas(_anchoredPosition, _anchoredPosition + (position.XY() - current.XY()));
    SceneChanges::AssignCanvas(_positionZ, position.z);
}

Affine2D RectTransform::LocalToWorld() const
{
    auto& memo = Memo();
    if (memo.scopes > 0)
        if (auto found = memo.worlds.find(this); found != memo.worlds.end())
            return found->second;
    Affine2D world;
    float scale = 1;
    if (DrivenByRootCanvas(scale)) {
        Vector2 centre { float(Screen::Width()) / 2, float(Screen::Height()) / 2 };
        world = Affine2D::Translation(centre) * Affine2D::Scaling({ scale, scale });
    } else {
        auto* parent = ParentRect();
        Affine2D parentWorld = parent ? parent->LocalToWorld() : Affine2D {};
        // The parent's transform stands on the left, so a point goes through the local one first.
        // Only the z rotation and the x and y scale reach the screen.
        world = parentWorld * Affine2D::TRS(LocalPosition().XY(), _localEuler.z, { _localScale.x, _localScale.y });
    }
    if (memo.scopes > 0)
        memo.worlds.emplace(this, world);
    return world;
}

Vector3 RectTransform::Position() const
{
    Affine2D world = LocalToWorld();
    auto* parent = ParentRect();
    float z = _positionZ + (parent ? parent->Position().z : 0);
    return { world.tx, world.ty, z };
}

void RectTransform::SetPosition(Vector3 position)
{
    auto* parent = ParentRect();
    Affine2D parentWorld = parent ? parent->LocalToWorld() : Affine2D {};
    // A parent scaled to zero has no inverse, so the position stays unchanged.
    if (!parentWorld.Invertible())
        return;
    Vector2 local = parentWorld.Inverse().Apply(position.XY());
    float parentZ = parent ? parent->Position().z : 0;
    SetLocalPosition({ local.x, local.y, position.z - parentZ });
}

Vector3 RectTransform::EulerAngles() const
{
    auto* parent = ParentRect();
    Vector3 angles = _localEuler;
    if (parent)
        angles.z += parent->EulerAngles().z;
    return angles;
}

void RectTransform::SetEulerAngles(Vector3 angles)
{
    auto* parent = ParentRect();
    // Takes the ancestors' z rotation off: a wanted 90 under a parent at 30 stores 60. The x and y
    // angles are stored as given.
    if (parent)
        angles.z -= parent->EulerAngles().z;
    SceneChanges::AssignCanvas(_localEuler, angles);
}

bool RectTransform::ScreenPointToLocal(Vector2 point, Vector2& local) const
{
    Affine2D world = LocalToWorld();
    if (!world.Invertible())
        return false;
    local = world.Inverse().Apply(point);
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 point) const
{
    Vector2 local;
    // Testing in local space follows the object's rotation and scale, which WorldRect's bounds
    // would not; an object without an inverse is never hit.
    return ScreenPointToLocal(point, local) && GetRect().Contains(local);
}

}
