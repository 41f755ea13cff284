#pragma once

#include "engine/Component.h"

namespace engine {

class GameObject;

// Fades, disables or makes click-through a whole subtree. Enclosing groups combine:
// alphas multiply, and any group that is not interactable or does not block raycasts
// switches that off for everything below it, up to a group that ignores its parents.
class CanvasGroup final : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { _blocksRaycasts = value; }
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { _ignoreParentGroups = value; }

    // The combined effect of the enabled groups on object and its ancestors.
    static float EffectiveAlpha(const GameObject* object);
    static bool AllowsInteraction(const GameObject* object);
    static bool AllowsRaycasts(const GameObject* object);

private:
    float _alpha { 1 };
    bool _interactable { true };
    bool _blocksRaycasts { true };
    bool _ignoreParentGroups { false };
};

}
