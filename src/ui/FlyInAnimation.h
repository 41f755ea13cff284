#pragma once

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Task.h"
#include "engine/Tween.h"
#include "ui/IStartable.h"

namespace engine {
class CanvasGroup;
class ParticleEmitter;
}

namespace qb {

class IncreasingText;

// A burst of icons flies from a point into a balance panel while the panel's label counts
// from the old balance to the new one; once the emitter reports its last icon the panel
// and the backdrop fade out and OnAnimationComplete is raised. A run whose emitter never
// reports (it emits nothing, or the widget was disabled) ends the same way after the
// longest the run could have lasted, so later runs are never refused for ever.
class FlyInAnimation : public IStartable {
public:
    static constexpr float FadeSeconds = 0.25f;

    engine::Event<> OnAnimationComplete;
    // Its object is switched on to start the burst.
    engine::ParticleEmitter* particleSystem { nullptr };
    engine::CanvasGroup* _modal { nullptr };
    engine::CanvasGroup* _currencyContainer { nullptr };
    IncreasingText* _text { nullptr };
    bool isModalActive { true };

    // origin is a world point (on a canvas: the screen point).
    void Animate(engine::Vector3 origin, float fromValue, float toValue);
    bool IsAnimating() const { return _isAnimating; }
    // Seconds after Animate at which a run that heard nothing from its emitter is ended.
    float LongestRun() const;

protected:
    void WhenAwake() override {}
    void WhenStarted() override;
    void WhenAddedToScene() override {}
    void WhenEnabled() override;
    void WhenDisabled() override;
    void OnDestroy() override;
    // After the fade-out, once the event is raised.
    virtual void AfterRun() {}

private:
    void StartEmitter(engine::Vector3 origin);
    engine::Task<> OnLastParticleFinished();
    engine::Tween HideAll();
    void EndUnheardRun();

    bool _isAnimating { false };
    bool _finishing { false };
    engine::Tween _deadline;
};

// The chips or gems fly-in. The label's count lasts as long as the icons' flight:
// _moveDuration + _delayInBetween x _numItems (5.5 s with the defaults).
class MovingCurrencyAnimation final : public FlyInAnimation {
public:
    engine::GameObject* _container { nullptr };
    int _numItems { 10 };
    float _moveDuration { 0.5f };
    float _delayInBetween { 0.5f };

protected:
    void WhenStarted() override;
    void AfterRun() override;
};

// The experience fly-in: the label keeps its own count length.
class MovingXPAnimation final : public FlyInAnimation {};

}
