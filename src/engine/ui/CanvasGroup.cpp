/*
 * Combines the settings of the canvas groups above an object. The three static queries share one
 * upward walk and differ only in what they gather; nothing is cached, and with no enabled group
 * they give 1 or true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/GameObject.h"
#include "engine/SceneChanges.h"

#include <algorithm>

namespace engine {
namespace {

template <class Visit>
void ForEachGroup(const GameObject* object, Visit visit)
{
    for (const GameObject* node = object; node; node = node->Parent()) {
        for (auto* group : node->GetComponents<CanvasGroup>()) {
            if (!group->Enabled())
                continue;
            // Visited before the check below, so a group that ignores its parents still counts
            // itself.
            visit(*group);
            if (group->IgnoreParentGroups())
                return;
        }
    }
}

}

void CanvasGroup::SetAlpha(float alpha)
{
    SceneChanges::AssignCanvas(_alpha, std::clamp(alpha, 0.0f, 1.0f));
}

// Two nested groups at 0.5 give 0.25.
float CanvasGroup::EffectiveAlpha(const GameObject* object)
{
    float alpha = 1;
    ForEachGroup(object, [&](const CanvasGroup& group) { alpha *= group.Alpha(); });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject* object)
{
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& group) { allowed = allowed && group.Interactable(); });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* object)
{
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& group) { allowed = allowed && group.BlocksRaycasts(); });
    return allowed;
}

}
