#pragma once

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Task.h"
#include "ui/IStartable.h"

#include <cstdint>

namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
}

namespace qb {

// Plays a seat's change from chips to game points at the start of a game: the entry cost
// rises from the chips as a minus-cost label and fades, the chips slide up and vanish
// and the points slide in from below. After the post-game screen, chips show again.
class AvatarChipPointAnimator final : public IStartable {
public:
    static constexpr float DurationShow = 0.5f;
    static constexpr float MoveAmountY = 40;
    static constexpr int StateChips = 1;
    static constexpr int StatePoints = 2;
    static constexpr float DurationCounter = 1;

    // Raised when the post-game panel has finished its show; the end-of-match screen
    // forwards its own notice here, so the seats go back to chips.
    static inline engine::Event<> WhenPostGameAnimationComplete;

    // Scene settings.
    engine::GameObject* chipContainer { nullptr };
    engine::GameObject* pointsObject { nullptr };
    engine::GameObject* textReducedAmount { nullptr };
    engine::Text* textChips { nullptr };
    engine::Text* textReducedChips { nullptr };
    float reducedAmountTargetY { 100 };

    int64_t Chips { 0 };
    int CurrentState() const { return _currentState; }

    void Reset();
    engine::Task<> Show(int64_t gameCost);

protected:
    void WhenAwake() override;
    void WhenStarted() override;
    void WhenAddedToScene() override {}
    void WhenEnabled() override;
    void WhenDisabled() override { _subscriptions.Reset(); }

private:
    struct Group {
        engine::CanvasGroup* canvasGroup { nullptr };
        engine::RectTransform* transform { nullptr };
        engine::Vector3 resting;
        engine::Vector3 other;
    };
    static Group Find(engine::GameObject* object);
    static void Place(Group& group, float alpha, engine::Vector3 position);
    static void KillTweens(const Group& group);
    void OnRoundStarted(int64_t gameCost, bool firstRound);
    void OnTableSynced();

    Group _chips;
    Group _points;
    Group _reduced;
    int _currentState { StateChips };
    engine::SubscriptionSet _subscriptions;
};

}
