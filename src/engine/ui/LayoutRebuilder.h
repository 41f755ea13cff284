#pragma once

#include "engine/ui/LayoutMath.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Component;
class ComponentRegistry;
class GameObject;

// Applies content size fitters and layout groups: every width first, then every height
// (a wrapped label's height depends on its width), parents before children.
class LayoutRebuilder final {
public:
    // Lays out the subtree of `root` at once.
    static void ForceRebuild(RectTransform& root);
    static void ForceRebuild(GameObject* root);
    // Lays out every object of every scene; the canvas does this before drawing and
    // before routing pointer events.
    static void RebuildAll();

    // Fitters and layout groups make themselves known, so that a whole pass visits their
    // objects alone rather than every object of every scene.
    static void Track(const Component* layout);
    static void Untrack(const Component* layout);

    // What an object asks of a layout: its layout group's needs or its graphics' sizes,
    // overridden by a LayoutElement's set values.
    static LayoutSizes SizesOf(const RectTransform& rect, Axis axis);

private:
    static ComponentRegistry& Layouts();
};

}
