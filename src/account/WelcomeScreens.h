#pragma once

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Seam.h"
#include "engine/Task.h"
#include "foundation/UnclaimedRewardData.h"
#include "ui/View.h"

#include <memory>
#include <optional>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
}

namespace qb {

class IncreasingText;
class ViewAnimation;

// Shown once per installation on the first visit to the lobby: the player's chips count
// up and the tutorial is offered.
class WelcomeView final : public View {
public:
    static constexpr float ChipsCountSeconds = 1;

    IncreasingText* textChips { nullptr };
    engine::Button* buttonTutorial { nullptr };

    void Initialize() override {}
    void Reopened() override {}

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { _listeners.Reset(); }

private:
    void OnScreen();
    void StartTutorial();

    ViewAnimation* _viewAnimation { nullptr };
    engine::SubscriptionSet _listeners;
};

// A screen with no behaviour of its own.
class WelcomeBackView final : public View {
public:
    void Initialize() override {}
    void Reopened() override {}
};

// A gift box holding one reward the server keeps; closing the popup claims it.
class UnclaimedRewardView final : public View {
public:
    static constexpr engine::Vector3 SmudgeScale { 1.2f, 0.9f, 1 };
    static constexpr engine::Vector3 BoxOpenScale { 5, 5, 5 };

    engine::CanvasGroup* box { nullptr };
    engine::Button* buttonClose { nullptr };
    engine::CanvasGroup* fadingCanvas { nullptr };
    engine::GameObject* confetti { nullptr };

    const std::optional<UnclaimedRewardData>& RewardToClaim() const { return _rewardToClaim; }

    void Initialize() override {}
    void Reopened() override {}

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnScreen();
    engine::Task<> OpeningAnimation();
    engine::Task<> Close();
    void StopBox();

    std::optional<UnclaimedRewardData> _rewardToClaim;
    engine::SubscriptionSet _listeners;
};

WelcomeView* BuildWelcomeView(engine::GameObject* canvas);
WelcomeBackView* BuildWelcomeBackView(engine::GameObject* canvas);
UnclaimedRewardView* BuildUnclaimedRewardView(engine::GameObject* canvas);

}
