/*
 * Flattens the canvases into one ordered list of graphics, each with the clip, alpha and raycast
 * flag it inherits, and uses that list for both drawing and hit testing. GraphicsInDrawingOrder
 * starts a Walk at each canvas, which visits parents before children and passes WalkState by
 * value, so siblings do not affect each other. BuildDrawList rebuilds layouts and turns the
 * visible entries into commands. RaycastAll reads the list backwards and rebuilds no layout.
 */
#include "engine/ui/UiTree.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FrameGeometry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Screen.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

Rect ScreenRect() { return { 0, 0, float(Screen::Width()), float(Screen::Height()) }; }

bool Masks(const GameObject* object)
{
    auto* rectMask = object->GetComponent<RectMask2D>();
    auto* mask = object->GetComponent<Mask>();
    return (rectMask && rectMask->Enabled()) || (mask && mask->Enabled());
}

Rect NarrowByMask(const GameObject* object, Rect clip)
{
    if (Masks(object))
        if (auto* rect = object->GetComponent<RectTransform>())
            clip = clip.Intersect(rect->WorldRect());
    return clip;
}

// Turned or mirrored: an axis-aligned rectangle no longer describes where it is drawn.
bool Turned(const Affine2D& map) { return std::abs(map.b) > 1e-6f || std::abs(map.c) > 1e-6f || map.a < 0 || map.d < 0; }

// Expects a command already filled by Describe, since the kind decides the method. An image gets
// its four mapped corners and keeps the world rectangle set earlier as bounds.
void DrawTurned(const RectTransform& rect, const Affine2D& map, UiDrawCommand& command)
{
    if (command.kind == UiDrawCommand::Kind::Image) {
        command.quad = true;
        command.corners = map.Corners(rect.GetRect());
        return;
    }
    // A text keeps its own box, turned about its centre.
    Rect local = rect.GetRect();
    Vector2 centre = map.Apply(local.Center());
    // The lengths of the mapped axes give the scale without the turn. For a = 0, b = 2, c = -2, d
    // = 0, a 100 by 40 box becomes 200 by 80 with an angle of 90 degrees.
    float width = local.width * std::hypot(map.a, map.b), height = local.height * std::hypot(map.c, map.d);
    command.rect = { centre.x - width / 2, centre.y - height / 2, width, height };
    command.angle = std::atan2(map.b, map.a) * 180 / std::numbers::pi_v<float>;
}

struct WalkState {
    Rect clip;
    float alpha { 1 };
    bool raycastable { true };
};

WalkState StateAt(const GameObject* object, WalkState state)
{
    state.clip = NarrowByMask(object, state.clip);
    for (auto* group : object->GetComponents<CanvasGroup>()) {
        if (!group->Enabled())
            continue;
        // The reset comes before the group's own values are applied. Under an inherited alpha of
        // 0.5, a group of 0.8 gives 0.4, or 0.8 when it ignores its parents. The clip is not
        // reset, so outer masks still apply.
        if (group->IgnoreParentGroups()) {
            state.alpha = 1;
            state.raycastable = true;
        }
        state.alpha *= group->Alpha();
        state.raycastable = state.raycastable && group->BlocksRaycasts();
    }
    return state;
}

void Walk(GameObject* object, const Canvas* group, WalkState state, std::vector<UiGraphicEntry>& out)
{
    if (!object->ActiveSelf())
        return;
    // A nested canvas with its own sorting is left out with its subtree, to be drawn at its own
    // place in the order. The comparison with group lets the canvas that started this walk
    // through; without it the walk would end at once.
    if (auto* canvas = object->GetComponent<Canvas>(); canvas && canvas != group && canvas->Enabled() && canvas->OverrideSorting())
        return;
    state = StateAt(object, state);
    auto* mask = object->GetComponent<Mask>();
    // A hidden mask graphic stays in the list: it is not drawn, but it can still be hit by a
    // raycast.
    bool hiddenMask = mask && mask->Enabled() && !mask->ShowMaskGraphic();
    for (auto* graphic : object->GetComponents<Graphic>())
        if (graphic->Enabled())
            out.push_back({ graphic, state.clip, state.alpha, state.raycastable, !hiddenMask });
    for (size_t i = 0; i < object->ChildCount(); ++i)
        Walk(object->Child(i), group, state, out);
}

}

