#pragma once

#include "engine/Ease.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "table/model/GameState.h"
#include "ui/IStartable.h"

#include <vector>

namespace engine {
class CanvasGroup;
class Material;
class SpriteRenderer;
class Transform;
}

namespace qb {

// Seat 0 is the player's own side, seat 1 the opponent's: the side whose turn it is.
int TurnSeat();

// A glow on the table that jumps to the seat whose turn it is.
class TableTurnGlow final : public IStartable {
public:
    static constexpr float DurationScale = 0.75f;

    // Scene settings.
    engine::Handle<engine::Transform> pos0;
    engine::Handle<engine::Transform> pos1;
    engine::Vector3 scale0 { 1, 1, 1 };
    engine::Vector3 scale1 { 1, 1, 1 };

    void Turn(int seat);
    int Seat() const { return _pos; }

protected:
    void WhenAwake() override;
    void WhenStarted() override;
    void WhenAddedToScene() override;
    void WhenEnabled() override;
    void WhenDisabled() override { _subscriptions.Reset(); }

private:
    void OnStateChanged(GameState state);

    engine::Handle<engine::SpriteRenderer> _spriteRenderer;
    engine::Color _startColor { 1, 1, 1, 1 };
    int _pos { -1 };
    engine::SubscriptionSet _subscriptions;
};

// An arrow that swings towards the seat whose turn it is; it is never hidden.
class TableTurnArrow final : public IStartable {
public:
    engine::Vector3 pos0rotation {};
    engine::Vector3 pos1rotation {};
    engine::Handle<engine::Transform> arrow;

    void Turn(int seat);

protected:
    void WhenAwake() override {}
    void WhenStarted() override {}
    void WhenAddedToScene() override {}
    void WhenEnabled() override;
    void WhenDisabled() override { _subscriptions.Reset(); }

private:
    engine::SubscriptionSet _subscriptions;
};

// A spotlight that turns and resizes towards the seat whose turn it is.
class TableTurnSpotlight final : public IStartable {
public:
    engine::Vector3 pos0rotation {};
    engine::Vector3 pos1rotation {};
    engine::Vector3 pos0scale { 1, 1, 1 };
    engine::Vector3 pos1scale { 1, 1, 1 };

    void Turn(int seat);

protected:
    void WhenAwake() override;
    void WhenStarted() override;
    void WhenAddedToScene() override;
    void WhenEnabled() override;
    void WhenDisabled() override { _subscriptions.Reset(); }

private:
    engine::Handle<engine::SpriteRenderer> _spriteRenderer;
    engine::Color _startColor { 1, 1, 1, 1 };
    engine::SubscriptionSet _subscriptions;
};

// A frame that pulses while the player's own extra time runs.
class TableWarningGlow final : public IStartable {
public:
    static constexpr int PulseSteps = 12;

    bool IsRunning() const { return _isRunning; }
    void StopAnimation();

protected:
    void WhenAwake() override;
    void WhenStarted() override;
    void WhenAddedToScene() override {}
    void WhenEnabled() override;
    void WhenDisabled() override { _subscriptions.Reset(); }

private:
    void Pulse();

    engine::Handle<engine::CanvasGroup> _canvasGroup;
    bool _isRunning { false };
    engine::SubscriptionSet _subscriptions;
};

// A row of lights that come on in a wave when a hand starts and go out when it ends.
class TableLights final : public IStartable {
public:
    static constexpr engine::Color ColorFaded { 1, 1, 1, 0 };

    std::vector<engine::Handle<engine::SpriteRenderer>> spriteRenderers;
    float delayPerLight { 0.05f };
    engine::Ease easingFunction { engine::Ease::InCubic };
    float targetAlpha { 0.25f };
    float lightDuration { 0.25f };

    void Animate();
    void AnimateHide();

protected:
    void WhenAwake() override;
    void WhenStarted() override;
    void WhenAddedToScene() override {}
    void WhenEnabled() override;
    void WhenDisabled() override { _subscriptions.Reset(); }

private:
    void Wave(bool on);

    size_t _numLights { 0 };
    engine::Color _colorVisible { 1, 1, 1, 0.25f };
    engine::SubscriptionSet _subscriptions;
};

// Turns the shine band of a sprite's material round and round.
class CardShineRotator final : public IStartable {
public:
    static constexpr float EndingRotation = 6.283185f;

    float _firstDuration { 3 };
    int loops { -1 };
    engine::Ease _ease { engine::Ease::OutSine };

protected:
    void WhenAwake() override;
    void WhenStarted() override;
    void WhenAddedToScene() override {}
    void WhenEnabled() override;
    void WhenDisabled() override;
    void OnDestroy() override;

private:
    void SetRotation(float radians);

    engine::Material* _material { nullptr };
};

}
