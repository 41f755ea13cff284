// The wheel widget, its mega spin list and the prize summary.
#include "economy/wheel/LuckyWheelView.h"

#include "economy/wheel/LuckyWheelManager.h"
#include "engine/Debug.h"
#include "engine/Delay.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectProperties.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Helpers.h"
#include "foundation/SoundManager.h"
#include "ui/ChipLabel.h"
#include "ui/ConfettiFX.h"
#include "ui/CountdownText.h"
#include "ui/MaterialEffects.h"
#include "ui/UiTweens.h"
#include "ui/ViewManager.h"

#include <random>

namespace qb {

namespace {

void Play(SoundKey key)
{
    if (auto* sound = SoundManager::Instance())
        sound->PlaySound(key);
}

int DrawFiveOrSix()
{
    // Static, so the generator is seeded once and later draws continue the same sequence. Both
    // bounds are included.
    static std::mt19937 random { std::random_device {}() };
    return std::uniform_int_distribution<int>(5, 6)(random);
}

void SetShine(ShiningImage* shine, bool running)
{
    if (shine)
        shine->SetEnabled(running);
}

}

// ---------------------------------------------------------------- list item

void MegaSpinListItem::WhenAwake() { _button = GetComponent<engine::Button>(); }

// A click only reports the item's spin; the highlight waits for the manager's change event. That
// way the item picked before clears its own background when another one is chosen.
void MegaSpinListItem::WhenEnabled()
{
    if (_button)
        _listeners += _button->OnClick.Subscribe([this] {
            if (_megaSpin)
                OnSelectMegaSpin.Raise(_megaSpin);
        });
    // Compares pointers, so the highlight needs the very object the manager holds, not an equal
    // copy.
    _listeners += LuckyWheelManager::OnSelectedMegaSpinChanged.Subscribe(
        [this](const MegaSpinPtr& selected) { Helpers::SetActive(selectedBg, selected && selected == _megaSpin); });
}

void MegaSpinListItem::UpdateMegaSpin(MegaSpinPtr megaSpin)
{
    _megaSpin = std::move(megaSpin);
    // A null spin leaves the old texts in place, but clicks then raise nothing.
    if (!_megaSpin)
        return;
    if (textPrice)
        textPrice->SetText("$" + _megaSpin->PlatformSpecificPriceLabel());
    if (textName)
        textName->SetText(_megaSpin->DisplayName);
    if (textWinUpto)
        textWinUpto->UpdateChipsWithK(_megaSpin->MaxReward());
    // The change event reports later changes only, so a freshly filled item has to read the
    // current selection itself.
    auto* wheel = LuckyWheelManager::Instance();
    Helpers::SetActive(selectedBg, wheel && wheel->SelectedMegaSpin() == _megaSpin);
}

// ---------------------------------------------------------------- selector

void MegaSpinSelector::WhenAwake() { _canvasGroup = GetComponent<engine::CanvasGroup>(); }

void MegaSpinSelector::WhenEnabled()
{
    // The event belongs to the item class, not to one item, so a single subscription covers rows
    // that FillItems creates later.
    _listeners += MegaSpinListItem::OnSelectMegaSpin.Subscribe([this](const MegaSpinPtr& spin) { SetSelectedMegaSpin(spin); });
}

void MegaSpinSelector::FillItems()
{
    if (!listContainer || !itemTemplate)
        return;
    // Old rows go before the manager is looked up, so without a manager the list ends up empty
    // rather than stale.
    Helpers::DestroyChildren(listContainer->Owner());
    auto* wheel = LuckyWheelManager::Instance();
    if (!wheel)
        return;
    for (const auto& spin : wheel->MegaSpinList)
        if (auto* item = itemTemplate(listContainer->Owner()))
            item->UpdateMegaSpin(spin);
}

void MegaSpinSelector::SetSelectedMegaSpin(const MegaSpinPtr& megaSpin)
{
    // Tapping the selected spin again raises nothing, which spares the wheel from refilling its
    // labels and replaying their fade.
    if (megaSpin == _selectedMegaSpin)
        return;
    _selectedMegaSpin = megaSpin;
    OnSelectedMegaSpin.Raise(megaSpin);
}

void MegaSpinSelector::Appear()
{
    Owner()->SetActive(true);
    if (!_canvasGroup)
        return;
    // A fade still running from an earlier call would compete with the new one for the same alpha.
    UiTweens::Stop(_canvasGroup);
    _canvasGroup->SetAlpha(0);
    UiTweens::Fade(_canvasGroup, 1, 0.5f).SetEase(engine::Ease::OutCubic);
}

// Hides at once, without a fade. Alpha is left at 0, the value Appear starts from.
void MegaSpinSelector::Disappear()
{
    if (_canvasGroup) {
        UiTweens::Stop(_canvasGroup);
        _canvasGroup->SetAlpha(0);
    }
    Owner()->SetActive(false);
}

// ---------------------------------------------------------------- wheel

void LuckyWheel::WhenAwake()
{
    if (buttonFreeSpin)
        _shineFree = buttonFreeSpin->GetComponent<ShiningImage>();
    if (buttonMegaSpin)
        _shineMega = buttonMegaSpin->GetComponent<ShiningImage>();
    // A function set beforehand is kept, so the number of turns can be supplied from outside.
    if (!drawTurns)
        drawTurns = DrawFiveOrSix;
}

void LuckyWheel::WhenStarted()
{
    // The resting rotation has to be taken before the first spin: Animate returns the wheel to it
    // and plans from its z, and SetRotation keeps its x and y.
    if (wheel)
        _initialRotation = wheel->LocalEulerAngles();
    if (shade)
        shade->SetAlpha(0);
    ToggleMegaSpinSelector(false);
    // WhenEnabled leaves SetUp out until this is set, so the first layout happens here and later
    // enables repeat it.
    _isStarted = true;
    SetUp();
}

void LuckyWheel::WhenEnabled()
{
    if (buttonMain)
        _listeners += buttonMain->OnClick.Subscribe([this] { OnSelected.Raise(); });
    if (auto* button = SpinButton())
        _listeners += button->OnClick.Subscribe([this] { OnSpinInitiated.Raise(); });
    if (megaSpinSelector)
        _listeners += megaSpinSelector->OnSelectedMegaSpin.Subscribe([this](const MegaSpinPtr& spin) { MegaSpinPicked(spin); });
    // On a mega wheel a completed purchase asks for a spin just as a press of the button does.
    if (isMega)
        _listeners += LuckyWheelManager::OnMegaSpinPurchased.Subscribe([this] { OnSpinInitiated.Raise(); });
    if (_isStarted)
        SetUp();
    _blinking = true;
    // The first blink comes one second after enabling, whatever lightBlinkDelay is.
    _nextBlinkIn = 1;
}

void LuckyWheel::WhenDisabled()
{
    _listeners.Reset();
    _blinking = false;
}

void LuckyWheel::Update()
{
    if (!_blinking)
        return;
    _nextBlinkIn -= static_cast<float>(engine::Time::DeltaTime());
    if (_nextBlinkIn > 0)
        return;
    // Adding the delay rather than assigning it keeps the overshoot, so the rhythm does not drift.
    // With a delay of 0.5, a timer at 0.02 and a frame of 0.05, the timer falls to -0.03 and
    // restarts at 0.47. A delay of zero or less becomes 1, as otherwise the timer would stay below
    // zero and blink on each frame.
    _nextBlinkIn += lightBlinkDelay > 0 ? lightBlinkDelay : 1;
    Blink();
}

// The two lights take opposite states, so one fades in while the other fades out. Only alpha
// moves: both objects stay active and keep their colour.
void LuckyWheel::Blink()
{
    _isBlinkActive = !_isBlinkActive;
    for (auto [light, lit] : { std::pair { light1, _isBlinkActive }, std::pair { light2, !_isBlinkActive } }) {
        if (!light)
            continue;
        Helpers::SetActive(light, true);
        engine::Color colour = light->GetColor();
        colour.a = lit ? 1.0f : 0.0f;
        UiTweens::Colour(light, colour, 0.25f);
    }
}

void LuckyWheel::SetUp()
{
    Helpers::SetActive(buttonFreeSpin, !isMega);
    Helpers::SetActive(normalContainer, !isMega);
    Helpers::SetActive(buttonMegaSpin, isMega);
    Helpers::SetActive(megaContainer, isMega);
    auto* manager = LuckyWheelManager::Instance();
    if (textMegaSpins)
        textMegaSpins->SetText(manager && manager->HasMegaSpins() ? "Mega Spins Available" : "");
    // The main button, whose click raises OnSelected, is shown only while the wheel is muted.
    Helpers::SetActive(buttonMain, _isMuted);
}

void LuckyWheel::SetIsMuted(bool muted)
{
    _isMuted = muted;
    Refresh();
}

void LuckyWheel::ToggleMegaSpinSelector(bool visible)
{
    if (!megaSpinSelector)
        return;
    if (visible)
        megaSpinSelector->Appear();
    else
        megaSpinSelector->Disappear();
}

// Brings the controls in line with the muted flag and the manager's state. Muting wins over
// availability: a free wheel that is available but muted still shows its free text, yet has no
// shine, no countdown and a disabled button. An unmuted wheel that is not available shows the
// countdown instead. A missing manager counts as not available.
void LuckyWheel::Refresh()
{
    if (shade) {
        UiTweens::Stop(shade);
        UiTweens::Fade(shade, 0, 0.25f);
    }
    Helpers::SetActive(disabler, _isMuted);
    Helpers::SetActive(buttonMain, _isMuted);
    auto* manager = LuckyWheelManager::Instance();
    auto* button = SpinButton();
    if (isMega) {
        ShowCountdown(false);
        if (button)
            button->SetInteractable(!_isMuted);
        const MegaSpinPtr selected = manager ? manager->SelectedMegaSpin() : nullptr;
        if (textPrice) {
            // A player who already holds spins of this kind sees no price. The selection can be
            // non-null only when the manager is, so the call on the manager is reached only with a
            // valid pointer.
            Helpers::SetActive(textPrice, selected && !manager->HasMegaSpinsFor(selected.get()));
            if (selected)
                textPrice->SetText(selected->PlatformSpecificPriceLabel());
        }
        return;
    }
    const bool available = manager && manager->IsFreeLuckyWheelAvailable();
    ShowCountdown(!available && !_isMuted);
    if (button)
        button->SetInteractable(available && !_isMuted);
    SetShine(_shineFree, available && !_isMuted);
    Helpers::SetActive(textFree, available);
}

void LuckyWheel::ShowCountdown(bool shown)
{
    Helpers::SetActive(textNextFreeAvailableIn, shown);
    auto* manager = LuckyWheelManager::Instance();
    // Without a manager the countdown is set to the present moment, so there is nothing left to
    // wait for.
    if (shown && textNextFreeAvailableIn)
        textNextFreeAvailableIn->SetReadyAt(manager ? manager->NextFreeAvailableAtDate() : CountdownText::Now());
}

void LuckyWheel::Init(const std::vector<LuckyWheelReward>& rewards, bool muted)
{
    // Kept for Animate, which finds the winning slot in this list. An empty list is stored too,
    // but leaves the labels as they were.
    _rewards = rewards;
    if (!_rewards.empty())
        for (size_t i = 0; i < textRewards.size(); ++i) {
            // A wheel sent fewer rewards than it has slots shows the missing ones empty.
            const bool filled = i < _rewards.size();
            if (textRewards[i])
                textRewards[i]->SetText(filled ? Helpers::ToCurrency(_rewards[i].RewardAmount) : "");
        }
    if (!_rewards.empty() && _rewards.size() < textRewards.size())
        engine::Debug::LogError("The wheel has " + std::to_string(textRewards.size()) + " slots but " + std::to_string(_rewards.size())
            + " rewards; the rest stay empty");
    _isMuted = muted;
    Refresh();
}

void LuckyWheel::Init(const MegaSpinPtr& megaSpin, bool muted)
{
    // The selection must be set first, because FillMegaRewards and Refresh read it back from the
    // manager rather than from the argument.
    if (auto* manager = LuckyWheelManager::Instance())
        manager->SetSelectedMegaSpin(megaSpin);
    FillMegaRewards();
    _isMuted = muted;
    Refresh();
}

void LuckyWheel::FillMegaRewards()
{
    try {
        auto* manager = LuckyWheelManager::Instance();
        const MegaSpinPtr selected = manager ? manager->SelectedMegaSpin() : nullptr;
        // With nothing selected, or no rewards in the selection, the previous rewards and labels
        // stay.
        if (!selected || selected->Rewards.empty())
            return;
        _rewards = selected->Rewards;
        for (size_t i = 0; i < textRewards.size(); ++i) {
            engine::Text* label = textRewards[i];
            if (!label)
                continue;
            label->SetText(i < _rewards.size() ? Helpers::ToCurrencyWithK(_rewards[i].RewardAmount) : "");
            if (auto* group = label->GetComponent<engine::CanvasGroup>()) {
                UiTweens::Stop(group);
                group->SetAlpha(0);
                // Labels appear one after another: slot 0 starts at once, slot 4 after 0.6 seconds
                // and is fully visible at 1.1.
                UiTweens::Fade(group, 1, 0.5f).SetDelay(static_cast<float>(i) * 0.15f);
            }
        }
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "Exception at setting rewards.");
    }
}

