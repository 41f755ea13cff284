/*
 * Runs the panel after a hand: points, gap bar, score summary, rewards, chest and buttons, in that
 * order, with a shorter path when a player left. Show and ShowEndingLeave activate the panel and
 * run a sequence through _sequences, so OnDestroy can stop it between steps. Each sequence reads
 * the session's last result, resets the panel, plays its steps and raises OnAnimationComplete
 * last. Many steps catch and log their own exceptions, so that a broken widget doesn't keep the
 * later steps and the buttons from coming. Button clicks leave as OnActionSelected events.
 */
#include "table/ending/PostGame.h"

#include "account/UserManager.h"
#include "engine/Debug.h"
#include "engine/Delay.h"
#include "engine/GameObject.h"
#include "engine/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/AnimationHelpers.h"
#include "foundation/Helpers.h"
#include "table/ending/DeadwoodSumLabel.h"
#include "table/ending/EndingSounds.h"
#include "table/ending/PointGapDisplays.h"
#include "table/ending/PostGameRewards.h"
#include "table/model/GameManager.h"
#include "table/model/TutorialManager.h"
#include "ui/UiTweens.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace qb {

namespace {

constexpr float FadeInSeconds = 0.5f;
constexpr float HideSeconds = 0.4f;
constexpr float CountSeconds = 0.25f;
constexpr float MoveSeconds = 0.5f;
constexpr float ContainerFadeSeconds = 0.4f;
constexpr double ShortPause = 0.25;
constexpr double Pause = 0.5;
// Seconds the finished panel stands before ShowSequence sets the buttons.
constexpr double ButtonsPause = 2;
constexpr double StatusStep = 0.5;

bool InTutorial()
{
    auto* tutorial = TutorialManager::Instance();
    return tutorial && tutorial->InTutorialMode();
}

// Falls back to 0 without a user, so the comparisons below then match just an id of 0.
int32_t MyProfileId()
{
    auto* user = UserManager::Instance();
    return user ? user->ProfileId : 0;
}

// Null both without a game and when the session has no result; the sequences treat the two alike.
GameManager::EndingRef LastResult()
{
    auto* game = GameManager::Instance();
    return game ? game->Session().LastEndingResponse : nullptr;
}

// Passes null through, so callers can hand in an unset label and test the rectangle alone.
engine::RectTransform* RectOf(const engine::Component* component)
{
    return component ? engine::RectTransform::Of(component->Owner()) : nullptr;
}

}

// ---------------------------------------------------------------- life

void PostGame::WhenAwake()
{
    // The layout's own position and scale are recorded before a sequence moves the labels, since
    // PutPointLabelsBack has nothing else to restore from.
    if (auto* rect = RectOf(playerPoints.Get())) {
        _playerPointsPosition = rect->AnchoredPosition();
        _playerPointsScale = rect->LocalScale();
    }
    if (auto* rect = RectOf(opponentPoints.Get())) {
        _opponentPointsPosition = rect->AnchoredPosition();
        _opponentPointsScale = rect->LocalScale();
    }
}

// The callbacks capture this, so _subscriptions has to be released before the panel is gone.
void PostGame::WhenEnabled()
{
    if (buttonRematch)
        _subscriptions += buttonRematch->OnClick.Subscribe([this] { OnClickRematch(); });
    if (buttonNewGame)
        _subscriptions += buttonNewGame->OnClick.Subscribe([this] { OnClickNewMatch(); });
    if (buttonLeave)
        _subscriptions += buttonLeave->OnClick.Subscribe([this] { OnClickLeave(); });
    _subscriptions += GameManager::OnPlayerReady.Subscribe([this](int32_t id) { WhenPlayerReady(id); });
    _subscriptions += GameManager::OnPlayerLeft.Subscribe([this](int32_t id) { OnPlayerLeft(id); });
    _subscriptions += GameManager::OnPlayersUpdated.Subscribe([this](bool updated) { OnPlayersUpdated(updated); });
}

