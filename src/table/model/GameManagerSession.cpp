// The table model around the hands: the tutorial table, leaving and the post-game step.
#include "table/model/GameManager.h"

#include "engine/Debug.h"
#include "engine/DelayedCall.h"
#include "table/model/TutorialManager.h"

#include <fmt/format.h>

namespace qb {

namespace {

constexpr int64_t TutorialStake = 1000;
constexpr int32_t TutorialTargetScore = 10;
constexpr int32_t TutorialOpenCard = 42;
constexpr int32_t TutorialStockCount = 31;
constexpr int32_t TutorialPointGapModifierId = 1;
constexpr float TutorialTurnSeconds = 120;
constexpr int32_t NotEnoughChipsReason = 2;

}

CardIdList GameManager::PrepareTutorialHand()
{
    return { 0, 1, 2, 5, 18, 33, 35, 36, 25, 51 };
}

void GameManager::StartTutorial()
{
    TrackTutorialBegin();
    _session.GameCost = TutorialStake;
    _session.TargetScore = TutorialTargetScore;
    UpdatePlayers({ Player::CreateMe(TutorialManager::PlayerPosition), Player::CreateTutorialOpponent(TutorialManager::EnemyPosition) }, true);
    const CardIdList hand = PrepareTutorialHand();
    _table.Discard.clear();
    _table.Discard.push_back(TutorialOpenCard);
    _table.PassablePositions = { 0, 1 };
    _session.CurrentRound = 1;
    _table.IsDiscardEnabled = true;
    _table.OpenCard = CardData(TutorialOpenCard);
    SetCardsInDeck(TutorialStockCount);
    _table.CurrentPos = TutorialManager::PlayerPosition;
    _table.TurnTaken = false;
    if (!UsePointGapModifier(TutorialPointGapModifierId))
        engine::Debug::LogError(fmt::format("PointGapModifierID {} not found in map.", TutorialPointGapModifierId));
    TurnController::DefaultTurnSeconds = TutorialTurnSeconds;
    _table.SetHand(hand);
    _session.IsGameRunning = true;
    _session.CurrentPointGapMultiplier = 1;
    ResetPlayerScores();
    RecordRecentlyPlayedPlayer();
    ChangeState(GameState::Starting);
    CheckTable("the tutorial's deal");
    ShowTutorialScreen();
}

void GameManager::LeaveTutorial()
{
    TrackTutorialComplete();
    TutorialManager::Instance()->ExitTutorial();
    ReturnToLobby();
}

void GameManager::OnTutorialStepStarted()
{
    StopTurnController();
}

void GameManager::ReturnToLobby()
{
    _session.LeftTableEndedGame = false;
    _session.LeftTableNotEnoughChips = false;
    RemoveMeFromPlayers();
    Reset();
    ShowLobby();
}

void GameManager::LeaveTable()
{
    RemoveMeFromPlayers();
    ReturnToLobby();
}

void GameManager::LeaveTable(const TableLeave& leave)
{
    if (leave.Ended) {
        _session.LeftTableEndedGame = true;
        return;
    }
    if (leave.Reason == NotEnoughChipsReason) {
        _session.LeftTableNotEnoughChips = true;
        return;
    }
    RemoveMeFromPlayers();
    ReturnToLobby();
}

void GameManager::PlayerLeftInGame(int32_t leaverPos, int32_t leaverId, const std::string&, const EndingRef& response)
{
    _session.IsGameRunning = false;
    _session.Winner = IsSelf(leaverId) ? Opponent() : Me();
    if (_session.Winner)
        _session.Winner->SetWins(_session.Winner->Wins() + 1);
    _session.LastEndingResponse = response;
    ChangeState(GameState::PostGameOnLeave);
    OnGameFinishedDueLeave.Raise(leaverPos, leaverId, response);
    OnPlayerLeft.Raise(leaverId);
}

bool GameManager::CanContinuePlaying() const
{
    return PlayerChips() >= _session.GameCost;
}

void GameManager::OnPostGameAnimationComplete()
{
    if (_session.LastEndingResponse && _session.LastEndingResponse->EndType == GameEndType::Leave && !_session.LastEndingResponse->MyWin()) {
        engine::Debug::Log("Dont change state 1");
        return;
    }
    if (_session.LeftTableEndedGame) {
        engine::Debug::Log("Dont change state 2");
        return;
    }
    if (_session.LeftTableNotEnoughChips) {
        engine::Debug::Log("Left table chips finished!");
        ReturnToLobby();
        const int64_t cost = _session.GameCost;
        _notEnoughChipsOffer = engine::DelayedCall(1.0f, [this, cost] { OfferNotEnoughChips(cost); });
        return;
    }
    if (!InTutorialMode())
        ChangeState(GameState::Unstated);
}

}
