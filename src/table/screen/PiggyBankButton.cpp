/*
 * Drives the table's piggy bank button from the game state. When dealing finishes in a first
 * round, a delayed update reads the bank from the shop and takes one of three ways: no bank
 * switches the decorations off, a bank with room left plays the deposit effects, and a full one
 * shows its notice first and the lasting effects after it. The waiting methods keep a handle to
 * the button and test it after each wait, because the button may be gone by then.
 */
#include "table/screen/PiggyBankButton.h"

#include "economy/ShopManager.h"
#include "engine/Delay.h"
#include "engine/GameObject.h"
#include "engine/ParticleEmitter.h"
#include "engine/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Helpers.h"
#include "foundation/SoundManager.h"
#include "table/model/GameManager.h"
#include "ui/UiTweens.h"
#include "ui/ViewManager.h"

namespace qb {

void PiggyBankButton::WhenEnabled()
{
    _subscriptions += GameManager::OnAfterStateChanged.Subscribe([this](GameState state) { OnAfterStateChanged(state); });
    if (btnPiggy)
        _subscriptions += btnPiggy->OnClick.Subscribe([] {
            if (auto* views = ViewManager::Instance())
                views->Show(ViewKey::PiggyBank);
        });
    // The callback is stored in the emitter and is not part of _subscriptions, so disabling the
    // button does not remove it. It therefore holds a handle rather than a bare this.
    if (particles) {
        engine::Handle<PiggyBankButton> self(this);
        particles->Finished = [self] {
            if (self)
                self->SetEmitter(false);
        };
    }
}

void PiggyBankButton::WhenAddedToScene()
{
    Helpers::SetActive(hammer.Get(), false);
    Helpers::SetActive(errorArea.Get(), false);
    SetEmitter(false);
    StopShake();
    Helpers::SetActive(fullBadge.Get(), false);
}

void PiggyBankButton::OnAfterStateChanged(GameState state)
{
    auto* game = GameManager::Instance();
    // Later rounds of the same game are skipped. The event handler cannot wait, so the update runs
    // on its own.
    if (state == GameState::DealingFinished && game && game->IsFirstRound())
        engine::FireAndForget(UpdateAfterDealing(), "PiggyBankButton.UpdateAfterDealing");
}

engine::Task<> PiggyBankButton::UpdateAfterDealing()
{
    engine::Handle<PiggyBankButton> self(this);
    co_await engine::Delay(UpdateDelay);
    if (self)
        co_await UpdatePiggyBankState();
}

engine::Task<> PiggyBankButton::UpdatePiggyBankState()
{
    auto* shop = ShopManager::Instance();
    if (!shop || !shop->PiggyBank) {
        Helpers::SetActive(hammer.Get(), false);
        StopShake();
        SetEmitter(false);
        Helpers::SetActive(fullBadge.Get(), false);
        co_return;
    }
    const PiggyBankData bank = *shop->PiggyBank;
    SetEmitter(true);
    // The glow follows IsUnlockEnabled, while the branch below asks IsFull: the two are separate
    // questions to the bank.
    if (fullPiggy)
        fullPiggy->GetMaterial() = bank.IsUnlockEnabled() ? glowMaterial : defaultMaterial;
    if (!bank.IsFull()) {
        if (auto* sound = SoundManager::Instance())
            sound->PlaySound(SoundKey::PiggyDeposit);
        SetEffects(false);
        SetEmitter(true);
        co_return;
    }
    engine::Handle<PiggyBankButton> self(this);
    // Waiting here keeps the badge, hammer and shake back until the notice has gone, 3.25 s after
    // it began. If ShowError has no widgets to work with it returns at once and they follow
    // directly.
    co_await ShowError();
    if (self)
        SetEffects(true);
}

// The full-bank notice: the piggy flashes red, the notice pops in a second later and
// fades a second after it has shown.
engine::Task<> PiggyBankButton::ShowError()
{
    if (!errorArea || !fullPiggy)
        co_return;
    errorArea->Owner()->SetActive(true);
    auto* notice = engine::RectTransform::Of(errorArea->Owner());
    // Tweens left from an earlier notice must stop before the start values are set, or they would
    // go on writing alpha and scale.
    UiTweens::Stop(errorArea.Get(), true);
    UiTweens::Stop(notice, true);
    errorArea->SetAlpha(0);
    notice->SetLocalScale({ 0, 0, 0 });
    auto sequence = engine::Sequence::Create();
    sequence.Insert(0, UiTweens::Colour(fullPiggy.Get(), piggyRedColor, FlashSeconds).SetEase(engine::Ease::Flash, Flashes));
    sequence.Insert(NoticeAt, UiTweens::Fade(errorArea.Get(), 1, NoticeSeconds));
    sequence.Insert(NoticeAt, UiTweens::Scale(notice, 1, NoticeSeconds).SetEase(engine::Ease::OutBack));
    // With the current constants the notice comes in from 1 to 1.25 s and fades from 2 * 1 + 1 = 3
    // to 3.25 s.
    sequence.Insert(2 * NoticeAt + NoticeHold, UiTweens::Fade(errorArea.Get(), 0, NoticeSeconds));
    sequence.SetLink(Owner());
    co_await sequence;
}

void PiggyBankButton::SetEmitter(bool on)
{
    if (!particles)
        return;
    particles->Owner()->SetActive(on);
    // Activating the object may already have started the emitter, so Play is called just when
    // nothing is being emitted.
    if (on && !particles->IsEmitting())
        particles->Play();
}

void PiggyBankButton::SetEffects(bool full)
{
    Helpers::SetActive(fullBadge.Get(), full);
    Helpers::SetActive(hammer.Get(), full);
    if (full)
        StartShake();
    else
        StopShake();
}

// The full piggy wobbles on its spot, over and over, until the bank is no longer full.
void PiggyBankButton::StartShake()
{
    // Ends an earlier shake, so that two never turn the picture at once and the new one starts
    // from an upright piggy.
    StopShake();
    if (!fullPiggy)
        return;
    auto* picture = engine::RectTransform::Of(fullPiggy->Owner());
    engine::Handle<engine::RectTransform> rect(picture);
    engine::Vector3Property angles { [rect] { return rect ? rect->LocalEulerAngles() : engine::Vector3 {}; },
        [rect](engine::Vector3 value) {
            if (rect)
                rect->SetLocalEulerAngles(value);
        },
        picture, {} };
    _shake = engine::Tweens::Shake(angles, { 0, 0, 12 }, ShakeSeconds, 8, 90, false)
                 .SetLoops(-1)
                 .SetLink(picture->Owner());
}

void PiggyBankButton::StopShake()
{
    // The tween is killed before the angle is reset; otherwise it could tilt the picture again
    // after it was set upright.
    _shake.Kill();
    _shake = {};
    if (fullPiggy)
        engine::RectTransform::Of(fullPiggy->Owner())->SetLocalEulerAngles({ 0, 0, 0 });
}

}