void PostGame::OnDestroy()
{
    // Sequences are stopped first, so none can resume and start something new while the timers are
    // being killed.
    _sequences.StopAll();
    _leaveLock.Kill();
    _hiding.Kill();
}

// Brings the panel back to its state before a show, whatever point the last sequence reached. An
// exception is logged and skips the remaining steps of the reset, but the caller goes on.
void PostGame::Reset()
{
    try {
        if (modalCanvasGroup) {
            // A fade still running would raise or lower the alpha again after it is set to 0.
            engine::Tweens::KillTarget(modalCanvasGroup.Get());
            modalCanvasGroup->SetAlpha(0);
        }
        if (buttonRematch)
            buttonRematch->SetInteractable(true);
        Helpers::SetActive(buttonContainer.Get(), false);
        Helpers::SetActive(pointGapDisplayerContainer.Get(), false);
        for (auto* avatar : { avatarPlayer.Get(), avatarOpponent.Get() })
            if (avatar)
                avatar->Reset();
        if (postGameRewardsView) {
            postGameRewardsView->Reset();
            postGameRewardsView->Owner()->SetActive(false);
        }
        Helpers::SetActive(scoreSummary.Get(), false);
        // Undoes MoveAvatarGroupTop, which leaves the group at avatarGroupTopPosition.
        if (avatarsGroup)
            avatarsGroup->SetAnchoredPosition({ 0, 0 });
        // The labels were moved to the centre and rescaled by MovePlayerPointsCenter; they have to
        // start from their own places again.
        PutPointLabelsBack();
        for (auto* label : { playerPoints.Get(), opponentPoints.Get() })
            if (label) {
                label->SetActive(false);
                label->SetShowTitle(false);
            }
        if (pointGapModalAnimation)
            pointGapModalAnimation->Reset();
        Helpers::SetActive(postGameChest.Get(), false);
        _isReady = false;
    } catch (const std::exception& error) {
        engine::Debug::LogException(error);
    }
}

void PostGame::PutPointLabelsBack()
{
    if (auto* rect = RectOf(playerPoints.Get())) {
        // Tweens on the rectangle are killed first, or a move cut short would carry on from the
        // restored place.
        engine::Tweens::KillTarget(rect);
        rect->SetAnchoredPosition(_playerPointsPosition);
        rect->SetLocalScale(_playerPointsScale);
    }
    if (auto* rect = RectOf(opponentPoints.Get())) {
        engine::Tweens::KillTarget(rect);
        rect->SetAnchoredPosition(_opponentPointsPosition);
        rect->SetLocalScale(_opponentPointsScale);
    }
}

void PostGame::Activate()
{
    // A Hide still fading would deactivate the panel when it completes, even though it has just
    // been shown again.
    _hiding.Kill();
    Owner()->SetActive(true);
}

void PostGame::FadePanelIn()
{
    if (!modalCanvasGroup)
        return;
    engine::Tweens::KillTarget(modalCanvasGroup.Get());
    UiTweens::Fade(modalCanvasGroup.Get(), 1, FadeInSeconds).SetEase(engine::Ease::OutExpo);
}

// Fades out and then deactivates; without a canvas group it deactivates at once. The tween is kept
// in _hiding so that Activate can call it off.
void PostGame::Hide()
{
    if (!modalCanvasGroup) {
        Owner()->SetActive(false);
        return;
    }
    // The completion callback holds a handle, not this, because the panel may be destroyed before
    // the fade ends.
    engine::Handle<PostGame> self(this);
    _hiding = AnimationHelpers::Disappear(modalCanvasGroup.Get(), 0, HideSeconds).OnComplete([self] {
        if (self)
            self->Owner()->SetActive(false);
    });
}

// ---------------------------------------------------------------- seats

