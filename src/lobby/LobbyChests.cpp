/*
 * Draws the lobby's chest slots and the panel that unlocks a chest, along with the chest icon and
 * bubble for game-template cards. ChestManager's events drive the slots: LobbyChestHolder hands
 * each chest to the slot with its index, and the slot redraws in its next Update. A tap travels
 * back through the static LobbyChestItem::OnChestSelected to the holder, which asks UserServices
 * to open a ready chest or shows LobbyChestUnlocker for another. The panel sends its own requests
 * and refreshes when ChestManager reports a change. The bubble's fades run as tasks, numbered so
 * that a stale one stops acting.
 */
#include "lobby/LobbyChests.h"

#include "account/UserManager.h"
#include "economy/chests/ChestManager.h"
#include "engine/BuildScope.h"
#include "engine/Debug.h"
#include "engine/Delay.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/DateExtensions.h"
#include "foundation/Helpers.h"
#include "foundation/NotificationManager.h"
#include "lobby/LobbyWidgets.h"
#include "net/UserServices.h"
#include "platform/Notifications.h"
#include "ui/CountdownText.h"
#include "ui/PanelAnimation.h"
#include "ui/UiTweens.h"
#include "ui/WidgetFactory.h"

#include <fmt/format.h>

namespace qb {

using engine::Debug;
using engine::Vector2;
using W = LobbyWidgets;
using P = LobbyPalette;

namespace {

constexpr Vector2 Centre { 0.5f, 0.5f };

// Chest pictures by tier until the art comes: bronze, silver, gold, then a jewel tone.
engine::Color TierColour(int tier)
{
    static constexpr engine::Color colours[] { { 0.72f, 0.45f, 0.2f, 1 }, { 0.75f, 0.77f, 0.8f, 1 }, { 0.96f, 0.78f, 0.32f, 1 },
        { 0.55f, 0.35f, 0.9f, 1 } };
    // Tiers count from 1 and the array from 0, so tier 3 takes index 2, gold. The clamp keeps the
    // index in range: tier 0 reads as bronze and tier 7 as the jewel tone. A new colour needs the
    // upper bound raised with it.
    return colours[std::clamp(tier, 1, 4) - 1];
}

std::string Range(int32_t low, int32_t high) { return Helpers::ToCurrency(low) + " - " + Helpers::ToCurrency(high); }

// Whole hours; a chest of less than an hour would read "0 hours", so it tells its minutes.
std::string UnlockTime(int32_t minutes)
{
    if (minutes < 60)
        return fmt::format("{} minutes", minutes);
    // Integer division drops the odd minutes: 150 reads "2 hours".
    return fmt::format("{} hours", minutes / 60);
}

// The slot's short form of the same rule: "15m" for a quarter-hour chest, "3h" for three hours.
std::string ShortUnlockTime(int32_t minutes)
{
    if (minutes < 60)
        return fmt::format("{}m", minutes);
    return fmt::format("{}h", minutes / 60);
}

}

// ---------------------------------------------------------------- slot

void LobbyChestItem::OnEnable()
{
    if (buttonClick)
        _click = buttonClick->OnClick.Subscribe([this] {
            if (_userChestData)
                OnChestSelected.Raise(_userChestData);
        });
}

// Derives the slot's state from the held chest, null meaning an empty slot. Readiness is tested
// first, then the lock, so a chest that is neither ready nor locked counts as unlocking. The
// widgets are not switched here; the flag leaves that to Update.
void LobbyChestItem::SetUserChestData(UserChestPtr held)
{
    _userChestData = std::move(held);
    ChestState state = ChestState::Empty;
    if (_userChestData) {
        if (_userChestData->IsNew) {
            // The flag is cleared on the record itself, so handing the same record to the slot
            // again does not replay the fall.
            _userChestData->IsNew = false;
            PlayArrival();
        }
        if (_userChestData->IsReadyToOpen())
            state = ChestState::ReadyToOpen;
        else if (!_userChestData->IsLocked())
            state = ChestState::UnlockInProgress;
        else
            state = ChestState::Locked;
        // The countdown gets its target at once, while the container around it is switched on by
        // the later redraw.
        if (state == ChestState::UnlockInProgress && textCountdown)
            textCountdown->SetReadyAt(_userChestData->ReadyAt);
    }
    if (state != _currentState) {
        _currentState = state;
        _stateChanged = true;
    }
    // The chest shown may change within one state (another chest in the slot).
    _stateChanged = true;
}

void LobbyChestItem::PlayArrival()
{
    auto* picture = chest ? engine::RectTransform::Of(chest.Get()) : nullptr;
    if (!picture)
        return;
    // Measured once, before the first fall moves the picture. Measuring again during a fall would
    // take a point in mid-air for the resting place, and the chest would settle too high.
    if (!_restingPosition)
        _restingPosition = picture->AnchoredPosition();
    // The old tween is stopped before the picture is moved, or it would go on writing positions of
    // its own. The picture is lifted before the delay starts, so it waits at the top: with a rest
    // at y 10 it stands at 210 for 0.1 seconds, then drops for 2.
    UiTweens::Stop(picture);
    picture->SetAnchoredPosition(*_restingPosition + Vector2 { 0, ArrivalHeight });
    UiTweens::MoveAnchored(picture, *_restingPosition, ArrivalSeconds).SetDelay(ArrivalDelay).SetEase(engine::Ease::OutBounce);
}

void LobbyChestItem::Update()
{
    if (!_stateChanged)
        return;
    // The flag starts out true, so a slot that was never given a chest still draws itself as empty
    // on its first Update.
    _stateChanged = false;
    UpdateChestState();
}

void LobbyChestItem::UpdateChestState()
{
    const ChestState state = _currentState;
    // The kind is null for an empty slot and also for a held chest without one. The lock label
    // then goes blank and the picture keeps its last colour, so both uses below must test it.
    const ChestData* kind = _userChestData ? _userChestData->Chest.get() : nullptr;
    Helpers::SetActive(chest.Get(), state != ChestState::Empty);
    Helpers::SetActive(chestReadyGlow.Get(), state == ChestState::ReadyToOpen);
    Helpers::SetActive(buttonOpen.Get(), state == ChestState::ReadyToOpen);
    Helpers::SetActive(textLocked.Get(), state == ChestState::Locked);
    Helpers::SetActive(countdownContainer.Get(), state == ChestState::UnlockInProgress);
    Helpers::SetActive(textEmpty.Get(), state == ChestState::Empty);
    if (textLocked)
        textLocked->SetText(kind ? ShortUnlockTime(kind->UnlockDurationInMinutes) : "");
    if (chestImage && kind)
        chestImage->SetColor(TierColour(kind->Tier));
}

// ---------------------------------------------------------------- unlock panel

void LobbyChestUnlocker::Awake() { _panelAnimation = GetComponent<PanelAnimation>(); }

// The listeners live only while the panel is enabled, since OnDisable drops the whole set. Show
// therefore has to fill the panel from the chest it is given and cannot count on updates raised
// while it was closed.
void LobbyChestUnlocker::OnEnable()
{
    if (_modalButton)
        _listeners += _modalButton->OnClick.Subscribe([this] {
            if (_panelAnimation)
                _panelAnimation->Hide(0).Forget("LobbyChestUnlocker");
        });
    if (_buttonStartUnlock)
        _listeners += _buttonStartUnlock->OnClick.Subscribe([this] { StartUnlock(); });
    if (_buttonUnlockNow)
        _listeners += _buttonUnlockNow->OnClick.Subscribe([this] { UnlockNow(); });
    _listeners += ChestManager::OnUserChestUpdated.Subscribe([this](const UserChestPtr& held) {
        // Chests are matched by Id rather than by pointer, so an update that arrives as a
        // different record of the same chest is still recognised and replaces the one held.
        if (!_userChestData || held->Id != _userChestData->Id)
            return;
        _userChestData = held;
        // The task outlives this callback, so it holds a handle and asks it again after the wait,
        // in case the panel is gone. The handle is passed as a parameter because a coroutine keeps
        // its parameters in its own frame, whereas a capture would sit in the temporary lambda,
        // destroyed at the end of this statement.
        engine::Handle<LobbyChestUnlocker> self(this);
        [](engine::Handle<LobbyChestUnlocker> panel) -> engine::Task<> {
            co_await engine::Delay(0.1);
            if (auto* live = panel.Get())
                live->RefreshState();
        }(self).Forget("LobbyChestUnlocker");
    });
    _listeners += ChestManager::OnUserChestOpened.Subscribe([this](const UserChestPtr& held, int32_t, int32_t) {
        // Opening the chest on show closes the panel. Opening a different one may have ended the
        // unlock that stood in the way, so the buttons are worked out again.
        if (_userChestData && held->Id == _userChestData->Id)
            Owner()->SetActive(false);
        else
            RefreshState();
    });
}

void LobbyChestUnlocker::Show(UserChestPtr held)
{
    if (!held) {
        Debug::Log("userChestData is null at Show.");
        Owner()->SetActive(false);
        return;
    }
    // The chest is stored before the panel is activated, so the listeners added on enabling
    // compare against the new chest and not the previous one.
    _userChestData = std::move(held);
    Owner()->SetAsLastSibling();
    Owner()->SetActive(true);
    if (const ChestData* kind = _userChestData->Chest.get()) {
        if (chestImage)
            chestImage->SetColor(TierColour(kind->Tier));
        if (_textChestName)
            _textChestName->SetText("Unlock " + kind->Name);
        Helpers::SetActive(_chipsGroup.Get(), kind->HasChips());
        if (kind->HasChips() && _textChipsRange)
            _textChipsRange->SetText(Range(kind->MinChips, kind->MaxChips));
        Helpers::SetActive(_gemsGroup.Get(), kind->HasGems());
        if (kind->HasGems() && _textGemsRange)
            _textGemsRange->SetText(Range(kind->MinGems, kind->MaxGems));
    }
    RefreshState();
}

// Sets the panel for one of three cases: this chest is unlocking, another one is, or none is.
// Start is offered only for a locked chest with no other unlock running; the gem button and the
// countdown appear in the first two cases.
void LobbyChestUnlocker::RefreshState()
{
    if (!_userChestData) {
        Debug::Log("UserChestData is null at RefreshState");
        return;
    }
    auto* chests = ChestManager::Instance();
    if (!chests)
        return;
    const bool another = chests->IsAnotherUnlockInProgress(_userChestData);
    const bool unlocking = _userChestData->IsUnlockInProgress();
    Helpers::SetActive(_buttonStartUnlock.Get(), !another && _userChestData->IsLocked());
    Helpers::SetActive(_textAnotherUnlockInProgress.Get(), another);
    Helpers::SetActive(_buttonUnlockNow.Get(), another || unlocking);
    Helpers::SetActive(_countdownTextCurrent.Get(), another || unlocking);
    Helpers::SetActive(_unlocksInGroup.Get(), another || unlocking);
    // Picks the chest whose time and gem cost are shown. This chest comes first if it is
    // unlocking; otherwise it is the other one in progress, so a panel opened on a locked chest
    // may show the price of a different chest.
    const UserChestPtr shown = unlocking ? _userChestData : (another ? chests->GetUnlockingChestData() : nullptr);
    if (shown) {
        for (auto& countdown : { _countdownTextInButton, _countdownTextCurrent })
            if (countdown)
                countdown->SetReadyAt(shown->ReadyAt);
        if (_textUnlockNowGemCost)
            _textUnlockNowGemCost->SetText(std::to_string(shown->UnlockNowCost()));
        // Returning here keeps the fixed texts below from overwriting the running countdowns.
        return;
    }
    // With nothing unlocking, the start button tells how long the unlock would take, as fixed
    // text. A chest without a kind counts as 0 minutes.
    const int minutes = _userChestData->Chest ? _userChestData->Chest->UnlockDurationInMinutes : 0;
    if (_countdownTextInButton)
        _countdownTextInButton->SetAsStaticText(DateExtensions::ToCountdownString(std::chrono::minutes(minutes)));
    if (_countdownTextCurrent)
        _countdownTextCurrent->SetAsStaticText("");
}

// Cancels the reminder and sends the request, but leaves the panel as it is; the buttons change
// once ChestManager raises OnUserChestUpdated for this chest.
void LobbyChestUnlocker::StartUnlock()
{
    if (!_userChestData) {
        Debug::Log("UserChestData is null at OnClickStartUnlock");
        return;
    }
    platform::NotificationKit::Current().Cancel(NotificationId::ForgotToUnlockChest);
    UserServices::UnlockChest(_userChestData->Id);
}

void LobbyChestUnlocker::UnlockNow()
{
    auto* chests = ChestManager::Instance();
    // Opens the chest being unlocked now, which need not be the one on the panel: with the panel
    // on a locked chest A while B unlocks, B is opened. This matches the cost that RefreshState
    // shows.
    const UserChestPtr unlocking = chests ? chests->GetUnlockingChestData() : nullptr;
    if (!unlocking) {
        auto* user = UserManager::Instance();
        Debug::LogWarning("Unlocking chest data is null, user = " + std::to_string(user ? user->ProfileId : 0));
        return;
    }
    UserServices::OpenChest(unlocking->Id);
}

// ---------------------------------------------------------------- holder

void LobbyChestHolder::WhenEnabled()
{
    // An opened chest refreshes the whole row, while an update touches just the slot it names. The
    // selection event is static, so one subscription covers every slot.
    _listeners += ChestManager::OnUserChestOpened.Subscribe([this](const UserChestPtr&, int32_t, int32_t) { UpdateChests(); });
    _listeners += ChestManager::OnUserChestUpdated.Subscribe([this](const UserChestPtr& held) { OnUserChestUpdated(held); });
    _listeners += LobbyChestItem::OnChestSelected.Subscribe([this](const UserChestPtr& held) { OnChestSelected(held); });
}

// A slot's place in chestItems is the index used to look up its chest, so the order of that list
// matters. Without a ChestManager the slots are given null and turn empty.
void LobbyChestHolder::UpdateChests()
{
    auto* chests = ChestManager::Instance();
    for (size_t i = 0; i < chestItems.size(); ++i)
        if (auto* slot = chestItems[i].Get())
            slot->SetUserChestData(chests ? chests->FindUserChestData(static_cast<int32_t>(i)) : nullptr);
}

void LobbyChestHolder::OnUserChestUpdated(const UserChestPtr& held)
{
    // The server's slot index is checked before it picks a slot.
    if (!held || held->Index < 0 || static_cast<size_t>(held->Index) >= chestItems.size()) {
        // A null chest is logged as slot -1.
        Debug::LogError("Exception at OnUserChestUpdated: no chest slot " + std::to_string(held ? held->Index : -1));
        return;
    }
    if (auto* slot = chestItems[held->Index].Get())
        slot->SetUserChestData(held);
}

void LobbyChestHolder::OnChestSelected(const UserChestPtr& held)
{
    if (!held) {
        Debug::Log("UserChestData is null at OnChestSelected!");
        return;
    }
    // Readiness is asked of the chest at the moment of the tap, not taken from the state the slot
    // last drew.
    if (held->IsReadyToOpen())
        UserServices::OpenChest(held->Id);
    else if (auto* panel = unlocker.Get())
        panel->Show(held);
}

// ---------------------------------------------------------------- chest kinds of a template

void LockedChest::WhenAwake()
{
    // The body inside the frame takes the tier's colour.
    auto* body = Owner()->Find("Inner");
    // Without an "Inner" child the icon's own image is coloured instead.
    _image = body ? body->GetComponent<engine::Image>() : GetComponent<engine::Image>();
    _button = GetComponent<engine::Button>();
}

void LockedChest::WhenEnabled()
{
    if (_button)
        _click = _button->OnClick.Subscribe([this] {
            // The position is read at the tap, so a layout change after enabling is taken into
            // account.
            OnChestSelected.Raise(_chestData, engine::RectTransform::Of(Owner())->AnchoredPosition().x);
        });
}

void LockedChest::UpdateData(ChestPtr kind)
{
    _chestData = std::move(kind);
    if (_image && _chestData)
        _image->SetColor(TierColour(_chestData->Tier));
}

LockedChest* LockedChest::Create(engine::GameObject* parent)
{
    engine::BuildScope scope;
    auto* icon = W::FramedPanel("LockedChest", parent, Centre, { 0, 0 }, { IconWidth, IconHeight }, P::WoodLight, P::Ink, 2);
    // The lid's seam and the latch, so the tile reads as a chest.
    W::Fill(W::Rect("Lid", icon->Owner(), Centre, { 0, 3 }, { IconWidth - 4, 2 }), P::Ink)->SetRaycastTarget(false);
    // Neither strip takes raycasts, so a tap on one goes to the tile beneath. The lid is 40 - 4 =
    // 36 wide and centred, which leaves 2 on each side.
    W::Fill(W::Rect("Latch", icon->Owner(), Centre, { 0, 0 }, { 8, 10 }), P::Gold)->SetRaycastTarget(false);
    // The button goes on before LockedChest, whose WhenAwake looks for it on the same object.
    icon->Owner()->AddComponent<engine::Button>();
    return icon->Owner()->AddComponent<LockedChest>();
}

void ChestContentDisplayer::WhenAwake()
{
    _group = GetComponent<engine::CanvasGroup>();
    _button = GetComponent<engine::Button>();
}

void ChestContentDisplayer::WhenEnabled()
{
    if (_button)
        _click = _button->OnClick.Subscribe([this] { Hide(TapHideSeconds); });
}

void ChestContentDisplayer::StopFades()
{
    if (_group)
        UiTweens::Stop(_group);
}

void ChestContentDisplayer::Show(const ChestPtr& kind, float localX)
{
    // The flag is cleared once the fade-in ends, so a second show is refused during the fade-in
    // but may take over a bubble that is holding or fading out.
    if (_isShowing) {
        Debug::LogError("Cannot show chest content displayer!");
        return;
    }
    if (!kind)
        return;
    Owner()->SetActive(true);
    StopFades();
    if (textChestName)
        textChestName->SetText(kind->Name);
    if (textUnlockDuration)
        textUnlockDuration->SetText(UnlockTime(kind->UnlockDurationInMinutes));
    if (textChips)
        textChips->SetText(Helpers::ToCurrencyWithK(int64_t { kind->MinChips }) + "-" + Helpers::ToCurrencyWithK(int64_t { kind->MaxChips }));
    // Taps are switched back on here because a showing that ran its full course has switched them
    // off.
    if (_group) {
        _group->SetAlpha(0);
        _group->SetBlocksRaycasts(true);
    }
    _isShowing = true;
    auto* rect = engine::RectTransform::Of(Owner());
    // Only x follows the tapped icon; y stays where the bubble was built.
    rect->SetAnchoredPosition({ localX, rect->AnchoredPosition().y });
    Appear(engine::Handle<ChestContentDisplayer>(this), ++_shownTimes).Forget("ChestContentDisplayer");
}

// Each step goes on only while this showing is the bubble's latest (a later show or a
// hide stops its fades, which ends the awaits early).
engine::Task<> ChestContentDisplayer::Appear(engine::Handle<ChestContentDisplayer> self, int showing)
{
    // Gives null once the bubble is gone or a later Show or Hide has raised the counter. Either
    // can happen during a wait, so it is asked again after each co_await.
    const auto current = [&] { return self && self->_shownTimes == showing ? self.Get() : nullptr; };
    if (auto* bubble = current(); bubble && bubble->_group) {
        auto fadeIn = UiTweens::Fade(bubble->_group, 1, FadeInSeconds);
        co_await fadeIn;
    }
    auto* bubble = current();
    if (!bubble)
        co_return;
    // From here a new Show is accepted. With a fade group the whole course takes 0.5 + 2 + 0.25 =
    // 2.75 seconds, and only the first half second refuses another.
    bubble->_isShowing = false;
    if (bubble->_group) {
        auto fadeOut = UiTweens::Fade(bubble->_group, 0, FadeOutSeconds).SetDelay(HoldSeconds);
        co_await fadeOut;
    }
    // Faded out, the bubble stays in place but no longer takes the card's taps.
    if (auto* faded = current(); faded && faded->_group)
        faded->_group->SetBlocksRaycasts(false);
}

void ChestContentDisplayer::Hide(float seconds)
{
    // The counter is raised before the fades are stopped, so an Appear woken by the stop already
    // finds its number stale and does nothing more.
    const int hiding = ++_shownTimes;
    StopFades();
    // With no time to fade or no group to fade, the bubble is switched off at once. FadeAway can
    // therefore rely on having a group.
    if (seconds <= 0 || !_group) {
        if (_group)
            _group->SetAlpha(0);
        _isShowing = false;
        Owner()->SetActive(false);
        return;
    }
    FadeAway(engine::Handle<ChestContentDisplayer>(this), hiding, seconds).Forget("ChestContentDisplayer");
}

engine::Task<> ChestContentDisplayer::FadeAway(engine::Handle<ChestContentDisplayer> self, int hiding, float seconds)
{
    auto fade = UiTweens::Fade(self->_group, 0, seconds);
    co_await fade;
    // If Hide took number 6 and a Show has since taken 7, the numbers differ and the bubble stays
    // active for the new showing.
    if (auto* bubble = self.Get(); bubble && bubble->_shownTimes == hiding) {
        bubble->_isShowing = false;
        bubble->Owner()->SetActive(false);
    }
}

ChestContentDisplayer* ChestContentDisplayer::Create(engine::GameObject* parent, Vector2 position)
{
    engine::BuildScope scope;
    auto* bubble = W::FramedPanel("ChestContent", parent, Centre, position, { 216, 104 }, P::Ink, P::Gold, 3);
    // The group and the button are added before the displayer, whose WhenAwake fetches both from
    // this object.
    bubble->Owner()->AddComponent<engine::CanvasGroup>();
    bubble->Owner()->AddComponent<engine::Button>();
    auto* content = bubble->Owner()->AddComponent<ChestContentDisplayer>();
    content->textChestName = W::Label("Name", bubble->Owner(), Centre, { 0, 28 }, { 206, 30 }, "", 22, P::Gold);
    content->textUnlockDuration = W::Label("Duration", bubble->Owner(), Centre, { 0, 0 }, { 206, 26 }, "", 18, P::Cream);
    auto* chips = W::Rect("Chips", bubble->Owner(), Centre, { 0, -30 }, { 206, 30 });
    W::Coin("Chip", chips->Owner(), Centre, { -60, 0 }, 24, P::Gold, "$");
    content->textChips = W::Label("Range", chips->Owner(), Centre, { 14, 0 }, { 150, 30 }, "", 20, P::Cream);
    return content;
}

// ---------------------------------------------------------------- builder

namespace {

CountdownText* Countdown(engine::GameObject* parent, const char* name, Vector2 position, Vector2 size, float fontSize)
{
    auto* text = W::Label(name, parent, Centre, position, size, "", fontSize, P::Cream);
    // The countdown sits on the same object as its label, which stays blank until a ready time or
    // a fixed text is set.
    return text->Owner()->AddComponent<CountdownText>();
}

}

LobbyChestUnlocker* BuildChestUnlocker(engine::GameObject* root)
{
    engine::BuildScope scope;
    auto* rect = W::Area("Chest Unlocker", root, { 0, 0 }, { 1, 1 });
    auto* backdrop = W::Area("Chest Unlocker Backdrop", rect->Owner(), { 0, 0 }, { 1, 1 });
    W::Fill(backdrop, P::Shade);
    auto* panel = W::FramedPanel("Panel", rect->Owner(), Centre, { 0, 0 }, { 900, 620 }, P::Felt, P::Gold, 5);
    // The animation must share an object with LobbyChestUnlocker, because Awake fetches it with
    // GetComponent; without it a tap on the backdrop would not close the panel.
    auto* animation = rect->Owner()->AddComponent<PanelAnimation>();
    animation->_modal = WidgetFactory::FadeGroup(backdrop->Owner());
    animation->_content = panel;
    auto* unlocker = rect->Owner()->AddComponent<LobbyChestUnlocker>();
    unlocker->_modalButton = backdrop->Owner()->AddComponent<engine::Button>();
    unlocker->_textChestName = W::Label("Name", panel->Owner(), { 0.5f, 1 }, { 0, -55 }, { 840, 64 }, "", 44, P::Gold);
    auto* picture = W::FramedPanel("Chest", panel->Owner(), Centre, { -230, 70 }, { 190, 140 }, P::WoodLight, P::Gold, 5);
    unlocker->chestImage = picture->Owner()->GetComponent<engine::Image>();
    auto* chips = W::Rect("Chips", panel->Owner(), Centre, { 120, 110 }, { 460, 60 });
    W::Coin("Chip", chips->Owner(), { 0, 0.5f }, { 30, 0 }, 48, P::Gold, "$");
    unlocker->_textChipsRange = W::Label("Range", chips->Owner(), Centre, { 30, 0 }, { 380, 60 }, "", 34, P::Gold);
    // The group is the whole row, so hiding it takes the coin and the range away together.
    unlocker->_chipsGroup = chips->Owner();
    auto* gems = W::Rect("Gems", panel->Owner(), Centre, { 120, 40 }, { 460, 60 });
    W::Coin("Gem", gems->Owner(), { 0, 0.5f }, { 30, 0 }, 44, P::Gem, "G");
    unlocker->_textGemsRange = W::Label("Range", gems->Owner(), Centre, { 30, 0 }, { 380, 60 }, "", 34, P::Cream);
    unlocker->_gemsGroup = gems->Owner();
    auto* unlocksIn = W::Rect("Unlocks In", panel->Owner(), Centre, { 0, -60 }, { 700, 50 });
    W::Label("Caption", unlocksIn->Owner(), Centre, { -120, 0 }, { 300, 50 }, "Unlocks in", 28, P::Muted);
    unlocker->_unlocksInGroup = unlocksIn->Owner();
    // A child of the "Unlocks In" row, so it disappears with the row whatever its own active flag
    // says.
    unlocker->_countdownTextCurrent = Countdown(unlocksIn->Owner(), "Countdown", { 120, 0 }, { 260, 50 }, 30);
    unlocker->_textAnotherUnlockInProgress = W::Label("Another Unlock", panel->Owner(), Centre, { 0, -120 }, { 840, 50 },
        "Another chest is unlocking. Open it now or wait for it.", 26, P::Muted);
    auto* start = W::Button("Start Unlock", panel->Owner(), { 0.5f, 0 }, { 0, 90 }, { 420, 100 }, "", P::Play, 30);
    W::Label("Caption", start->Owner(), Centre, { 0, 18 }, { 400, 44 }, "START UNLOCK", 30, P::Cream);
    unlocker->_countdownTextInButton = Countdown(start->Owner(), "Duration", { 0, -22 }, { 400, 36 }, 24);
    unlocker->_buttonStartUnlock = start;
    // Same place and size as the start button. The two do not overlap because RefreshState shows
    // Start only with no other unlock running and this chest locked, and this one only when some
    // unlock is under way.
    auto* now = W::Button("Unlock Now", panel->Owner(), { 0.5f, 0 }, { 0, 90 }, { 420, 100 }, "", P::Gem, 30);
    W::Label("Caption", now->Owner(), Centre, { -40, 0 }, { 300, 60 }, "OPEN NOW", 30, P::Cream);
    W::Coin("Gem", now->Owner(), Centre, { 120, 0 }, 40, P::Gem, "G");
    unlocker->_textUnlockNowGemCost = W::Label("Cost", now->Owner(), Centre, { 175, 0 }, { 70, 60 }, "", 30, P::Cream);
    unlocker->_buttonUnlockNow = now;
    // Switched off last, once the fields are wired; Show turns it on.
    rect->Owner()->SetActive(false);
    return unlocker;
}

}
