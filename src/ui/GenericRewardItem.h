#pragma once

#include "engine/Task.h"
#include "engine/Tween.h"
#include "foundation/GenericReward.h"
#include "ui/IStartable.h"

namespace engine {
class CanvasGroup;
class GameObject;
class LayoutElement;
}

namespace qb {

class CurrencyLabel;

// One reward tile: the state object of its currency and its amount. It pops in every
// time it is enabled.
class GenericRewardItem final : public engine::Component {
public:
    static constexpr float ShowScaleDuration = 0.5f;

    engine::GameObject* stateChips { nullptr };
    engine::GameObject* stateGems { nullptr };
    engine::GameObject* stateKeys { nullptr };
    CurrencyLabel* currencyLabel { nullptr };

    GenericReward Reward;

    void SetReward(const GenericReward& reward);
    // Shrinks the tile away and destroys it; the task completes with the shrink.
    engine::Task<> RemoveWithScale(float duration);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::LayoutElement* _layoutElement { nullptr };
};

// Holds the reward tiles of a screen; starts empty.
class RewardDisplayer final : public engine::Component {
public:
    engine::CanvasGroup* _container { nullptr };

    void Hide();

protected:
    void Start() override;
};

}
