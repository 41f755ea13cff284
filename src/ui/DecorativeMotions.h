#pragma once

#include "engine/Component.h"
#include "engine/Ease.h"
#include "engine/Math.h"
#include "engine/Sequence.h"
#include "engine/Tween.h"
#include "ui/IStartable.h"

#include <vector>

namespace engine {
class CanvasGroup;
}

namespace qb {

// Effects a screen switches on and off by enabling the component; each moves its own
// object (a canvas element or a world object) and holds no game state.

// Fades in from nothing each time it is added to the scene.
class AppearWithFade final : public IStartable {
public:
    float _fadeDuration { 0.5f };

protected:
    void WhenAwake() override;
    void WhenStarted() override {}
    void WhenAddedToScene() override;
    void WhenEnabled() override {}
    void WhenDisabled() override {}

private:
    engine::CanvasGroup* _canvasGroup { nullptr };
};

// Hops up and down, with a pause after each hop; disabled, it is back at its rest place.
class BouncingUp final : public engine::Component {
public:
    static constexpr float HopSeconds = 0.5f;
    float _delayBetweenBounces { 2 };
    float _bounceValue { 20 };

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { _sequence.Kill(); }

private:
    bool _hasRest { false };
    engine::Vector3 _rest;
    engine::Sequence _sequence {};
};

// Grows a little and shrinks back, for ever; each enable starts from the initial scale.
class VibratingBounce final : public engine::Component {
public:
    float _duration { 1 };
    float _grownScale { 1.1f };

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Vector3 _initialScale { 1, 1, 1 };
    engine::Vector3 _targetScale { 1.1f, 1.1f, 1.1f };
};

// Turns to an angle and back, with a pause after each turn. It begins when it starts.
class RotatingAround final : public engine::Component {
public:
    engine::Vector3 _rotateTo;
    float _duration { 0.5f };
    float _delayBetweenRotates { 2 };

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { _sequence.Kill(true); }
    void OnDestroy() override { _sequence.Kill(); }

private:
    void Rebuild();

    bool _started { false };
    engine::Sequence _sequence {};
};

// Turns through each angle of its path and back to where it stood, with a pause after
// each round. It begins when it starts.
class RotatingInPath final : public engine::Component {
public:
    std::vector<engine::Vector3> _path;
    float _duration { 0.5f };
    float _delayBetweenRotates { 2 };
    engine::Ease _easing { engine::Ease::InOutQuad };

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { _sequence.Kill(true); }
    void OnDestroy() override { _sequence.Kill(); }

private:
    void Rebuild();

    bool _started { false };
    engine::Vector3 _initialRotation;
    engine::Sequence _sequence {};
};

}
