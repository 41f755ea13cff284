/*
 * Presents one seat at the table: who sits there, whose turn it is, the points, chat, emojis and
 * gifts, and a moving strip animation while the seat is empty. SetPlayer chooses between the
 * seated and the empty look, and the turn timer drives the bar through UpdateProgress and
 * ResetTimer. Events reach the seat through subscriptions made when it is enabled. Several effects
 * are coroutines that outlive the call that started them, so they hold handles and test them again
 * after each wait.
 */
#include "table/screen/Avatar.h"

#include "account/UserManager.h"
#include "engine/Debug.h"
#include "engine/Delay.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Helpers.h"
#include "foundation/SoundManager.h"
#include "net/UserServices.h"
#include "table/cards/Card.h"
#include "table/cards/Deck.h"
#include "table/model/GameManager.h"
#include "table/model/TurnController.h"
#include "table/screen/AvatarBarTimer.h"
#include "table/screen/AvatarChipPointAnimator.h"
#include "table/screen/ChatBalloon.h"
#include "table/screen/ChatManager.h"
#include "table/screen/EmojiManager.h"
#include "table/screen/TableGift.h"
#include "ui/FacebookImageLoader.h"
#include "ui/StreakIcon.h"
#include "ui/UiTweens.h"
#include "ui/ViewManager.h"

#include <algorithm>
#include <cmath>

