#include "engine/ui/Canvas.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {
namespace {

Canvas* EnclosingCanvas(const Canvas& canvas)
{
    for (GameObject* node = canvas.Owner()->Parent(); node; node = node->Parent())
        if (auto* parent = node->GetComponent<Canvas>(); parent && parent->Enabled())
            return parent;
    return nullptr;
}

void CollectGroups(GameObject* object, std::vector<Canvas*>& found)
{
    if (!object->ActiveSelf())
        return;
    if (auto* canvas = object->GetComponent<Canvas>(); canvas && canvas->Enabled())
        if (canvas->IsRootCanvas() || canvas->OverrideSorting())
            found.push_back(canvas);
    for (size_t i = 0; i < object->ChildCount(); ++i)
        CollectGroups(object->Child(i), found);
}

}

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
    for (GameObject* root : World::Get().Roots())
        CollectGroups(root, groups);
    std::stable_sort(groups.begin(), groups.end(),
        [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    return groups;
}

}
