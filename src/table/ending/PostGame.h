/*
 * Gathers the end-of-match panel into one component: widget handles that BuildPostGame fills in,
 * entry points that show or hide the panel, click and player handlers, and the separate steps of
 * the show sequences. The longer steps are tasks, several of them taking a cancellation token,
 * while two short movements are handed back as tweens. The steps share the stored label positions
 * and scales, the held tweens and the owned sequences, so changing one step can alter what a later
 * one starts from.
 */
#pragma once

#include "engine/Cancellation.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Task.h"
#include "engine/Tween.h"
#include "table/ending/OwnedSequences.h"
#include "table/screen/PostGamePanel.h"

#include <cstdint>
#include <memory>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
}

namespace qb {

// Names are enough for the handles below. Code that assigns or follows these handles, as
// BuildPostGame does, needs the full headers too.
class AvatarPostGame;
class DeadwoodSumLabel;
class PointGapDisplayer;
class PointGapModalAnimation;
class PostGameChest;
class PostGameRewardsView;
struct EndingResponse;

// The panel over the table at the end of a match: both players' points count up and
// shrink to the score gap, the point-gap bar and multiplier play, the score summary slides
// in, the winner is marked, the rewards and a dropped chest follow, and then the
// next-game buttons. It sends nothing itself: it raises OnActionSelected with the choice
// and OnAnimationComplete at the end of each show sequence.
class PostGame final : public PostGamePanel {
public:
    static constexpr const char* LeaverName = "Leaver";
    static constexpr float LeaveButtonLockSeconds = 5;

    // BuildPostGame puts this group on the panel's root object, so its alpha acts on the whole
    // panel, buttons included.
    engine::Handle<engine::CanvasGroup> modalCanvasGroup;
    engine::Handle<engine::Button> buttonRematch;
    engine::Handle<engine::Button> buttonNewGame;
    engine::Handle<engine::Button> buttonLeave;
    engine::Handle<engine::GameObject> buttonContainer;
    engine::Handle<engine::Text> textStatus;
    engine::Handle<AvatarPostGame> avatarPlayer;
    engine::Handle<AvatarPostGame> avatarOpponent;
    engine::Handle<engine::Text> textPlayerWins;
    engine::Handle<engine::Text> textOpponentWins;
    // Parent of both cards and the VS label, so moving it moves them together. The point labels
    // hang from the panel root and stay where they are.
    engine::Handle<engine::RectTransform> avatarsGroup;
    // A fallback value: BuildPostGame replaces it with (0, 250).
    engine::Vector2 avatarGroupTopPosition { 0, 280 };
    engine::Handle<DeadwoodSumLabel> playerPoints;
    engine::Handle<DeadwoodSumLabel> opponentPoints;
    engine::Vector2 pointsTopCenterPosition { 0, -80 };
    engine::Handle<PointGapDisplayer> pointGapDisplayer;
    engine::Handle<engine::CanvasGroup> pointGapDisplayerContainer;
    engine::Handle<PointGapModalAnimation> pointGapModalAnimation;
    engine::Handle<engine::CanvasGroup> scoreSummary;
    engine::Handle<engine::Text> textScoreSummary;
    engine::Vector2 scoreSummaryAppearPosition { 0, 360 };
    engine::Handle<PostGameRewardsView> postGameRewardsView;
    engine::Handle<PostGameChest> postGameChest;

    engine::Task<> Show() override;
    engine::Task<> ShowEndingLeave() override;
    engine::Task<> GameStarted() override;
    void Hide() override;
    void JumpToScoreSummary(int myPoints, int opponentsPoints);
    void Reset();
    bool IsReady() const { return _isReady; }

    void OnClickRematch();
    void OnClickNewMatch();
    void OnClickLeave();
    void WhenPlayerReady(int32_t playerId);
    void OnPlayerLeft(int32_t playerId);
    void OnPlayersUpdated(bool scoresUpdated);

protected:
    void WhenAwake() override;
    void WhenStarted() override {}
    void WhenAddedToScene() override {}
    void WhenEnabled() override;
    void WhenDisabled() override { _subscriptions.Reset(); }
    void OnDestroy() override;

private:
    using Result = std::shared_ptr<EndingResponse>;

    engine::Task<> ShowSequence();
    engine::Task<> ShowLeaveSequence();
    engine::Task<> GameStartedSequence();
    // The result comes in by reference, and a coroutine does not prolong the life of what a
    // reference parameter names. The caller must hold the EndingResponse until this task has
    // finished; the same goes for ShowPointGapDisplayer and ShowRewardsGroup.
    engine::Task<> CountPointsToGap(const EndingResponse& result, engine::CancellationToken token);
    engine::Task<> ShowPlayerPoints(int myPoints, int opponentsPoints, engine::CancellationToken token);
    engine::Task<> MovePlayerPointsCenter(int myPoints, int opponentsPoints, engine::CancellationToken token);
    engine::Tween MoveAvatarGroupTop();
    engine::Task<> ShowPointGapDisplayer(const EndingResponse& result);
    engine::Tween DisappearPointGapDisplayer();
    void ShowAvatarsBeforePoints();
    void FillValues(const EndingResponse& result);
    void ShowScoreSummary(const EndingResponse& result);
    void SetWinners(const Result& result);
    engine::Task<> ShowRewardsGroup(const EndingResponse& result);
    void ShowChestCard(const EndingResponse& result);
    void ShowButtons(bool rematch, bool newMatch, bool leave);
    void EndWithoutResult();
    void Activate();
    void FadePanelIn();
    void TemporaryDisableLeaveButton();
    void SetInterrupted();
    void PutPointLabelsBack();

    bool _isReady { false };
    engine::Vector2 _playerPointsPosition;
    engine::Vector2 _opponentPointsPosition;
    // Starts at full size rather than zero, so a label given this scale before another one is
    // stored here can still be seen.
    engine::Vector3 _playerPointsScale { 1, 1, 1 };
    engine::Vector3 _opponentPointsScale { 1, 1, 1 };
    engine::Tween _leaveLock;
    engine::Tween _hiding;
    // Emptied in WhenDisabled, so what is held here does not outlast the time the panel is
    // enabled.
    engine::SubscriptionSet _subscriptions;
    OwnedSequences _sequences;
};

}
