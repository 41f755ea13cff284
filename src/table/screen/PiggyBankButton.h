#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/Task.h"
#include "engine/Tween.h"
#include "table/model/GameState.h"
#include "ui/IStartable.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class ParticleEmitter;
}

namespace qb {

// The table's piggy bank button: at the first hand of each game it tells how the bank
// stands, a deposit with its sound and sparkle, a full bank with a red flash, its notice,
// the full badge, the hammer and a shake. A press opens the piggy bank screen.
class PiggyBankButton final : public IStartable {
public:
    static constexpr double UpdateDelay = 2.0;
    static constexpr float FlashSeconds = 0.5f;
    static constexpr int Flashes = 4;
    static constexpr float NoticeAt = 1;
    static constexpr float NoticeSeconds = 0.25f;
    static constexpr float NoticeHold = 1;
    static constexpr float ShakeSeconds = 1;

    // Scene settings.
    engine::Handle<engine::Image> fullPiggy;
    engine::Handle<engine::Button> btnPiggy;
    engine::Handle<engine::CanvasGroup> errorArea;
    engine::Handle<engine::GameObject> hammer;
    engine::Handle<engine::ParticleEmitter> particles;
    engine::Material glowMaterial;
    engine::Material defaultMaterial;
    engine::Handle<engine::Image> fullBadge;
    engine::Color piggyRedColor { 1, 0, 0, 1 };

    bool IsShaking() const { return _shake.IsActive(); }
    engine::Task<> UpdatePiggyBankState();

protected:
    void WhenAwake() override {}
    void WhenStarted() override {}
    void WhenAddedToScene() override;
    void WhenEnabled() override;
    void WhenDisabled() override { _subscriptions.Reset(); }

private:
    void OnAfterStateChanged(GameState state);
    engine::Task<> UpdateAfterDealing();
    engine::Task<> ShowError();
    void SetEmitter(bool on);
    void SetEffects(bool full);
    void StartShake();
    void StopShake();

    engine::Tween _shake;
    engine::SubscriptionSet _subscriptions;
};

}
