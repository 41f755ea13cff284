#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Tween.h"
#include "engine/ui/Text.h"
#include "ui/IStartable.h"

#include <cstdint>

namespace engine {
class RectTransform;
}

namespace qb {

// The canvas counter at the bottom edge: the player's deadwood against the knock limit
// ("7 / 10"), green below the limit and yellow from it on, with a short pulse whenever
// the number changes. It slides up when the deal is complete and down when the hand ends.
class DeadwoodBottom final : public IStartable {
public:
    static constexpr int64_t TWEENER_ID_PUNCH_DEADWOOD = 10000;
    static constexpr float SlideSeconds = 0.25f;
    static constexpr float PulseSeconds = 0.2f;

    // Scene wiring, before the first frame.
    void SetText(engine::Text* text) { textDeadwood = text; }
    // Anchored y off view and while shown.
    void SetPositions(float hiddenY, float shownY);
    void SetColours(engine::Color green, engine::Color yellow);

    engine::Text* Label() const { return textDeadwood.Get(); }
    bool IsVisible() const { return _isVisible; }

protected:
    void WhenAwake() override;
    void WhenStarted() override {}
    void WhenAddedToScene() override {}
    void WhenEnabled() override;
    void WhenDisabled() override { _subscriptions.Reset(); }

private:
    void UpdateDeadwood(int sum, int highest);
    void Pulse();
    void Show();
    void Hide(bool animated);
    void SlideTo(float y, float seconds, engine::Ease ease, bool visibleAfter);

    engine::Handle<engine::Text> textDeadwood;
    engine::Vector3 _hiddenPosition { 0, -8, 0 };
    engine::Vector3 _shownPosition { 0, -3.2f, 0 };
    engine::Color greenGradient { 0.45f, 0.95f, 0.45f, 1 };
    engine::Color yellowGradient { 1.0f, 0.85f, 0.25f, 1 };
    int _deadwood { -1 };
    engine::RectTransform* _rectTransform { nullptr };
    bool _isVisible { false };
    engine::Tween _slide;
    engine::Tween _pulse;
    engine::SubscriptionSet _subscriptions;
};

}