void LuckyWheel::MegaSpinPicked(const MegaSpinPtr& megaSpin)
{
    auto* manager = LuckyWheelManager::Instance();
    if (!manager)
        return;
    // As in Init, the manager must know the choice before the rewards are filled from it.
    manager->SetSelectedMegaSpin(megaSpin);
    FillMegaRewards();
    if (textPrice) {
        Helpers::SetActive(textPrice, megaSpin && !manager->HasMegaSpinsFor(megaSpin.get()));
        if (megaSpin)
            textPrice->SetText("$" + megaSpin->PlatformSpecificPriceLabel());
    }
}

void LuckyWheel::SetRotation(float degrees)
{
    if (wheel)
        wheel->SetLocalEulerAngles({ _initialRotation.x, _initialRotation.y, degrees });
}

// Despite its name, _tickPlayedSounds holds the indexes that have not ticked yet. Each angle
// therefore sounds once per spin, however many frames fall within the tolerance, and one call
// plays at most one tick.
void LuckyWheel::TickIfPassed(float degrees)
{
    for (size_t i : _tickPlayedSounds)
        if (std::abs(_tickValues[i] - degrees) <= TickCloseEnoughValue) {
            _tickPlayedSounds.erase(i);
            Tick();
            // Erasing invalidates the loop's iterator, so the loop must end here.
            return;
        }
}

