/*
 * Finds how canvases nest and in what order they draw. Each canvas enters a process-wide registry
 * when constructed and leaves it when destroyed, and DrawingOrder picks the drawing groups from
 * it. Nesting is not stored: it is worked out by walking up the parents on each call, so
 * reparenting or disabling a canvas takes effect at once.
 */
#include "engine/ui/Canvas.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {
namespace {

// The search starts at the parent, so a canvas never encloses itself, and passes over disabled
// canvases.
Canvas* EnclosingCanvas(const Canvas& canvas)
{
    for (GameObject* node = canvas.Owner()->Parent(); node; node = node->Parent())
        if (auto* parent = node->GetComponent<Canvas>(); parent && parent->Enabled())
            return parent;
    return nullptr;
}

// Kept to the very end of the process: canvases of static objects leave it when they go.
ComponentRegistry& Canvases()
{
    static auto* canvases = new ComponentRegistry();
    return *canvases;
}

}

Canvas::Canvas() { Canvases().Add(this); }

Canvas::~Canvas() { Canvases().Remove(this); }

void Canvas::Awake()
{
    RectTransform::Of(Owner());
}

bool Canvas::IsRootCanvas() const
{
    return EnclosingCanvas(*this) == nullptr;
}

Canvas* Canvas::RootCanvas()
{
    Canvas* root = this;
    while (Canvas* parent = EnclosingCanvas(*root))
        root = parent;
    return root;
}

// Only the root's scaler counts; one on a nested canvas has no effect here.
float Canvas::ScaleFactor() const
{
    const Canvas* root = this;
    while (const Canvas* parent = EnclosingCanvas(*root))
        root = parent;
    auto* scaler = root->GetComponent<CanvasScaler>();
    return scaler && scaler->Enabled() ? scaler->ScaleFactor() : 1.0f;
}

std::vector<Canvas*> Canvas::DrawingOrder()
{
    std::vector<Canvas*> groups;
    for (GameObject* object : Canvases().ActiveOwnersInTreeOrder())
        if (auto* canvas = object->GetComponent<Canvas>(); canvas && canvas->Enabled())
            if (canvas->IsRootCanvas() || canvas->OverrideSorting())
                groups.push_back(canvas);
    // The sort must be stable to keep tree order among equal values: orders 1, 0, 1 become 0, 1, 1
    // with the two 1s in their former sequence.
    std::stable_sort(groups.begin(), groups.end(),
        [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    return groups;
}

}