namespace qb {

namespace {

constexpr const char* PassLine = "PASS!";
constexpr const char* EmptyName = "Empty";
constexpr float BounceScale = 1.2f;
constexpr float BounceSeconds = 0.15f;
constexpr double PointsParticleSeconds = 1;

}

void Avatar::WhenAwake()
{
    // Starts with the timer hidden and the dimming layers clear, since no game is under way yet.
    Inactive(false);
    if (chatBalloon)
        chatBalloon->Hide();
}

void Avatar::WhenStarted()
{
    if (giftContainer)
        _giftContainerOffset = engine::RectTransform::Of(giftContainer)->LocalPosition();
    if (particlePoints)
        particlePoints->SetActive(false);
}

void Avatar::WhenAddedToScene()
{
    if (readyBadge)
        readyBadge->Owner()->SetActive(false);
}

void Avatar::WhenEnabled()
{
    _subscriptions += GameManager::OnPlayerActed.Subscribe(
        [this](GameAction action, bool isEnemy, std::optional<int32_t>) { OnPlayerActed(action, isEnemy); });
    _subscriptions += Deck::OnDeckReady.Subscribe([this] { engine::FireAndForget(ToggleReadyBadge(false), "Avatar ready badge"); });
    _subscriptions += Card::OnFinishingThrowStarted.Subscribe([this](Card*, const GameManager::EndingRef&) { OnFinishingThrowStarted(); });
    // The chat, emoji and ready events are not tied to one seat, so each handler first checks that
    // the player id is the one sitting here.
    _subscriptions += ChatManager::OnPlayerChat.Subscribe([this](int playerId, const std::string&, const std::string& text) {
        if (HasPlId(playerId))
            ShowChat(text);
    });
    _subscriptions += ChatManager::OnPlayerEmoji.Subscribe([this](int playerId, int emojiId) {
        if (HasPlId(playerId))
            ShowEmoji(emojiId);
    });
    _subscriptions += GameManager::OnPlayerReady.Subscribe([this](int32_t playerId) {
        if (HasPlId(playerId))
            engine::FireAndForget(ToggleReadyBadge(true), "Avatar ready badge");
    });
    if (buttonGift)
        _subscriptions += buttonGift->OnClick.Subscribe([this] { OnClickGift(); });
    if (buttonGiftContainer)
        _subscriptions += buttonGiftContainer->OnClick.Subscribe([this] { OnClickGift(); });
    if (buttonInvite)
        _subscriptions += buttonInvite->OnClick.Subscribe([this] { OnClickInvite(); });
}

// ---------------------------------------------------------------- who sits here

void Avatar::SetPlayer(PlayerRef player)
{
    _player = std::move(player);
    if (_player)
        ShowSeated(*_player);
    else
        ShowEmpty();
}

void Avatar::ShowSeated(const Player& player)
{
    const auto* user = UserManager::Instance();
    // The asterisk needs both an admin viewer and the player's IsB flag; without a UserManager the
    // name stays plain.
    const bool markBot = user && user->IsAdmin && player.IsB;
    // Names come from other players: the label shows them as plain text.
    if (textPlayerName)
        textPlayerName->SetText((markBot ? "*" : "") + player.Name);
    if (textChips)
        textChips->SetText(Helpers::ToCurrency(player.Chips));
    ShowChips(true);
    if (avatarChipPointAnimator)
        avatarChipPointAnimator->Chips = player.Chips;
    if (_facebookImageLoader)
        _facebookImageLoader->Load(player.FbUid.value_or(""), player.AvatarId);
    if (streakIcon)
        streakIcon->SetCount(player.Streak);
    if (buttonGift)
        Helpers::SetActive(buttonGift, true);
    // Stops the empty-seat strips; this does nothing if the seat was already taken.
    SetIsWaiting(false);
    if (buttonInvite)
        Helpers::SetActive(buttonInvite, false);
    if (readyBadge)
        readyBadge->Owner()->SetActive(player.IsReady);
}

void Avatar::ShowEmpty()
{
    ShowChips(false);
    if (streakIcon)
        streakIcon->SetCount(0);
    if (buttonGift)
        Helpers::SetActive(buttonGift, false);
    SetIsWaiting(true);
    if (buttonInvite)
        Helpers::SetActive(buttonInvite, true);
    if (readyBadge)
        readyBadge->Owner()->SetActive(false);
}

// An empty seat has no balance to show: the chip icon goes with the amount.
void Avatar::ShowChips(bool visible)
{
    if (avatarChipPointAnimator && avatarChipPointAnimator->chipContainer)
        avatarChipPointAnimator->chipContainer->SetActive(visible);
}

void Avatar::Reset()
{
    // The finishing throw shrinks the seat to nothing, so the full size has to be restored for the
    // next hand.
    engine::RectTransform::Of(Owner())->SetLocalScale({ 1, 1, 1 });
    Inactive(false);
    if (giftContainer)
        Helpers::DestroyChildren(giftContainer);
    if (textPlayerName)
        textPlayerName->SetText(EmptyName);
    if (textPoints)
        textPoints->SetText("");
    // Nobody's chips are left on an empty seat.
    if (textChips)
        textChips->SetText("");
    // ShowEmpty leaves the name, points and chip texts alone, which is why they are set above and
    // not by this call.
    SetPlayer(nullptr);
}

void Avatar::GetProfile() const
{
    if (_player)
        UserServices::GetProfile(_player->Id);
}

// ---------------------------------------------------------------- turn

void Avatar::FadeDisablers(float alpha, bool animated)
{
    for (auto* group : { imageDisabler, nameDisabler }) {
        if (!group)
            continue;
        // A fade still running would go on writing its own alpha over the new one, so it is
        // stopped in both cases.
        UiTweens::Stop(group);
        if (animated)
            UiTweens::Fade(group, alpha, _disablerFadeDuration);
        else
            group->SetAlpha(alpha);
    }
}

void Avatar::Active()
{
    engine::RectTransform::Of(Owner())->SetLocalScale({ 1, 1, 1 });
    _isActive = true;
    if (avatarTimer)
        avatarTimer->Owner()->SetActive(true);
    // Alpha 0 clears the dimming layers, so the seat to move is the bright one.
    FadeDisablers(0, true);
}

void Avatar::Inactive(bool isGameActive)
{
    engine::RectTransform::Of(Owner())->SetLocalScale({ 1, 1, 1 });
    _isActive = false;
    if (avatarTimer)
        avatarTimer->Owner()->SetActive(false);
    // During a game the waiting seat fades to dimmed; outside one the layers are cleared at once.
    FadeDisablers(isGameActive ? 1.0f : 0.0f, isGameActive);
}

void Avatar::WinnerScreen()
{
    _isActive = false;
    if (avatarTimer)
        avatarTimer->Owner()->SetActive(false);
    // Both seats can be shown bright here, with no fade. Unlike Inactive, this leaves the scale as
    // it is.
    FadeDisablers(0, false);
}

void Avatar::UpdateProgress(float secondsLeft, bool extraTime)
{
    _secondsLeft = secondsLeft;
    if (!avatarTimer)
        return;
    // Guards the division below against a total of zero. With 15 of 30 seconds left the bar gets
    // 0.5.
    const float total = TurnController::TotalSecondsLeft > 0 ? TurnController::TotalSecondsLeft : 1;
    avatarTimer->UpdateProgress(secondsLeft / total, extraTime);
    const bool isSelf = _player && _player->Self();
    // Rounds up, so 4.2 seconds reads as 5 and 0 appears only when the time is really gone.
    avatarTimer->SecondsLeft(static_cast<int>(std::ceil(secondsLeft)), extraTime, isSelf);
}

void Avatar::ResetTimer(bool)
{
    // Fills the bar in its normal look whatever the argument; the extra-time look arrives with the
    // next UpdateProgress.
    if (avatarTimer)
        avatarTimer->UpdateProgress(1, false);
}

void Avatar::OnPlayerActed(GameAction action, bool isEnemy)
{
    // The two flags have opposite senses, so they differ exactly when the move belongs to this
    // seat: the player's own avatar has true and reacts to isEnemy false, the opponent's has false
    // and reacts to true.
    if (action == GameAction::Pass && isEnemy != isPlayersAvatar && chatBalloon)
        chatBalloon->Show(PassLine, false);
}

// Hides the seat by scale and keeps the object active. Active, Inactive and Reset bring it back to
// full size.
void Avatar::OnFinishingThrowStarted() { engine::RectTransform::Of(Owner())->SetLocalScale({ 0, 0, 0 }); }

// ---------------------------------------------------------------- points

void Avatar::UpdateScore(int points)
{
    // Remembered as a number because AddPoints builds the next total from it, not from the label.
    _points = points;
    if (textPoints)
        textPoints->SetText(std::to_string(points) + " pts");
}

void Avatar::AddPoints(int32_t delta)
{
    UpdateScore(_points + delta);
    engine::FireAndForget(BouncePoints(), "Avatar.BouncePoints");
}

engine::Vector3 Avatar::PointOffset() const
{
    return _positionPoints ? _positionPoints->LocalPosition() : engine::Vector3 {};
}

engine::Task<> Avatar::BouncePoints()
{
    auto* rect = engine::RectTransform::Of(Owner());
    UiTweens::Stop(rect);
    // Two yoyo loops make one swell to 1.2 and one return, 0.15 seconds each, so the bounce ends
    // at the size it started from.
    UiTweens::Scale(rect, BounceScale, BounceSeconds).SetEase(engine::Ease::OutExpo).SetLoops(2, engine::LoopType::Yoyo);
    // The seat may be destroyed during the wait below. The handle is a local, so nothing after the
    // wait touches a member.
    engine::Handle<engine::GameObject> particles(particlePoints);
    if (particles)
        particles->SetActive(true);
    co_await engine::Delay(PointsParticleSeconds);
    if (particles)
        particles->SetActive(false);
}

// ---------------------------------------------------------------- social

void Avatar::ShowChat(const std::string& text)
{
    if (chatBalloon)
        chatBalloon->Show(text, false);
}

void Avatar::ShowEmoji(int emojiId)
{
    // An emoji that arrives while another is playing is dropped, not queued.
    if (_emojiInProgress)
        return;
    engine::FireAndForget(PopEmoji(emojiId), "Avatar.ShowEmoji");
}

engine::Task<> Avatar::PopEmoji(int emojiId)
{
    auto* emojis = EmojiManager::Instance();
    const std::string* prefab = emojis ? emojis->TryGetEmojiPrefab(emojiId) : nullptr;
    if (!prefab || !_emojiContainer)
        co_return;
    // Set only after the early return above; otherwise an unknown emoji id would block this seat's
    // emojis for good.
    _emojiInProgress = true;
    // Lets the last step find out whether the seat still exists before it clears the flag.
    engine::Handle<Avatar> self(this);
    engine::Handle<engine::GameObject> emoji(engine::Resources::Instantiate(*prefab, _emojiContainer));
    if (auto* sound = SoundManager::Instance())
        sound->PlaySound(SoundKey::Pop, 1);
    if (emoji) {
        auto* rect = engine::RectTransform::Of(emoji.Get());
        rect->SetLocalScale({ 0, 0, 0 });
        co_await UiTweens::Scale(rect, EmojiPopScale, EmojiPopSeconds).SetEase(engine::Ease::OutBack);
    }
    // Tested again because the emoji may have gone during the first animation. The delay is what
    // keeps it at full size before it shrinks.
    if (emoji)
        co_await UiTweens::Scale(engine::RectTransform::Of(emoji.Get()), 0, EmojiShrinkSeconds)
            .SetDelay(static_cast<float>(EmojiHoldSeconds))
            .SetEase(engine::Ease::OutExpo);
    if (emoji)
        engine::Destroy(emoji.Get());
    if (self)
        _emojiInProgress = false;
}

void Avatar::GiftAdded(TableGift* gift)
{
    if (!gift || !giftContainer)
        return;
    engine::Debug::Log("Gift " + (gift->Data ? gift->Data->Name : std::string()) + " added to avatar!");
    // A seat shows one gift at a time, so the previous one is removed before the new one moves in.
    Helpers::DestroyChildren(giftContainer);
    auto* rect = engine::RectTransform::Of(gift->Owner());
    // Changing the parent can move the object on screen, so its world position is read before and
    // put back after, and the gift stays where it was.
    const engine::Vector3 world = rect->Position();
    gift->Owner()->SetParent(giftContainer);
    rect->SetPosition(world);
    if (buttonGift)
        Helpers::SetActive(buttonGift, false);
}

void Avatar::OnClickGift()
{
    if (auto* views = ViewManager::Instance())
        views->Show(ViewKey::Gifts, _player, true);
}

void Avatar::OnClickInvite()
{
    if (auto* views = ViewManager::Instance())
        views->Show(ViewKey::InvitePlayers, {}, true);
}

engine::Task<> Avatar::ToggleReadyBadge(bool visible)
{
    if (!readyBadge)
        co_return;
    // Needed for the shrink, where the badge may be gone by the time the wait ends.
    engine::Handle<engine::RectTransform> badge(readyBadge);
    UiTweens::Stop(readyBadge);
    if (visible) {
        readyBadge->Owner()->SetActive(true);
        // The badge grows from nothing, so it is switched on and set to zero scale before the
        // animation starts. This branch returns without waiting for it.
        readyBadge->SetLocalScale({ 0, 0, 0 });
        UiTweens::Scale(readyBadge, 1, ReadyBadgeSeconds).SetEase(engine::Ease::OutBack);
        co_return;
    }
    // Switched off only after the shrink has finished, or the animation would never be seen.
    co_await UiTweens::Scale(readyBadge, 0, ReadyBadgeSeconds).SetEase(engine::Ease::InBack);
    if (badge)
        badge->Owner()->SetActive(false);
}

// ---------------------------------------------------------------- empty seat

void Avatar::SetIsWaiting(bool waiting)
{
    // Seating or clearing the same kind of seat twice must not restart the strips, because a
    // second StripStep would set off another chain alongside the first.
    if (waiting == _isWaiting)
        return;
    _isWaiting = waiting;
    if (waiting)
        StartWaitingSequence();
    else
        StopWaitingSequence();
}

void Avatar::StartWaitingSequence()
{
    if (stripContainer)
        stripContainer->SetActive(true);
    // This single call is enough: each step starts the next one when its arriving strip reaches
    // the middle.
    StripStep(1);
}

void Avatar::StopWaitingSequence()
{
    if (stripContainer)
        stripContainer->SetActive(false);
    // The strips have to be stopped as well as hidden, since it is their animation that keeps the
    // chain of steps going.
    if (strip1)
        UiTweens::Stop(strip1);
    if (strip2)
        UiTweens::Stop(strip2);
}

// An endless conveyor: the strips take turns crossing the seat, one step at a time. A
// strip shows only while it crosses the seat's picture; for the rest of its travel it
// waits out of sight, so the frame loop sleeps between crossings.
void Avatar::StripStep(int sequenceId)
{
    if (!strip1 || !strip2)
        return;
    _currentSequenceId = sequenceId;
    const bool first = sequenceId == 1;
    if (first) {
        strip1->Owner()->SetActive(true);
        strip2->Owner()->SetActive(true);
        ++_sequenceIndex;
    }
    auto* leaving = first ? strip1 : strip2;
    auto* arriving = first ? strip2 : strip1;
    const float reach = StripReach();
    // Keeps the speed of a strip that travels the full distance in one step. If the travel were
    // 200, the reach 50 and the step 4 seconds, the crossing would take 1 second.
    const float crossing = stepDuration * reach / StripTravel;
    auto place = [](engine::RectTransform* strip, float y) {
        auto position = strip->LocalPosition();
        strip->SetLocalPosition({ position.x, y, position.z });
        return position;
    };
    // Just past the picture's edge a strip is out of sight: it waits there.
    const auto from = place(leaving, 0);
    const auto at = place(arriving, -reach);
    UiTweens::MoveLocal(leaving, { from.x, reach, from.z }, crossing).SetEase(engine::Ease::Linear);
    UiTweens::MoveLocal(arriving, { at.x, 0, at.z }, crossing)
        .SetDelay(stepDuration - crossing)
        .SetEase(engine::Ease::Linear)
        .OnComplete([this, first] { StripStep(first ? 2 : 1); });
}

// How far from the middle a strip still shows inside the picture that clips it; the whole
// travel when the seat has no such picture.
float Avatar::StripReach() const
{
    auto* picture = stripContainer ? stripContainer->GetComponent<engine::RectTransform>() : nullptr;
    if (!picture)
        return StripTravel;
    // The strip just leaves the picture when their centres are half of both heights apart: a
    // picture of 100 and a strip of 60 give 80. It reads strip1 without a check, which StripStep
    // has made before calling.
    const float reach = (picture->GetRect().height + strip1->GetRect().height) / 2;
    // Capped at the full travel so that a crossing never takes longer than a step, which would
    // make the delay in StripStep negative.
    return std::clamp(reach, 0.0f, StripTravel);
}

}