void LuckyWheel::Tick()
{
    Play(SoundKey::SpinWheelTick);
    if (!picker)
        return;
    UiTweens::Stop(picker);
    // Ticks can come faster than the 0.4 seconds a swing takes, so the picker goes back to zero
    // first; otherwise it would swing from wherever the last tick left it.
    picker->SetLocalEulerAngles({ 0, 0, 0 });
    engine::Tweens::Rotate(engine::RectProperties::LocalEulerAngles(picker), { 0, 0, 45 }, 0.2f)
        .SetEase(engine::Ease::OutQuad)
        .SetLoops(2, engine::LoopType::Yoyo);
}

// Runs one spin to a reward the caller has already chosen: rewind, spin, shrink the button, flash
// the shade, announce the reward, restore the button, announce completion. With all widgets
// present, OnSpinRewarded comes 2.75 seconds after the spin's own wheelDuration and
// OnSpinCompleted one second later. The widget may be destroyed during an await, so the handle is
// checked before members are used again.
engine::Task<> LuckyWheel::Animate(LuckyWheelReward reward, int64_t vipBonus)
{
    engine::Handle<LuckyWheel> self(this);
    if (shade)
        shade->SetAlpha(0);
    // The stop is worked out from the reward's id within _rewards, so Init must have supplied the
    // list that the reward belongs to.
    const WheelSpinPlan plan = WheelSpinPlan::Make(WheelSpinPlan::SlotsToGo(_rewards, reward.Id), drawTurns(), _initialRotation.z);
    _tickValues = plan.TickAngles;
    _tickPlayedSounds.clear();
    // All indexes start as pending; TickIfPassed removes them as the wheel goes by.
    for (size_t i = 0; i < _tickValues.size(); ++i)
        _tickPlayedSounds.insert(i);
    auto* button = SpinButton();
    if (button)
        button->SetInteractable(false);
    Helpers::SetActive(textPrice, false);
    SetShine(isMega ? _shineMega : _shineFree, false);
    if (wheel) {
        UiTweens::Stop(wheel);
        // The last spin left the wheel at its prize, so it first turns back to the resting
        // rotation that the plan is based on.
        co_await engine::Tweens::Rotate(engine::RectProperties::LocalEulerAngles(wheel), _initialRotation, 0.25f);
        if (!self.Get())
            co_return;
        // Made before the await: GCC destroys a capturing lambda in an awaited expression twice.
        engine::Tween spin = engine::Tweens::Float(plan.StartAngle, plan.TargetAngle, wheelDuration, [this, self](float degrees) {
            // The tween may call back after the widget is gone, so the check must come before any
            // member is touched.
            if (!self.Get())
                return;
            TickIfPassed(degrees);
            SetRotation(degrees);
        });
        spin.SetEase(engine::Ease::InOutSine).SetTarget(wheel);
        co_await spin;
    }
    if (!self.Get())
        co_return;
    // Stays null without a button; both scale animations are then skipped while the events are
    // still raised.
    auto* buttonRect = button ? button->GetComponent<engine::RectTransform>() : nullptr;
    if (buttonRect)
        co_await UiTweens::Scale(buttonRect, 0, 0.5f).SetEase(engine::Ease::InBack);
    if (!self.Get())
        co_return;
    Play(SoundKey::SpinWheelReward);
    if (shade)
        co_await UiTweens::Fade(shade, 1, 2).SetEase(engine::Ease::Flash, 4);
    if (!self.Get())
        co_return;
    OnSpinRewarded.Raise(reward, vipBonus);
    if (buttonRect)
        co_await UiTweens::Scale(buttonRect, 1, 1).SetEase(engine::Ease::OutBack);
    if (self.Get())
        OnSpinCompleted.Raise();
}