void PostGame::FillValues(const EndingResponse& result)
{
    try {
        const qb::Player* mine = nullptr;
        const qb::Player* opponent = nullptr;
        // Sorts the players into own and opponent by profile id. Null entries are skipped, and
        // with several others the last one met is used.
        for (const auto& [id, player] : result.Players) {
            if (!player)
                continue;
            if (player->Id == MyProfileId())
                mine = player.get();
            else
                opponent = player.get();
        }
        // If the own player isn't in the result, the own seat keeps what it showed before.
        if (mine) {
            if (textPlayerWins)
                textPlayerWins->SetText(std::to_string(mine->Wins()));
            if (avatarPlayer)
                avatarPlayer->SetPlayer(*mine);
        }
        // A seat that left before the end is shown as the leaver with no wins.
        if (opponent) {
            if (textOpponentWins)
                textOpponentWins->SetText(std::to_string(opponent->Wins()));
            if (avatarOpponent)
                avatarOpponent->SetPlayer(*opponent);
        } else {
            if (textOpponentWins)
                textOpponentWins->SetText("0");
            if (avatarOpponent && avatarOpponent->textPlayerName)
                avatarOpponent->textPlayerName->SetText(LeaverName);
        }
    } catch (const std::exception& error) {
        engine::Debug::Log("Error at FillValues");
        engine::Debug::LogException(error);
    }
}

// Shows both seats with neither as winner; SetWinners decides that after the score summary.
void PostGame::ShowAvatarsBeforePoints()
{
    for (auto* avatar : { avatarPlayer.Get(), avatarOpponent.Get() })
        if (avatar) {
            avatar->Owner()->SetActive(true);
            avatar->SetWinner(false, false);
        }
}

void PostGame::SetWinners(const Result& result)
{
    try {
        // The two seats always get opposite values. With a null result or another winner id, the
        // opponent's seat is marked and the losing sound plays.
        const bool won = result && result->WinnerPlId == MyProfileId();
        PlayEndingSound(won ? SoundKey::Win : SoundKey::Lose);
        if (avatarPlayer)
            avatarPlayer->SetWinner(won, true);
        if (avatarOpponent)
            avatarOpponent->SetWinner(!won, true);
    } catch (const std::exception& error) {
        engine::Debug::LogException(error);
    }
}

// ---------------------------------------------------------------- the full sequence

engine::Task<> PostGame::Show()
{
    Activate();
    // The returned task ends with the sequence. Run also keeps the routine's handle, which StopAll
    // needs.
    return _sequences.Run(ShowSequence(), "PostGameShow");
}

// A missing hand result ends the panel cleanly: the player can still leave, and the
// table model hears the end as after any sequence.
void PostGame::EndWithoutResult()
{
    engine::Debug::LogError("The post-game panel has no hand result to show");
    // Leave is the single button offered, and it is made clickable.
    ShowButtons(false, false, true);
    OnAnimationComplete.Raise();
}

engine::Task<> PostGame::ShowSequence()
{
    // Held in a local, so all steps work on the same result even if the session gets a new one
    // during the waits.
    const Result result = LastResult();
    Reset();
    if (!result) {
        EndWithoutResult();
        co_return;
    }
    // The seats are filled before the panel fades in, so old names and wins are not seen.
    FillValues(*result);
    FadePanelIn();
    ShowAvatarsBeforePoints();
    const auto token = result->AnimationCancellationToken();
    // Already cancelled: the counting and the bar are skipped and their end state is set directly.
    if (token.IsCancellationRequested()) {
        engine::Debug::LogWarning("Animation was cancelled before PostGameShow");
        JumpToScoreSummary(result->MyPoints, result->OpponentsPoints);
    } else {
        // Returns normally after a cancellation too, so both branches carry on with the summary.
        co_await CountPointsToGap(*result, token);
    }
    ShowScoreSummary(*result);
    SetWinners(result);
    // The chest card and the buttons wait until the rewards have finished.
    co_await ShowRewardsGroup(*result);
    ShowChestCard(*result);
    co_await engine::Delay(ButtonsPause);
    // In the tutorial this offers the rematch button alone, which OnClickRematch turns into the
    // tutorial's end. Otherwise all three buttons are switched off here, and OnPlayerLeft can
    // bring up new match and leave.
    ShowButtons(InTutorial(), false, false);
    OnAnimationComplete.Raise();
}

