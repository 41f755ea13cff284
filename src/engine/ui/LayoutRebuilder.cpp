/*
 * Measures objects and applies their fitters and layout groups, one axis after the other.
 * ForceRebuild walks a subtree through Apply, while RebuildAll goes through the tracked objects
 * without descending; both end in ApplyOwn for each object. SizesOf is the measuring side, used
 * here to size fitted objects. Both routes depend on parents coming before children, since a
 * parent's Arrange can change the size its child then lays out in.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

namespace engine {
namespace {

void Override(float& value, float set)
{
    // A negative value means not set, while zero is a real setting that replaces the measured
    // size.
    if (set >= 0)
        value = set;
}

void ApplyFitter(GameObject* object, Axis axis)
{
    auto* fitter = object->GetComponent<ContentSizeFitter>();
    auto* rect = object->GetComponent<RectTransform>();
    if (!fitter || !fitter->Enabled() || !rect)
        return;
    auto mode = axis == Axis::Horizontal ? fitter->HorizontalFit() : fitter->VerticalFit();
    if (mode == ContentSizeFitter::FitMode::Unconstrained)
        return;
    auto sizes = LayoutRebuilder::SizesOf(*rect, axis);
    rect->SetSizeWithCurrentAnchors(axis, mode == ContentSizeFitter::FitMode::MinSize ? sizes.min : sizes.preferred);
}

void ApplyOwn(GameObject* object, Axis axis)
{
    // The fitter goes first because it changes the object's own size, which its groups then divide
    // among the children.
    ApplyFitter(object, axis);
    for (auto* group : object->GetComponents<LayoutGroup>())
        if (group->Enabled())
            group->Arrange(axis);
}

void Apply(GameObject* object, Axis axis)
{
    // An inactive object ends the walk for its whole subtree. Only the object's own flag is read,
    // so an inactive ancestor above the root does not stop a forced rebuild.
    if (!object->ActiveSelf())
        return;
    ApplyOwn(object, axis);
    for (size_t i = 0; i < object->ChildCount(); ++i)
        Apply(object->Child(i), axis);
}

}

LayoutSizes LayoutRebuilder::SizesOf(const RectTransform& rect, Axis axis)
{
    GameObject* object = rect.Owner();
    LayoutSizes sizes;
    bool grouped = false;
    for (auto* group : object->GetComponents<LayoutGroup>()) {
        if (!group->Enabled())
            continue;
        auto totals = group->Sizes(axis);
        sizes = { totals.min, totals.preferred, totals.flexible };
        grouped = true;
        // The first enabled group alone decides, and graphics on the same object are then ignored.
        break;
    }
    if (!grouped) {
        for (auto* graphic : object->GetComponents<Graphic>()) {
            if (!graphic->Enabled())
                continue;
            auto own = graphic->LayoutSizesFor(axis);
            sizes.min = std::max(sizes.min, own.min);
            sizes.preferred = std::max(sizes.preferred, own.preferred);
            sizes.flexible = std::max(sizes.flexible, own.flexible);
        }
    }
    // Set values replace the measured ones even when smaller: a graphic preferring 120 with a
    // preferred width of 80 set here asks for 80.
    if (auto* element = object->GetComponent<LayoutElement>(); element && element->Enabled()) {
        bool horizontal = axis == Axis::Horizontal;
        Override(sizes.min, horizontal ? element->MinWidth() : element->MinHeight());
        Override(sizes.preferred, horizontal ? element->PreferredWidth() : element->PreferredHeight());
        Override(sizes.flexible, horizontal ? element->FlexibleWidth() : element->FlexibleHeight());
    }
    // Done after the overrides, which may have raised the minimum above the preferred size: 150
    // and 80 become 150 and 150.
    sizes.preferred = std::max(sizes.preferred, sizes.min);
    return sizes;
}

void LayoutRebuilder::ForceRebuild(RectTransform& root)
{
    ForceRebuild(root.Owner());
}

void LayoutRebuilder::ForceRebuild(GameObject* root)
{
    if (!root)
        return;
    // The two walks cannot be merged into one, because heights may depend on widths set anywhere
    // in the subtree.
    Apply(root, Axis::Horizontal);
    Apply(root, Axis::Vertical);
}

void LayoutRebuilder::RebuildAll()
{
    const auto objects = Layouts().ActiveOwnersInTreeOrder();
    // ApplyOwn is enough, as nested layouts have their own place in the list; descending from each
    // would lay them out repeatedly. Tree order puts parents first.
    for (auto* object : objects)
        ApplyOwn(object, Axis::Horizontal);
    for (auto* object : objects)
        ApplyOwn(object, Axis::Vertical);
}

// Kept to the very end of the process: components of static objects leave it when they go.
ComponentRegistry& LayoutRebuilder::Layouts()
{
    static auto* layouts = new ComponentRegistry();
    return *layouts;
}

// Only RebuildAll depends on this registration; ForceRebuild finds components by walking the tree.
void LayoutRebuilder::Track(const Component* layout) { Layouts().Add(layout); }

void LayoutRebuilder::Untrack(const Component* layout) { Layouts().Remove(layout); }

}
