/*
 * Declares the widgets of the lucky wheel screen and the events that tie them together.
 * LuckyWheelView holds two LuckyWheel objects and a SpinRewardSummary, and keeps its present state
 * as a LuckyWheelState. A LuckyWheel can point to a MegaSpinSelector, whose list is made of
 * MegaSpinListItem objects, and choices and spin progress are told to the outside through
 * engine::Event members. Scene objects are held as raw pointers that start as null and that no
 * destructor here deletes, so they have to be wired up before use.
 */
#pragma once

#include "economy/wheel/LuckyWheelRecords.h"
#include "economy/wheel/WheelSpinPlan.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Task.h"
#include "engine/Tween.h"
#include "ui/IStartable.h"
#include "ui/View.h"

#include <functional>
#include <set>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
}

namespace qb {

class ChipLabel;
class ConfettiFX;
class CountdownText;
class ShiningImage;

// One entry of the mega spin list: name, price and best prize; a tap announces it.
class MegaSpinListItem final : public IStartable {
public:
    // Static, so one event serves every item: a subscriber hears the taps of all lists and tells
    // them apart by the spin passed along. It also outlives the items, so a subscriber that goes
    // away has to end its own subscription.
    static inline engine::Event<const MegaSpinPtr&> OnSelectMegaSpin;

    engine::Text* textPrice { nullptr };
    engine::Text* textName { nullptr };
    ChipLabel* textWinUpto { nullptr };
    engine::GameObject* selectedBg { nullptr };

    void UpdateMegaSpin(MegaSpinPtr megaSpin);
    // Gives a reference to the member, so a later change of the item's spin shows through it; copy
    // the pointer to keep the earlier one.
    const MegaSpinPtr& Spin() const { return _megaSpin; }

protected:
    void WhenAwake() override;
    void WhenStarted() override {}
    void WhenAddedToScene() override {}
    void WhenEnabled() override;
    // Subscriptions in the set last only while the item is enabled, so whatever it needs to hear
    // has to be subscribed again in WhenEnabled.
    void WhenDisabled() override { _listeners.Reset(); }

private:
    engine::Button* _button { nullptr };
    MegaSpinPtr _megaSpin;
    engine::SubscriptionSet _listeners;
};

// The list of mega wheels to choose from, one item per catalogue entry.
class MegaSpinSelector final : public IStartable {
public:
    engine::RectTransform* listContainer { nullptr };
    // Makes one item under the given parent. An empty std::function throws when called, so assign
    // this before the selector starts and FillItems runs.
    std::function<MegaSpinListItem*(engine::GameObject* parent)> itemTemplate;
    // One event per selector, unlike the static one in MegaSpinListItem, so a listener can follow
    // a single list.
    engine::Event<const MegaSpinPtr&> OnSelectedMegaSpin;

    void FillItems();
    void Appear();
    void Disappear();
    const MegaSpinPtr& SelectedMegaSpin() const { return _selectedMegaSpin; }
    void SetSelectedMegaSpin(const MegaSpinPtr& megaSpin);

protected:
    void WhenAwake() override;
    // The list is filled at start and not on awake, which leaves time in between to set
    // listContainer and itemTemplate.
    void WhenStarted() override { FillItems(); }
    void WhenAddedToScene() override {}
    void WhenEnabled() override;
    void WhenDisabled() override { _listeners.Reset(); }

private:
    engine::CanvasGroup* _canvasGroup { nullptr };
    MegaSpinPtr _selectedMegaSpin;
    engine::SubscriptionSet _listeners;
};

// One wheel, free or mega: its slots, the pointer that ticks, the spin button, and the
// spin to the slot the server named.
class LuckyWheel final : public IStartable {
public:
    static constexpr float TickCloseEnoughValue = 5;