// Steps from the point counts to the fading bar; a cancellation jumps to their end.
engine::Task<> PostGame::CountPointsToGap(const EndingResponse& result, engine::CancellationToken token)
{
    bool cancelled = false;
    try {
        co_await ShowPlayerPoints(result.MyPoints, result.OpponentsPoints, token);
        co_await engine::Delay(ShortPause, token);
        co_await MovePlayerPointsCenter(result.MyPoints, result.OpponentsPoints, token);
        co_await engine::Delay(ShortPause, token);
        auto* game = GameManager::Instance();
        // The player's label now stands for both: with 80 and 55 points it shows 80 after the
        // move, then counts to the game's current gap. Without a game it counts to 0.
        if (playerPoints)
            co_await playerPoints->SetCountAsync(game ? game->CurrentPointGap() : 0, 0.5f, token).WithCancellation(token);
        co_await engine::Delay(ShortPause, token);
        co_await MoveAvatarGroupTop().WithCancellation(token);
        co_await engine::Delay(Pause, token);
        // The bar takes no token, so a cancellation while it plays is noticed at the next delay.
        co_await ShowPointGapDisplayer(result);
        co_await engine::Delay(Pause, token);
        co_await DisappearPointGapDisplayer();
    } catch (const engine::OperationCanceled&) {
        cancelled = true;
    }
    // Acts after the handler has been left. The jump puts counts and avatars where the finished
    // steps would have needed them for the summary.
    if (cancelled) {
        engine::Debug::LogWarning("OperationCanceledException at Show 1");
        JumpToScoreSummary(result.MyPoints, result.OpponentsPoints);
    }
}

engine::Task<> PostGame::ShowPlayerPoints(int myPoints, int opponentsPoints, engine::CancellationToken token)
{
    // The scale is restored even when one label is missing; the counting below needs both.
    if (auto* rect = RectOf(playerPoints.Get()))
        rect->SetLocalScale(_playerPointsScale);
    if (auto* rect = RectOf(opponentPoints.Get()))
        rect->SetLocalScale(_opponentPointsScale);
    if (!playerPoints || !opponentPoints)
        co_return;
    playerPoints->SetActive(true);
    opponentPoints->SetActive(true);
    // One after the other: the opponent's count starts when the player's has finished.
    co_await playerPoints->SetCountAsync(myPoints, CountSeconds, token).WithCancellation(token);
    co_await opponentPoints->SetCountAsync(opponentsPoints, CountSeconds, token).WithCancellation(token);
}

// Moves both labels onto one spot, then lets the player's label take over with the higher of the
// two counts and hides the opponent's.
engine::Task<> PostGame::MovePlayerPointsCenter(int myPoints, int opponentsPoints, engine::CancellationToken token)
{
    try {
        PlayEndingSound(SoundKey::PostGameMovePointsCenter);
        auto sequence = engine::Sequence::Create();
        bool first = true;
        for (auto* rect : { RectOf(playerPoints.Get()), RectOf(opponentPoints.Get()) }) {
            if (!rect)
                continue;
            auto move = UiTweens::MoveAnchored(rect, pointsTopCenterPosition, MoveSeconds).SetEase(engine::Ease::OutExpo);
            // The first move is appended and everything else joined, so both labels move and scale
            // together and the whole takes MoveSeconds, 0.5, not a multiple of it.
            first ? sequence.Append(move) : sequence.Join(move);
            first = false;
            sequence.Join(UiTweens::Scale(rect, 1, MoveSeconds).SetEase(engine::Ease::OutBack));
        }
        sequence.SetLink(Owner());
        co_await sequence.WithCancellation(token);
        // Swapped after the move, when the labels lie on top of each other, so the change to one
        // label is hardly seen.
        if (playerPoints) {
            playerPoints->SetShowTitle(true);
            playerPoints->SetCount(std::max(myPoints, opponentsPoints));
        }
        if (opponentPoints)
            opponentPoints->SetActive(false);
    } catch (const std::exception& error) {
        engine::Debug::LogException(error);
    }
}