// ---------------------------------------------------------------- prize summary

void SpinRewardSummary::WhenAwake()
{
    _canvasGroup = GetComponent<engine::CanvasGroup>();
    if (_canvasGroup)
        _canvasGroup->SetAlpha(0);
}

void SpinRewardSummary::WhenEnabled()
{
    // The end of the confetti closes the summary, so ShowRewards, which starts the confetti as its
    // last step, leads on to Close.
    if (confettiFX)
        _listeners += confettiFX->OnAnimationComplete.Subscribe([this] { Close().Forget("SpinRewardSummary"); });
}

void SpinRewardSummary::Reset()
{
    if (_canvasGroup)
        _canvasGroup->SetAlpha(0);
    for (auto* part : { vipBonusRewardContainer, plusSign, spinRewardContainer }) {
        if (!part)
            continue;
        UiTweens::Stop(part);
        // Parts start at scale zero so that ShowRewards can grow them to full size, and tweens
        // left from an earlier showing are stopped so they cannot change that scale.
        part->SetLocalScale({ 0, 0, 0 });
        Helpers::SetActive(part, false);
    }
}

void SpinRewardSummary::ShowReward(const LuckyWheelReward& reward, int64_t vipBonus)
{
    // Remembered because Close hands it to OnSpinRewardsShown once the summary has faded.
    _luckyWheelReward = reward;
    ShowRewards(reward.RewardAmount, vipBonus).Forget("SpinRewardSummary");
}