    // SpinButton reads this on every call, so set it before anything asks for the wheel's button.
    bool isMega { false };
    engine::RectTransform* wheel { nullptr };
    std::vector<engine::Text*> textRewards;
    engine::RectTransform* picker { nullptr };
    engine::Image* light1 { nullptr };
    engine::Image* light2 { nullptr };
    float lightBlinkDelay { 1 };
    float wheelDuration { 5 };
    engine::CanvasGroup* shade { nullptr };
    engine::GameObject* normalContainer { nullptr };
    engine::GameObject* megaContainer { nullptr };
    engine::Button* buttonFreeSpin { nullptr };
    engine::Button* buttonMegaSpin { nullptr };
    engine::Text* textPrice { nullptr };
    engine::GameObject* textFree { nullptr };
    engine::Text* textMegaSpins { nullptr };
    CountdownText* textNextFreeAvailableIn { nullptr };
    engine::Button* buttonMain { nullptr };
    engine::GameObject* disabler { nullptr };
    MegaSpinSelector* megaSpinSelector { nullptr };
    // Whole turns before the wheel settles; drawn from 5 and 6 unless a test fixes it.
    std::function<int()> drawTurns;

    engine::Event<> OnSelected;
    engine::Event<> OnSpinInitiated;
    // The VIP bonus travels as its own number beside the reward, so a listener can show the two
    // apart.
    engine::Event<const LuckyWheelReward&, int64_t /*vipBonus*/> OnSpinRewarded;
    engine::Event<> OnSpinCompleted;

    // The order of the rewards matters: WheelSpinPlan::SlotsToGo counts from a reward's index, and
    // index 2 is the slot drawn 90 degrees counter-clockwise from the top.
    void Init(const std::vector<LuckyWheelReward>& rewards, bool muted);
    void Init(const MegaSpinPtr& megaSpin, bool muted);
    void Refresh();
    // The reward comes by value, so the task has its own copy and does not need the caller's
    // object to outlive the spin. For a prize at index 3 and 5 whole turns, WheelSpinPlan gives 8
    // - 3 = 5 slots to go and 45 pieces, or 2025 degrees: 1800 for the turns and 225 to carry slot
    // 3 from 135 degrees on to the top.
    engine::Task<> Animate(LuckyWheelReward reward, int64_t vipBonus);
    void ToggleMegaSpinSelector(bool visible);
    bool IsMuted() const { return _isMuted; }
    void SetIsMuted(bool muted);

    engine::Button* SpinButton() const { return isMega ? buttonMegaSpin : buttonFreeSpin; }
    // A reference to the wheel's own list, so copy it if it has to survive a later change of the
    // rewards.
    const std::vector<LuckyWheelReward>& Rewards() const { return _rewards; }
    // Subtracts the size of the index set from the number of ticks, so the set counts the ticks
    // still to sound: 45 ticks with 40 indices left give 5. Both sizes are unsigned, so the set
    // must never hold more indices than there are ticks, or the result wraps to a huge number.
    size_t TicksPlayed() const { return _tickValues.size() - _tickPlayedSounds.size(); }
    size_t TickCount() const { return _tickValues.size(); }

protected:
    void WhenAwake() override;
    void WhenStarted() override;
    void WhenAddedToScene() override {}
    void WhenEnabled() override;
    void WhenDisabled() override;
    void Update() override;

private:
    void SetUp();
    void FillMegaRewards();
    void MegaSpinPicked(const MegaSpinPtr& megaSpin);
    void ShowCountdown(bool shown);
    void SetRotation(float degrees);
    void TickIfPassed(float degrees);
    void Tick();
    void Blink();

    engine::Vector3 _initialRotation {};
    bool _isMuted { false };
    bool _isStarted { false };
    bool _isBlinkActive { false };
    bool _blinking { false };
    float _nextBlinkIn { 0 };
    std::vector<LuckyWheelReward> _rewards;
    ShiningImage* _shineFree { nullptr };
    ShiningImage* _shineMega { nullptr };
    // Has to change together with _tickPlayedSounds, because TicksPlayed subtracts the size of one
    // from the other.
    std::vector<float> _tickValues;
    std::set<size_t> _tickPlayedSounds;
    engine::SubscriptionSet _listeners;
};

// What a spin won: the amount, the VIP bonus beside it, the chips flying to the
// balance and the confetti.
class SpinRewardSummary final : public IStartable {
public:
    static inline engine::Event<const LuckyWheelReward&> OnSpinRewardsShown;

