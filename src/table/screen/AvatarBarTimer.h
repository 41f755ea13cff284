#pragma once

#include "engine/Cadence.h"
#include "engine/Math.h"
#include "ui/IStartable.h"

namespace engine {
class CanvasGroup;
class Image;
class ParticleEmitter;
class RectTransform;
class Text;
}

namespace qb {

// A colour along the turn's progress, 0 (time up) to 1 (a fresh turn).
struct ProgressGradient final {
    engine::Color empty { 0.95f, 0.25f, 0.2f, 1 };
    engine::Color half { 1, 0.8f, 0.2f, 1 };
    engine::Color full { 0.35f, 0.9f, 0.4f, 1 };

    engine::Color Evaluate(float progress) const;
};

// The seat's draining turn bar. Extra time turns it to its extra-time colour with a
// label; the player's own seat is warned once when extra time begins, and the clock
// ticks through the last five seconds of extra time.
class AvatarBarTimer final : public IStartable {
public:
    static constexpr float LastSeconds = 5;
    static constexpr float AppearSeconds = 1;

    // Scene settings.
    engine::Color extraTimeColor { 1, 0, 1, 1 };
    ProgressGradient particleGradient;
    engine::ParticleEmitter* particles { nullptr };
    float particleMaxPosition { 280 };
    engine::Image* fillImage { nullptr };
    engine::Text* textExtraTime { nullptr };

    void UpdateProgress(float progress, bool inExtraTime);
    void SecondsLeft(int seconds, bool inExtraTime, bool isSelf);
    void Animate();

    bool InExtraTime() const { return _inExtraTime; }
    bool InLastSeconds() const { return _inLastSeconds; }

protected:
    void WhenAwake() override;
    void WhenStarted() override {}
    void WhenAddedToScene() override { Animate(); }
    void WhenEnabled() override {}
    void WhenDisabled() override;

private:
    engine::CanvasGroup* _canvasGroup { nullptr };
    engine::RectTransform* _particleProgress { nullptr };
    engine::Cadence _drainBeat;
    bool _inLastSeconds { false };
    bool _inExtraTime { false };
};

// The circular variant of the turn timer, with the seconds shown in extra time.
class AvatarTimer final : public IStartable {
public:
    static constexpr float ParticleRadius = 104;
    static constexpr engine::Vector3 StartingScale { 2, 2, 2 };
    static constexpr engine::Vector3 EndingScale { 1.15f, 1.15f, 1.15f };

    // Scene settings.
    engine::Color dangerColor { 0.95f, 0.2f, 0.2f, 1 };
    engine::Color warningColor { 1, 0.75f, 0.2f, 1 };
    engine::Color defaultColor { 0.35f, 0.9f, 0.4f, 1 };
    engine::Color extraTimeColor { 1, 0, 1, 1 };
    engine::Text* textTimeLeft { nullptr };
    engine::ParticleEmitter* particles { nullptr };

    void UpdateProgress(float progress, bool inExtraTime);
    void SecondsLeft(int seconds, bool inExtraTime, bool isSelf);
    void Animate();

    bool InExtraTime() const { return _inExtraTime; }
    bool InLastSeconds() const { return _inLastSeconds; }

protected:
    void WhenAwake() override;
    void WhenStarted() override;
    void WhenAddedToScene() override { Animate(); }
    void WhenEnabled() override {}
    void WhenDisabled() override;

private:
    engine::CanvasGroup* _canvasGroup { nullptr };
    engine::Image* _image { nullptr };
    engine::RectTransform* _particleProgress { nullptr };
    bool _inLastSeconds { false };
    bool _inExtraTime { false };
};

}
