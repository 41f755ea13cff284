#pragma once

#include "engine/Cancellation.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Task.h"
#include "engine/Tween.h"
#include "table/model/EndingResponse.h"
#include "ui/IStartable.h"

#include <memory>

namespace engine {
class GameObject;
class SpriteRenderer;
}

namespace qb {

class Card;

// The world-space effect that accompanies a knock or gin card's finishing throw: a
// half-transparent backdrop over the table, a burst of light when the card reaches the
// centre, and the word of the ending that swells and shrinks away after it lands. Its
// handlers stay attached while the effect's object is hidden.
class FinishingThrowAnimation final : public IStartable {
public:
    using EndingRef = std::shared_ptr<EndingResponse>;

    static constexpr float DurationGinKnock = 1;
    static constexpr float BackgroundAnimationDuration = 0.25f;
    static constexpr float DurationParticle = 1;
    static constexpr float BackgroundAlpha = 0.5f;
    static constexpr float WordShrinkDelay = 0.25f;
    static constexpr engine::Vector3 LightFinalScale { 15, 15, 15 };

    // The word has gone: the reveal starts, the camera zooms and the piles clear.
    static inline engine::Event<> OnTextAnimationCompleted;
    static inline engine::Event<> OnTextAnimationInterrupted;

    struct Parts {
        engine::SpriteRenderer* bgSprite { nullptr };
        engine::GameObject* knockParticleSystem { nullptr };
        engine::GameObject* ginParticleSystem { nullptr };
        engine::GameObject* knockImage { nullptr };
        engine::GameObject* ginImage { nullptr };
    };
    void SetParts(const Parts& parts) { _parts = parts; }
    const Parts& GetParts() const { return _parts; }

    // The effect's objects over the table centre, under parent.
    static FinishingThrowAnimation* Build(engine::GameObject* parent);

    engine::Vector3 finalScale { 1.25f, 1.25f, 1.25f };
    bool IsInterrupted { false };

protected:
    void WhenAwake() override;
    void WhenStarted() override { ResetAnimations(); }
    void WhenAddedToScene() override { ResetAnimations(); }
    void WhenEnabled() override { }
    void WhenDisabled() override { }
    void OnDestroy() override { _subscriptions.Reset(); }

private:
    void OnFinishingThrowStarted(const EndingRef& response);
    engine::Task<> OnFinishingThrowInMiddle(EndingRef response);
    engine::Task<> OnFinishingThrowCompleted(EndingRef response);
    void OnGameReset();
    void ShowBackground(engine::CancellationToken token);
    engine::Task<> ShowParticle(bool isGin, std::shared_ptr<engine::CancellationTokenSource> source);
    engine::Task<> ShowWord(engine::GameObject* word, engine::GameObject* light, engine::CancellationToken token);
    engine::Task<> HideLight(engine::GameObject* light);
    engine::Task<> HideBackground(engine::CancellationToken token);
    void ResetAnimations();
    void ForceHideItems();

    Parts _parts;
    engine::Color _colorFaded;
    EndingRef _endingResponse;
    engine::SubscriptionSet _subscriptions;
};

}