    engine::RectTransform* spinRewardContainer { nullptr };
    engine::Text* chipLabelSpin { nullptr };
    engine::RectTransform* plusSign { nullptr };
    engine::RectTransform* vipBonusRewardContainer { nullptr };
    engine::Text* chipLabelVipBonus { nullptr };
    ConfettiFX* confettiFX { nullptr };
    engine::RectTransform* singleRewardCoinAnimationSource { nullptr };
    engine::RectTransform* multiRewardCoinAnimationSource { nullptr };

    void ShowReward(const LuckyWheelReward& reward, int64_t vipBonus);
    engine::Task<> ShowRewards(int64_t amount, int64_t vipBonus);
    void Reset();

protected:
    void WhenAwake() override;
    void WhenStarted() override {}
    // Reset runs as soon as the summary joins a scene, ahead of any reward shown there.
    void WhenAddedToScene() override { Reset(); }
    void WhenEnabled() override;
    void WhenDisabled() override { _listeners.Reset(); }

private:
    engine::Task<> Close();

    engine::CanvasGroup* _canvasGroup { nullptr };
    LuckyWheelReward _luckyWheelReward;
    engine::SubscriptionSet _listeners;
};

enum class LuckyWheelState { Normal = 0, Mega = 1 };

// The lucky wheel screen: the free wheel and the mega wheel, one in front and one
// waiting beside it, the spin and purchase requests, and the prize shown.
class LuckyWheelView final : public View {
public:
    LuckyWheel* _freeWheel { nullptr };
    LuckyWheel* _megaWheel { nullptr };
    engine::RectTransform* _titleLuckyWheel { nullptr };
    engine::RectTransform* titleMegaSpinName { nullptr };
    engine::Text* titleMegaSpinText { nullptr };
    engine::RectTransform* freeWheelWaitingMarker { nullptr };
    engine::CanvasGroup* _megaGlow { nullptr };
    engine::Button* _buttonClose { nullptr };
    SpinRewardSummary* spinRewardSummary { nullptr };

    LuckyWheelState CurrentState() const { return _currentState; }
    // Returns nothing to wait on, while ChangeState is a task; StateChangeInProgress tells a
    // caller whether a change is still under way.
    void SetCurrentState(LuckyWheelState state);
    bool StateChangeInProgress() const { return _stateChangeInProgress; }

    void Initialize() override;
    void Reopened() override {}

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { _listeners.Reset(); }

private:
    void Open();
    void ShowMegaTitle(const MegaSpinPtr& megaSpin);
    void MegaSpinInitiated();
    engine::Task<> ChangeState(LuckyWheelState state);
    engine::Task<> BringIn(LuckyWheel* widget);
    // The waiting position is passed in because the two wheels have separate hidden positions,
    // while a single shown position serves both and BringIn needs no such argument.
    engine::Task<> SendAway(LuckyWheel* widget, engine::Vector3 waitingPosition);
    engine::Task<> ShowTitle(engine::RectTransform* title);
    engine::Task<> HideTitle(engine::RectTransform* title);

    LuckyWheelState _currentState { LuckyWheelState::Normal };
    bool _stateChangeInProgress { false };
    engine::Vector3 _shownWheelPosition {};
    engine::Vector3 _freeLuckyHiddenPosition {};
    engine::Vector3 _megaLuckyHiddenPosition {};
    engine::Vector3 _hiddenWheelScale {};
    engine::Vector3 _shownTitlePosition {};
    engine::Vector3 _hiddenTitlePosition {};
    engine::SubscriptionSet _listeners;
};

LuckyWheelView* BuildLuckyWheelView(engine::GameObject* canvas);

}
