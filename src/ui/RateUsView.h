#pragma once

#include "engine/Event.h"
#include "engine/Tween.h"
#include "ui/View.h"

#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
}

namespace qb {

// One star of the rate-us popup; a tap raises OnStarSelected with its value.
class RatingStarItem final : public engine::Component {
public:
    static constexpr float FadeDuration = 0.25f;
    static constexpr float DelayDuration = 0.05f;

    static inline engine::Event<int> OnStarSelected;

    // Scene settings.
    int starItemValue { 1 };
    engine::Button* button { nullptr };
    engine::CanvasGroup* fullStar { nullptr };

    bool IsSelected() const { return _selected; }
    // Fills the star after delayIndex x DelayDuration, or empties it at once.
    void UpdateStarItemVisibility(bool visible, int delayIndex);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { _click.Reset(); }

private:
    bool _selected { false };
    engine::Subscription _click;
    engine::Tween _fade;
};

// The rate-us popup: one to five stars; only four or five lead to the store's prompt.
class RateUsView final : public View {
public:
    // Scene settings, in star order.
    std::vector<RatingStarItem*> starItems;
    engine::Button* sendButton { nullptr };

    void Initialize() override {}
    void Reopened() override {}
    int ChosenRating() const { return _chosenRating; }

protected:
    void OnEnable() override;
    void OnDisable() override { _listeners.Reset(); }

private:
    void OnStarSelected(int rating);
    void OnSend();

    int _chosenRating { 0 };
    int _lastRatingIndex { 0 };
    engine::SubscriptionSet _listeners;
};

RateUsView* BuildRateUsView(engine::GameObject* canvas);

}