engine::Tween PostGame::MoveAvatarGroupTop()
{
    PlayEndingSound(SoundKey::PostGameMovePointsFromCenterToTop);
    // An empty tween stands for no movement. The sound has been played by then, group or not.
    if (!avatarsGroup)
        return {};
    return UiTweens::MoveAnchored(avatarsGroup.Get(), avatarGroupTopPosition, MoveSeconds).SetEase(engine::Ease::OutExpo);
}

engine::Task<> PostGame::ShowPointGapDisplayer(const EndingResponse& result)
{
    try {
        auto* game = GameManager::Instance();
        if (!game || !pointGapDisplayer)
            co_return;
        // Emptied before the container fades in, so the last hand's gap doesn't show.
        pointGapDisplayer->ResetPointGap();
        // Not awaited: the container fades in while the bar is already filling.
        if (pointGapDisplayerContainer)
            AnimationHelpers::Appear(pointGapDisplayerContainer.Get(), 1, ContainerFadeSeconds);
        PlayEndingSound(SoundKey::PostGameMovePointsMultiplierFill);
        // A copy of the session's modifier, because the bar takes it by reference and the session
        // may change while the bar plays.
        const PointGapModifier modifier = game->Session().CurrentPointGapModifier.value_or(PointGapModifier {});
        co_await pointGapDisplayer->AnimatePointGapModifier(modifier, result.ScoreGap, result.PotMultiplier);
        // A multiplier of 1 changes nothing, so the badge is left out.
        if (game->Session().CurrentPointGapMultiplier > 1 && pointGapModalAnimation)
            co_await pointGapModalAnimation->Animate(game->Session().CurrentPointGapMultiplier);
    } catch (const std::exception& error) {
        engine::Debug::LogException(error);
    }
}

engine::Tween PostGame::DisappearPointGapDisplayer()
{
    if (!pointGapDisplayerContainer)
        return {};
    return AnimationHelpers::Disappear(pointGapDisplayerContainer.Get(), 0, ContainerFadeSeconds);
}

// Sets the end state of the skipped steps without playing them: bar fading out, real point counts
// on the labels, avatars at the top.
void PostGame::JumpToScoreSummary(int myPoints, int opponentsPoints)
{
    try {
        DisappearPointGapDisplayer();
        if (playerPoints)
            playerPoints->SetCount(myPoints);
        if (opponentPoints)
            opponentPoints->SetCount(opponentsPoints);
        if (avatarsGroup) {
            // The group may be halfway through its move when the cancellation comes; the tween is
            // killed so that the final position holds.
            engine::Tweens::KillTarget(avatarsGroup.Get());
            avatarsGroup->SetAnchoredPosition(avatarGroupTopPosition);
        }
    } catch (const std::exception& error) {
        engine::Debug::LogException(error);
    }
}

void PostGame::ShowScoreSummary(const EndingResponse& result)
{
    try {
        if (playerPoints)
            playerPoints->SetActive(false);
        if (!scoreSummary)
            return;
        // A multiplier below 1 is shown as x1. Points 80 and 55 with a gap of 25 and a
        // PotMultiplier of 0 read "Final score 80 : 55", "Point gap 25" and "Pot x1".
        if (textScoreSummary)
            textScoreSummary->SetText(fmt::format("Final score {} : {}     Point gap {}     Pot x{}", result.MyPoints,
                result.OpponentsPoints, result.ScoreGap, std::max(result.PotMultiplier, 1)));
        auto* rect = engine::RectTransform::Of(scoreSummary->Owner());
        // Put at its starting place each time, then slid to y 0 at the same x. Neither the fade
        // nor the slide is awaited, so the caller goes on while they run.
        rect->SetAnchoredPosition(scoreSummaryAppearPosition);
        AnimationHelpers::Appear(scoreSummary.Get(), 1, ContainerFadeSeconds);
        UiTweens::MoveAnchored(rect, { scoreSummaryAppearPosition.x, 0 }, MoveSeconds).SetEase(engine::Ease::OutExpo);
    } catch (const std::exception& error) {
        engine::Debug::LogException(error);
    }
}