// Starts at the object itself, so its own mask counts as well as those of its ancestors.
Rect UiTree::ClipOf(const GameObject* object)
{
    Rect clip = ScreenRect();
    for (const GameObject* node = object; node; node = node->Parent())
        clip = NarrowByMask(node, clip);
    return clip;
}

std::vector<UiGraphicEntry> UiTree::GraphicsInDrawingOrder()
{
    std::vector<UiGraphicEntry> entries;
    for (Canvas* canvas : Canvas::DrawingOrder()) {
        GameObject* object = canvas->Owner();
        WalkState start { ScreenRect(), 1, true };
        // A nested canvas with its own order still feels its ancestors' groups and masks.
        if (GameObject* parent = object->Parent()) {
            // These start from the parent because Walk applies the canvas object's own groups and
            // masks. Starting from the object would count an alpha of 0.5 twice, giving 0.25.
            start.clip = ClipOf(parent);
            start.alpha = CanvasGroup::EffectiveAlpha(parent);
            start.raycastable = CanvasGroup::AllowsRaycasts(parent);
        }
        Walk(object, canvas, start, entries);
    }
    return entries;
}

UiDrawList UiTree::BuildDrawList()
{
    // Layout can move and resize rectangles, so it has to finish before any are read below.
    LayoutRebuilder::RebuildAll();
    // Describing the frame moves nothing.
    FrameGeometry geometry;
    UiDrawList list { Screen::Width(), Screen::Height(), {} };
    for (const auto& entry : GraphicsInDrawingOrder()) {
        if (!entry.visible)
            continue;
        const Graphic& graphic = *entry.graphic;
        RectTransform* rect = graphic.GetRectTransform();
        UiDrawCommand command;
        command.objectName = graphic.Owner()->Name();
        command.rect = rect->WorldRect();
        command.clip = entry.clip;
        const Color& color = graphic.GetColor();
        const Color& tint = graphic.Tint();
        command.color = { color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * entry.groupAlpha };
        // A true result means the graphic has dealt with its own commands, starting from the name,
        // rectangles and colour set so far. Describe and the scaling and turning below are then
        // skipped.
        if (graphic.AppendCommands(command, list.commands))
            continue;
        graphic.Describe(command);
        Affine2D map = rect->LocalToWorld();
        // The root of the area scale gives one factor for both axes, unchanged by rotation; the
        // absolute value covers mirroring. At twice the size on both axes the determinant is 4 and
        // the factor 2, so a font size of 32 becomes 64.
        float scale = std::sqrt(std::abs(map.Determinant()));
        if (command.kind == UiDrawCommand::Kind::Text)
            command.fontSize *= scale;
        if (command.sliced)
            command.sliceScale *= scale;
        if (Turned(map))
            DrawTurned(*rect, map, command);
        list.commands.push_back(std::move(command));
    }
    return list;
}

std::vector<Graphic*> UiTree::RaycastAll(Vector2 screenPoint)
{
    std::vector<Graphic*> hits;
    FrameGeometry geometry;
    auto entries = GraphicsInDrawingOrder();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        // The flags and the clip are tested before the graphic's own shape, so a part cut off by a
        // mask takes no hits.
        if (!it->raycastable || !it->graphic->RaycastTarget() || !it->clip.Contains(screenPoint))
            continue;
        if (it->graphic->GetRectTransform()->ContainsScreenPoint(screenPoint))
            hits.push_back(it->graphic);
    }
    return hits;
}

}