// Reveals the spin's prize, then a plus sign and the VIP bonus if there is one, and finally adds
// the chips. For 1000 with a bonus of 200 the labels show the two amounts apart, while 1200 goes
// to CurrencyAdded. With all parts present that call comes after 1.5 seconds without a bonus and
// after 3 seconds with one.
engine::Task<> SpinRewardSummary::ShowRewards(int64_t amount, int64_t vipBonus)
{
    engine::Handle<SpinRewardSummary> self(this);
    const int64_t total = amount + vipBonus;
    Reset();
    if (_canvasGroup)
        co_await UiTweens::Fade(_canvasGroup, 1, 0.5f).SetEase(engine::Ease::OutCubic);
    if (!self.Get())
        co_return;
    if (chipLabelSpin)
        chipLabelSpin->SetText(Helpers::ToCurrency(amount));
    Helpers::SetActive(spinRewardContainer, true);
    Play(SoundKey::PostGameRewardShow);
    if (spinRewardContainer)
        co_await UiTweens::Scale(spinRewardContainer, 1, 0.5f);
    if (!self.Get())
        co_return;
    // With no bonus the plus sign and bonus part stay hidden, as Reset left them.
    if (vipBonus > 0) {
        co_await engine::Delay(0.25);
        if (!self.Get())
            co_return;
        Helpers::SetActive(plusSign, true);
        Play(SoundKey::Notification);
        if (plusSign)
            co_await UiTweens::Scale(plusSign, 1, 0.5f);
        co_await engine::Delay(0.25);
        if (!self.Get())
            co_return;
        Helpers::SetActive(vipBonusRewardContainer, true);
        if (chipLabelVipBonus)
            chipLabelVipBonus->SetText(Helpers::ToCurrency(vipBonus));
        Play(SoundKey::PostGameRewardShow);
        if (vipBonusRewardContainer)
            co_await UiTweens::Scale(vipBonusRewardContainer, 1, 0.5f);
    }
    co_await engine::Delay(0.5);
    if (!self.Get())
        co_return;
    // The coins start from a different place when two amounts are on screen. If that source is not
    // set, the zero position is used.
    auto* source = vipBonus > 0 ? multiRewardCoinAnimationSource : singleRewardCoinAnimationSource;
    if (auto* views = ViewManager::Instance())
        views->CurrencyAdded(total, 0, false, source ? source->Position() : engine::Vector3 {}, true, CurrencyAddedLocation::Default);
    if (confettiFX)
        confettiFX->Play();
}

engine::Task<> SpinRewardSummary::Close()
{
    engine::Handle<SpinRewardSummary> self(this);
    if (spinRewardContainer)
        UiTweens::Scale(spinRewardContainer, 0, 0.25f).SetDelay(0.2f);
    if (plusSign)
        UiTweens::Scale(plusSign, 0, 0.25f).SetDelay(0.1f);
    if (vipBonusRewardContainer)
        UiTweens::Scale(vipBonusRewardContainer, 0, 0.25f);
    // Matches the last part to finish: a 0.2 delay plus 0.25 of shrinking. A change to those times
    // needs the same change here, or the fade would begin too early or too late.
    co_await engine::Delay(0.45);
    if (!self.Get())
        co_return;
    if (_canvasGroup)
        co_await UiTweens::Fade(_canvasGroup, 0, 0.25f).SetEase(engine::Ease::OutCubic);
    // Raised only after the fade, so listeners can move on with the summary already invisible.
    if (self.Get())
        OnSpinRewardsShown.Raise(_luckyWheelReward);
}

}