engine::Task<> PostGame::ShowRewardsGroup(const EndingResponse& result)
{
    if (!postGameRewardsView)
        co_return;
    auto* game = GameManager::Instance();
    const bool won = result.WinnerPlId == MyProfileId();
    // The try covers the wait as well, so a failure in the rewards view is logged and the sequence
    // still gets to its buttons.
    try {
        co_await postGameRewardsView->Show(game ? game->Session().CurrentPointGapMultiplier : 1, won ? 3 : 1, result.TotalPot,
            result.MyWin(), result.StreakXp);
    } catch (const std::exception& error) {
        engine::Debug::LogException(error);
    }
}

void PostGame::ShowChestCard(const EndingResponse& result)
{
    try {
        if (!postGameChest) {
            engine::Debug::Log("postGameChest is null!");
            return;
        }
        // All three must hold: not the tutorial, the player won, and the result carries a chest
        // drop. Otherwise the card is hidden, which also clears one left from before.
        const bool shown = !InTutorial() && result.WinnerPlId == MyProfileId() && result.ChestDropResult.has_value();
        postGameChest->Owner()->SetActive(shown);
        if (shown)
            postGameChest->ShowChest(result.ChestDropResult);
    } catch (const std::exception& error) {
        engine::Debug::LogException(error);
    }
}

// Sets all three buttons, so none keeps its state from an earlier call, and shows the container
// last.
void PostGame::ShowButtons(bool rematch, bool newMatch, bool leave)
{
    Helpers::SetActive(buttonRematch.Get(), rematch);
    Helpers::SetActive(buttonNewGame.Get(), newMatch);
    Helpers::SetActive(buttonLeave.Get(), leave);
    // TemporaryDisableLeaveButton may have left it locked, and a leave button on offer has to
    // work.
    if (leave && buttonLeave)
        buttonLeave->SetInteractable(true);
    Helpers::SetActive(buttonContainer.Get(), true);
}

// ---------------------------------------------------------------- a match ended by a leave

engine::Task<> PostGame::ShowEndingLeave()
{
    // Activated before the sequence is started, which also calls off a Hide in progress.
    Activate();
    engine::Debug::Log("Post game set to active!!!");
    return _sequences.Run(ShowLeaveSequence(), "PostGameShowEndingLeave");
}

engine::Task<> PostGame::ShowLeaveSequence()
{
    const Result result = LastResult();
    Reset();
    if (!result) {
        EndWithoutResult();
        co_return;
    }
    FillValues(*result);
    FadePanelIn();
    ShowAvatarsBeforePoints();
    // The point counts and the gap bar are left out, so the avatars go straight to the place the
    // summary expects.
    co_await MoveAvatarGroupTop();
    ShowScoreSummary(*result);
    SetWinners(result);
    co_await ShowRewardsGroup(*result);
    // No rematch or new match is offered on this path, and the chest card is not shown either.
    ShowButtons(false, false, true);
    OnAnimationComplete.Raise();
}

// ---------------------------------------------------------------- next game starting

engine::Task<> PostGame::GameStarted()
{
    return _sequences.Run(GameStartedSequence(), "PostGameStarted");
}

