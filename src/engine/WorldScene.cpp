/*
 * Walks the active objects afresh for each query and gives every enabled renderer and collider a
 * sort key. Drawing follows the keys upwards and hit tests follow them downwards, so both agree on
 * what is on top. Draw commands are built for the world first, and the canvases' commands are
 * appended after them.
 */
#include "engine/WorldScene.h"

#include "engine/BoxCollider2D.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiTree.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

// Sorting layer, sorting order and scene position of a group or renderer; a sort key is
// the path of these from the outermost sorting group down to the thing itself.
using SortStep = std::array<int, 3>;
using SortKey = std::vector<SortStep>;

template <class T>
struct Sorted {
    T* item;
    SortKey key;
};

struct SortWalk {
    std::vector<Sorted<Renderer>> renderers;
    std::vector<Sorted<BoxCollider2D>> colliders;
    // The sorting groups enclosing the object being visited, outermost first; Walk adds to it on
    // the way down and trims it on the way back.
    SortKey groups;
    int visited { 0 };
};

void Walk(GameObject* object, SortWalk& walk)
{
    // Returning here leaves out the whole subtree, not just this object.
    if (!object->ActiveSelf() || object->GetComponent<Canvas>())
        return;
    // Parents are numbered before children and earlier siblings before later ones, so on equal
    // layer and order the later object lands on top.
    int index = walk.visited++;
    size_t depth = walk.groups.size();
    if (auto* group = object->GetComponent<SortingGroup>(); group && group->Enabled())
        walk.groups.push_back({ group->SortingLayer(), group->SortingOrder(), index });
    Renderer* own = nullptr;
    for (auto* renderer : object->GetComponents<Renderer>())
        if (renderer->Enabled()) {
            // The first enabled renderer lends its layer and order to the object's colliders;
            // without one they sort at layer 0, order 0.
            own = own ? own : renderer;
            SortKey key = walk.groups;
            key.push_back({ renderer->SortingLayer(), renderer->SortingOrder(), index });
            walk.renderers.push_back({ renderer, std::move(key) });
        }
    for (auto* collider : object->GetComponents<BoxCollider2D>())
        if (collider->Enabled()) {
            SortKey key = walk.groups;
            key.push_back({ own ? own->SortingLayer() : 0, own ? own->SortingOrder() : 0, index });
            walk.colliders.push_back({ collider, std::move(key) });
        }
    for (size_t i = 0; i < object->ChildCount(); ++i)
        Walk(object->Child(i), walk);
    // Drops this object's group, if it pushed one, so that siblings do not inherit it.
    walk.groups.resize(depth);
}

SortWalk WalkWorld()
{
    SortWalk walk;
    for (GameObject* root : World::Get().Roots())
        Walk(root, walk);
    // Keys compare step by step, so a group sorts as a unit: a renderer of order 9 inside a group
    // of order 5 stays below a lone renderer of order 6 on the same layer.
    auto byKey = [](const auto& a, const auto& b) { return a.key < b.key; };
    std::stable_sort(walk.renderers.begin(), walk.renderers.end(), byKey);
    std::stable_sort(walk.colliders.begin(), walk.colliders.end(), byKey);
    return walk;
}

WorldView ViewOf(const Camera& camera)
{
    Vector3 eye = Transform::Of(camera.Owner())->Position();
    float ppu = camera.PixelsPerUnit();
    // Applied from right to left: move the eye to the origin, scale to pixels, then shift to the
    // screen's centre. On a 1920 by 1080 screen at 100 pixels per unit with the eye at (1, 0), the
    // point (2, 0) lands on (1060, 540).
    Affine2D map = Affine2D::Translation({ float(Screen::Width()) / 2, float(Screen::Height()) / 2 })
        * Affine2D::Scaling({ ppu, ppu }) * Affine2D::Translation({ -eye.x, -eye.y });
    return { map, ppu, { 0, 0, float(Screen::Width()), float(Screen::Height()) } };
}

}

std::vector<Renderer*> WorldScene::RenderersInDrawingOrder()
{
    std::vector<Renderer*> renderers;
    for (auto& entry : WalkWorld().renderers)
        renderers.push_back(entry.item);
    return renderers;
}

void WorldScene::AppendDrawCommands(UiDrawList& list)
{
    Camera* camera = Camera::Main();
    if (!camera)
        return;
    list.background = camera->BackgroundColor();
    WorldView view = ViewOf(*camera);
    for (auto& entry : WalkWorld().renderers)
        entry.item->Draw(view, list.commands);
}

std::vector<BoxCollider2D*> WorldScene::CollidersAt(Vector2 screenPoint)
{
    std::vector<BoxCollider2D*> hits;
    Camera* camera = Camera::Main();
    if (!camera)
        return hits;
    Vector2 world = camera->ScreenToWorldPoint(screenPoint).XY();
    auto colliders = WalkWorld().colliders;
    for (auto it = colliders.rbegin(); it != colliders.rend(); ++it)
        if (it->item->OverlapPoint(world))
            hits.push_back(it->item);
    return hits;
}

GameObject* WorldScene::TopObjectAt(Vector2 screenPoint, bool overCanvasOnly)
{
    for (BoxCollider2D* collider : CollidersAt(screenPoint))
        if (!overCanvasOnly || collider->ReceivesOverCanvas())
            return collider->Owner();
    return nullptr;
}

UiDrawList WorldScene::BuildWorld()
{
    UiDrawList world { Screen::Width(), Screen::Height(), {} };
    AppendDrawCommands(world);
    return world;
}

namespace {

UiDrawList WithCanvases(UiDrawList frame)
{
    // Only the commands are taken from the canvas list; the size and background stay those of the
    // world.
    UiDrawList canvas = UiTree::BuildDrawList();
    frame.commands.insert(frame.commands.end(), std::make_move_iterator(canvas.commands.begin()),
        std::make_move_iterator(canvas.commands.end()));
    return frame;
}

}

UiDrawList WorldScene::BuildFrame() { return WithCanvases(BuildWorld()); }

// The list is copied into the by-value parameter, so the caller's world part stays intact for
// further frames.
UiDrawList WorldScene::BuildFrame(const UiDrawList& world) { return WithCanvases(world); }

}
