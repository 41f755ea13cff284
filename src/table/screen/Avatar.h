/*
 * Declares the seat display that the table and the turn timer drive through virtual calls, as it
 * derives from both TableSeat and TurnTimerAvatar, with further direct calls for chat, emoji,
 * gifts and waiting. Occupancy rests on one shared pointer: null means an empty seat, and the
 * inline queries about the player test it first. The other inline getters hand back stored members
 * and do not touch the scene. The subscription set is emptied on disabling, so its handlers run
 * only while the seat is enabled.
 */
#pragma once

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Task.h"
#include "table/model/GameAction.h"
#include "table/model/Player.h"
#include "table/model/TurnTimerAvatar.h"
#include "table/screen/TableSeat.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
}

namespace qb {

class AvatarBarTimer;
class AvatarChipPointAnimator;
class ChatBalloon;
class FacebookImageLoader;
class StreakIcon;
class TableGift;

// One seat of the table: who sits there, whether it is that seat's turn (bright, with a
// draining bar) or not (dimmed), and the seat's social events: chat balloon, emoji and
// the last gift received. An empty seat runs its waiting strips and offers an invite.
class Avatar final : public TableSeat, public TurnTimerAvatar {
public:
    using PlayerRef = std::shared_ptr<Player>;

    // If the pop, the hold and the shrink follow one another, an emoji takes 1 + 2 + 0.5 = 3.5 s.
    // The hold is a double, like the pauses given to engine::Delay in the table's coroutines; the
    // others are floats, like tween lengths.
    static constexpr float EmojiPopScale = 2;
    static constexpr float EmojiPopSeconds = 1;
    static constexpr double EmojiHoldSeconds = 2;
    static constexpr float EmojiShrinkSeconds = 0.5f;
    static constexpr float ReadyBadgeSeconds = 0.25f;
    static constexpr float StripTravel = 1200;

    // Scene settings.
    engine::Text* textPlayerName { nullptr };
    // The scene references are raw pointers that start as null, and the class declares no
    // destructor to free them. A reference that the scene leaves unset stays null.
    engine::Text* textPoints { nullptr };
    engine::Text* textChips { nullptr };
    AvatarChipPointAnimator* avatarChipPointAnimator { nullptr };
    ChatBalloon* chatBalloon { nullptr };
    // True unless the scene says otherwise, so a seat meant to be false has to set it.
    bool isPlayersAvatar { true };
    engine::RectTransform* _positionPoints { nullptr };
    FacebookImageLoader* _facebookImageLoader { nullptr };
    float _disablerFadeDuration { 0.5f };
    engine::GameObject* _emojiContainer { nullptr };
    AvatarBarTimer* avatarTimer { nullptr };
    engine::Button* buttonGift { nullptr };
    engine::GameObject* giftContainer { nullptr };
    engine::Button* buttonGiftContainer { nullptr };
    engine::GameObject* particlePoints { nullptr };
    engine::CanvasGroup* imageDisabler { nullptr };
    engine::CanvasGroup* nameDisabler { nullptr };
    StreakIcon* streakIcon { nullptr };
    engine::GameObject* stripContainer { nullptr };
    engine::RectTransform* strip1 { nullptr };
    engine::RectTransform* strip2 { nullptr };
    float stepDuration { 0.5f };
    engine::GameObject* nameHolder { nullptr };
    engine::Button* buttonInvite { nullptr };
    engine::RectTransform* readyBadge { nullptr };

    const PlayerRef& GetPlayer() const { return _player; }
    // Takes a shared pointer, so the seat and the caller then refer to the same Player, unlike the
    // overload below. The pointer may be null, which IsEmpty reports as an empty seat.
    void SetPlayer(PlayerRef player);
    // The table page's call: the seat keeps its own copy of the player.
    void SetPlayer(const Player& player) override { SetPlayer(std::make_shared<Player>(player)); }
    // An empty seat answers 0, so the result alone does not show that someone sits here. HasPlId
    // differs: on an empty seat PlayerId() is 0, yet HasPlId(0) is false.
    int32_t PlayerId() const override { return _player ? _player->Id : 0; }
    bool IsEmpty() const { return !_player; }
    bool IsWaiting() const { return _isWaiting; }
    void SetIsWaiting(bool waiting);
    bool HasPlId(int playerId) const { return _player && _player->Id == playerId; }
    bool IsActive() const { return _isActive; }
    int Points() const { return _points; }
    float SecondsLeftShown() const { return _secondsLeft; }
    int TargetScore() const { return _targetScore; }

    void Reset() override;
    void Active() override;
    void Inactive(bool isGameActive) override;
    void WinnerScreen();

    // The turn timer's calls, every frame for the seat to move.
    void UpdateProgress(float secondsLeft, bool extraTime) override;
    void ResetTimer(bool extraTime) override;

    void UpdateScore(int32_t points) override;
    void AddPoints(int32_t delta) override;
    // Stores the number without redrawing anything; TargetScore reads it back.
    void UpdateTargetScore(int32_t score) override { _targetScore = score; }
    // Where the end-of-hand reveal flies the points to.
    engine::Vector3 PointOffset() const override;
    engine::Vector3 GiftContainerOffset() const { return _giftContainerOffset; }
    void GiftAdded(TableGift* gift);
    void ShowChat(const std::string& text);
    void ShowEmoji(int emojiId);
    void GetProfile() const;
    // One way only: waiting is ended through SetIsWaiting(false).
    void SetWaiting() { SetIsWaiting(true); }
    // Both seats vanish while a knock or gin card flies.
    void OnFinishingThrowStarted();

    bool EmojiInProgress() const { return _emojiInProgress; }
    int SequenceIndex() const { return _sequenceIndex; }

protected:
    void WhenAwake() override;
    void WhenStarted() override;
    void WhenAddedToScene() override;
    void WhenEnabled() override;
    // Whatever is kept in the set has to be subscribed again on the next enabling.
    void WhenDisabled() override { _subscriptions.Reset(); }

private:
    void ShowSeated(const Player& player);
    void ShowEmpty();
    void ShowChips(bool visible);
    void FadeDisablers(float alpha, bool animated);
    void OnPlayerActed(GameAction action, bool isEnemy);
    void OnClickGift();
    void OnClickInvite();
    // These tasks are coroutines on the seat, and a coroutine member function holds just the raw
    // this pointer. It does not keep the seat alive while it is suspended.
    engine::Task<> ToggleReadyBadge(bool visible);
    engine::Task<> BouncePoints();
    engine::Task<> PopEmoji(int emojiId);
    void StartWaitingSequence();
    void StopWaitingSequence();
    void StripStep(int sequenceId);
    float StripReach() const;

    // Null stands for an empty seat. Shared, because GetPlayer hands the same object out and a
    // caller may hold it after the seat has changed.
    PlayerRef _player;
    int _points { 0 };
    float _secondsLeft { 0 };
    bool _isActive { false };
    bool _isWaiting { false };
    bool _emojiInProgress { false };
    engine::Vector3 _giftContainerOffset;
    int _targetScore { 0 };
    int _currentSequenceId { 1 };
    int _sequenceIndex { 0 };
    engine::SubscriptionSet _subscriptions;
};

}