// Two rounds of three texts at half a second each: the line shows for about 3 seconds and is then
// hidden.
engine::Task<> PostGame::GameStartedSequence()
{
    static constexpr std::array<const char*, 3> Dots { ".", "..", "..." };
    Helpers::SetActive(textStatus.Get(), true);
    for (int round = 0; round < 2; ++round)
        for (const char* dots : Dots) {
            if (textStatus)
                textStatus->SetText(std::string("STARTING THE GAME") + dots);
            co_await engine::Delay(StatusStep);
        }
    Helpers::SetActive(textStatus.Get(), false);
}

// ---------------------------------------------------------------- buttons and table events

void PostGame::SetInterrupted()
{
    if (textStatus) {
        // Emptied as well as hidden, so old text doesn't return when the line is next activated.
        textStatus->SetText("");
        textStatus->Owner()->SetActive(false);
    }
}

// Locks the leave button for LeaveButtonLockSeconds.
void PostGame::TemporaryDisableLeaveButton()
{
    if (!buttonLeave)
        return;
    buttonLeave->SetInteractable(false);
    // An earlier timer would end the new lock too soon.
    _leaveLock.Kill();
    // The timer gets its own handle to the button, so it doesn't need the panel and does nothing
    // if the button is gone.
    engine::Handle<engine::Button> leave = buttonLeave;
    _leaveLock = engine::Tweens::DelayedCall(LeaveButtonLockSeconds, [leave] {
        if (leave)
            leave->SetInteractable(true);
    });
}

void PostGame::OnClickRematch()
{
    TemporaryDisableLeaveButton();
    SetInterrupted();
    if (InTutorial()) {
        // InTutorial has just found the instance, so it isn't null here.
        TutorialManager::Instance()->ActEndGame();
        return;
    }
    OnActionSelected.Raise(PostGameAction::Rematch);
}

void PostGame::OnClickNewMatch()
{
    SetInterrupted();
    OnActionSelected.Raise(PostGameAction::NewMatch);
}

void PostGame::OnClickLeave()
{
    SetInterrupted();
    auto* game = GameManager::Instance();
    // Either flag of the session turns the click into ReturnToLobby. With neither set, or without
    // a game, it is a plain Leave.
    const bool ended = game && (game->Session().LeftTableEndedGame || game->Session().LeftTableNotEnoughChips);
    OnActionSelected.Raise(ended ? PostGameAction::ReturnToLobby : PostGameAction::Leave);
}

// The own seat's readiness also hides the rematch button and sets _isReady; the opponent's changes
// just the seat. An id at neither seat is logged.
void PostGame::WhenPlayerReady(int32_t playerId)
{
    if (avatarPlayer && avatarPlayer->HasPlId(playerId)) {
        avatarPlayer->SetReady(true);
        Helpers::SetActive(buttonRematch.Get(), false);
        _isReady = true;
    } else if (avatarOpponent && avatarOpponent->HasPlId(playerId)) {
        avatarOpponent->SetReady(true);
    } else {
        engine::Debug::LogError("This shouldn't happen!");
    }
}

void PostGame::OnPlayerLeft(int32_t playerId)
{
    // The player's own leave needs no message and no new choice of buttons.
    if (playerId == MyProfileId())
        return;
    if (avatarOpponent)
        avatarOpponent->ShowChat("Sorry, I need to go!", true);
    SetInterrupted();
    // A rematch needs the opponent who has just gone, so new match and leave take its place.
    Helpers::SetActive(buttonRematch.Get(), false);
    Helpers::SetActive(buttonNewGame.Get(), true);
    Helpers::SetActive(buttonLeave.Get(), true);
    // Ends a lock from TemporaryDisableLeaveButton early, so the player isn't held at the table.
    if (buttonLeave)
        buttonLeave->SetInteractable(true);
}

// Logs the number of players and changes nothing on the panel; without a game it logs 0.
void PostGame::OnPlayersUpdated(bool)
{
    auto* game = GameManager::Instance();
    engine::Debug::Log("OnPlayersUpdated, count = " + std::to_string(game ? game->Session().Players.size() : 0));
}

}
