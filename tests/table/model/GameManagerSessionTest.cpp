/*
 * Exercises how GameManager behaves in the tutorial and once a match is over. In the tutorial the
 * table is set up locally, TutorialManager narrows which moves are allowed, and a recording script
 * stands in for the scripted moves. The tests drive this by setting the current step or raising
 * the tutorial events, then look at the game state, the script's calls and the messages sent. The
 * post-game tests stage a leave or a restored game and check which state remains when the closing
 * animation completes.
 */
#include "foundation/StorageManager.h"
#include "table/model/TableAnswers.h"
#include "table/model/TableFixture.h"
#include "table/model/TutorialScript.h"

namespace qb::test {
namespace {

using json = nlohmann::json;
using engine::LogLevel;

// Notes the name of each call and performs no move, so a test can compare the full sequence and
// see that a step which must not act left no entry.
class RecordingScript final : public TutorialScript {
public:
    void ExecutePassStep() override { calls.push_back("pass"); }
    void ExecuteTakeStackStep() override { calls.push_back("stack"); }
    void ExecuteThrowAfterSortStep(Card*) override { calls.push_back("throw"); }
    void ExecuteTakeDiscardStep(Card*) override { calls.push_back("discard"); }
    void ExecuteGin(const EndingRequestData&) override { calls.push_back("gin"); }
    void ExecuteEndGame() override { calls.push_back("end"); }
    void CancelMoves() override { calls.push_back("cancel"); }
    std::vector<std::string> calls;
};

class TutorialTest : public TableFixture {
public:
    void SetUp() override
    {
        TableFixture::SetUp();
        tutorial = TutorialManager::Instance();
        tutorial->SetScript(&script);
    }

    void TearDown() override
    {
        // The script is a member of this fixture while the manager is reached through a global
        // instance, so it is detached before the fixture is destroyed.
        tutorial->SetScript(nullptr);
        TableFixture::TearDown();
    }

    // Turns tutorial mode on and then sets up the table. TutorialGateTest does not use it, because
    // it needs the ordinary table rules first.
    void Begin()
    {
        tutorial->SetInTutorialMode(true);
        game->StartTutorial();
    }

    TutorialManager* tutorial { nullptr };
    RecordingScript script;
};

TEST_F(TutorialTest, TheTableIsSetUpLocally)
{
    Begin();
    EXPECT_EQ(states, (std::vector<GameState> { GameState::Starting }));
    EXPECT_TRUE(game->IsEveryoneReady());
    EXPECT_TRUE(game->MyTurn());
    // 31 is what 52 cards leave after two hands of ten and the open card.
    EXPECT_EQ(game->CardsInDeck(), 31);
    EXPECT_EQ(json(game->ServerHand()), json::array({ 0, 1, 2, 5, 18, 33, 35, 36, 25, 51 }));
    EXPECT_EQ(game->Discard(), (std::vector<int32_t> { 42 }));
    EXPECT_EQ(game->OpenCard()->Id(), 42);
    EXPECT_EQ(game->PassablePositions(), (std::vector<int32_t> { 0, 1 }));
    EXPECT_EQ(game->Session().GameCost, 1000);
    EXPECT_EQ(game->Session().TargetScore, 10);
    EXPECT_EQ(game->Session().CurrentRound, 1);
    EXPECT_FLOAT_EQ(TurnController::DefaultTurnSeconds, 120);
    ASSERT_TRUE(game->Opponent());
    EXPECT_EQ(game->Opponent()->Id, -1);
    EXPECT_TRUE(game->Opponent()->IsB);
    EXPECT_EQ(game->Opponent()->AvatarId, 27);
    EXPECT_EQ(game->Session().CurrentPointGapModifier->Id, 1);
    // Both counts must be zero for the sum to be zero: the deal neither asks for a sync nor sends
    // a take.
    EXPECT_EQ(SentCount("g_12") + SentCount("g_4"), 0u);
}

// What a player may take at one tutorial step when the table itself would allow both piles.
struct GateCase {
    int32_t step;
    bool deck;
    bool discard;
};

class TutorialGateTest : public TutorialTest, public testing::WithParamInterface<GateCase> {};

TEST_P(TutorialGateTest, NarrowsTheTablesOwnTests)
{
    game->WhenGameStarted({ .Round = 2, .OpenCard = 40, .CurrentPos = 0, .Hand = Ids(HandOfTen()),
        .PointGapModifierId = ModifierId, .TurnSeconds = 20, .StackSize = 31 });
    // Both seats pass, then the turn goes to seat 0 and the discard pile is enabled. This opens
    // both piles under the normal rules, which the two ASSERT lines confirm, so a refusal further
    // down can come only from the tutorial.
    game->PlayerPassed({ .Passer = 1, .Passable = {}, .Hand = Ids(HandOfTen()) });
    game->PlayerPassed({ .Passer = 0, .Passable = {}, .Hand = Ids(HandOfTen()) });
    game->SetCurrentPos(0);
    game->SetDiscardEnabled(true);
    tutorial->SetCurrentTutorialStep(GetParam().step);
    ASSERT_TRUE(game->CanTakeFromDeck()) << "outside the tutorial the table decides";
    ASSERT_TRUE(game->CanTakeFromDiscard());
    tutorial->SetInTutorialMode(true);
    EXPECT_EQ(tutorial->CanTakeFromDeck(), GetParam().deck);
    EXPECT_EQ(tutorial->CanTakeFromDiscard(), GetParam().discard);
    // The game must give the same answer as the tutorial manager, which shows that its own test
    // consults the gate.
    EXPECT_EQ(game->CanTakeFromDeck(), GetParam().deck);
    EXPECT_EQ(game->CanTakeFromDiscard(), GetParam().discard);
}

// Only two steps narrow anything: step 1 closes the discard pile and step 5 closes the deck.
INSTANTIATE_TEST_SUITE_P(Steps, TutorialGateTest, testing::Values(
    GateCase { 0, true, true }, GateCase { 1, true, false }, GateCase { 2, true, true }, GateCase { 3, true, true },
    GateCase { 4, true, true }, GateCase { 5, false, true }, GateCase { 6, true, true }, GateCase { 7, true, true }, GateCase { 8, true, true }));

TEST_F(TutorialTest, PassNeedsTheTutorialsLeave)
{
    Begin();
    // Seat 0 is on turn and listed as passable after the deal, yet passing stays closed until the
    // tutorial allows it.
    EXPECT_FALSE(game->CanPass());
    tutorial->SetCanPass(true);
    EXPECT_TRUE(game->CanPass());
}

TEST_F(TutorialTest, EntryPointsActOnlyAtTheirStep)
{
    Begin();
    tutorial->SetCurrentTutorialStep(TutorialStep::TakeStack);
    // The step is TakeStack, so this call must not reach the script; only the take from the stack
    // does.
    tutorial->ActPass();
    tutorial->ActTakeFromStack();
    // At the wrong step the script hears nothing, but the game still moves to Taking. The same
    // call at TakeDiscard below is recorded.
    game->OnTakenFromDiscard(nullptr, 42);
    EXPECT_EQ(game->State(), GameState::Taking) << "the table-side part stays done";
    EXPECT_EQ(SentCount("g_4"), 0u) << "in the tutorial no take goes to the server";
    tutorial->SetCurrentTutorialStep(TutorialStep::TakeDiscard);
    game->OnTakenFromDiscard(nullptr, 42);
    // Ignored, as the step is still TakeDiscard. The call after the change to GameEnded gives the
    // single "end" entry.
    tutorial->ActEndGame();
    tutorial->SetCurrentTutorialStep(TutorialStep::GameEnded);
    tutorial->ActEndGame();
    EXPECT_EQ(script.calls, (std::vector<std::string> { "stack", "discard", "end" }));
}

TEST_F(TutorialTest, RefusedMoveAsksForNoSyncInTheTutorial)
{
    Begin();
    // A non-zero result stands for a refused move; no g_12 may follow it here.
    Receive(json { { "_c", "g_6" }, { "result", 1 } });
    EXPECT_EQ(SentCount("g_12"), 0u);
}

TEST_F(TutorialTest, StepsStopTheTimer)
{
    Begin();
    game->ChangeState(GameState::MyTurn);
    // Makes sure the timer runs first, otherwise the check after the event would prove nothing.
    ASSERT_TRUE(timer->IsRunning());
    TutorialManager::OnTutorialStepStarted.Raise(TutorialStep::Pass);
    EXPECT_FALSE(timer->IsRunning());
}

TEST_F(TutorialTest, FinishingTheTutorialStoresItAndReturnsToTheLobby)
{
    Begin();
    // Shows that the completed flag is set by the event and not left over from earlier.
    EXPECT_FALSE(tutorial->IsTutorialCompletedBefore());
    TutorialManager::OnTutorialFinished.Raise();
    EXPECT_FALSE(tutorial->InTutorialMode());
    EXPECT_TRUE(tutorial->IsTutorialCompletedBefore());
    EXPECT_EQ(game->State(), GameState::Unstated);
    EXPECT_FALSE(game->InPlayers());
}

TEST_F(TutorialTest, LeavingTheTutorialDropsTheScriptsWaitingMoves)
{
    Begin();
    game->LeaveTutorial();
    EXPECT_EQ(script.calls, (std::vector<std::string> { "cancel" }));
}

// The steps go 0, 1 (at the deal), then one by one to 9, where the tutorial finishes once.
TEST_F(TutorialTest, ProgressRunsTheStepsInOrderAndFinishesAfterTheLast)
{
    std::vector<int32_t> started;
    int finished = 0;
    // Declared after the variables its handlers capture by reference, so it is destroyed first and
    // no handler outlives them.
    engine::SubscriptionSet listening;
    listening += TutorialManager::OnTutorialStepStarted.Subscribe([&](int32_t step) { started.push_back(step); });
    listening += TutorialManager::OnTutorialFinished.Subscribe([&] { ++finished; });
    tutorial->StartTutorialFlow();
    EXPECT_TRUE(started.empty()) << "a deal outside tutorial mode starts nothing";
    Begin();
    // The intro starts step 0 and the flow starts step 1, now that tutorial mode is on.
    tutorial->StartIntro();
    tutorial->StartTutorialFlow();
    // Eight increments lead from step 1 to 9. The first seven start steps 2 to 8; the last starts
    // none and raises the finish event instead.
    for (int step = TutorialStep::Pass; step <= TutorialStep::GameEnded; ++step)
        tutorial->IncrementProgress();
    EXPECT_EQ(started, (std::vector<int32_t> { 0, 1, 2, 3, 4, 5, 6, 7, 8 }));
    EXPECT_EQ(tutorial->CurrentTutorialStep(), 9);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(tutorial->JoinFirstSaloonAfterTutorial);
    EXPECT_FALSE(tutorial->InTutorialMode());
}

TEST_F(TutorialTest, PostGameStepKeepsTheStateInTheTutorial)
{
    Begin();
    game->SetState(GameState::PostGame);
    game->OnPostGameAnimationComplete();
    // Outside the tutorial the same call can return the game to Unstated, as the tests below show.
    EXPECT_EQ(game->State(), GameState::PostGame);
}

class PostGameTest : public TableFixture {
public:
    // A completed match that ended by a leave. The winner is given by profile id, from which the
    // game finds the player object.
    std::shared_ptr<EndingResponse> LeaveResult(int32_t winner)
    {
        auto response = std::make_shared<EndingResponse>();
        response->EndType = GameEndType::Leave;
        response->IsCompleted = true;
        response->WinnerPlId = winner;
        return response;
    }
};

TEST_F(PostGameTest, LeaveThatEndedTheMatchKeepsTheState)
{
    StartHand(2, 0);
    // Ended marks a leave that closed the match, so the end of the animation must not reset the
    // state.
    game->LeaveTable({ .Reason = 1, .Stake = 500, .Ended = true });
    game->SetState(GameState::PostGame);
    game->OnPostGameAnimationComplete();
    EXPECT_TRUE(Console().ContainsText("Dont change state 2"));
    EXPECT_EQ(game->State(), GameState::PostGame);
}

TEST_F(PostGameTest, LeaveForLackOfChipsReturnsToTheLobbyThenOffersChips)
{
    StartHand(2, 0);
    game->StageSession([](TableSession& session) { session.GameCost = 700; });
    // The reason is a lack of chips. The flag is set at once, but the player stays at the table
    // until the animation completes; only then are the state, the flag and the seat cleared.
    game->LeaveTable({ .Reason = 2, .Stake = 700, .MinEntry = 1000 });
    EXPECT_TRUE(game->Session().LeftTableNotEnoughChips);
    EXPECT_TRUE(game->InPlayers());
    game->SetState(GameState::PostGame);
    game->OnPostGameAnimationComplete();
    EXPECT_TRUE(Console().ContainsText("Left table chips finished!"));
    EXPECT_EQ(game->State(), GameState::Unstated);
    EXPECT_FALSE(game->Session().LeftTableNotEnoughChips);
    EXPECT_FALSE(game->InPlayers());
}

TEST_F(PostGameTest, OpponentLeftAndIWon)
{
    StartHand(2, 0);
    int leftId = 0;
    _subscriptions += GameManager::OnPlayerLeft.Subscribe([&](int32_t id) { leftId = id; });
    // Gives the win counter a known start: the leave raises it from 2 to 3 and keeps 2 in
    // PrevWins.
    game->Me()->SetWins(2);
    game->PlayerLeftInGame(1, BotId, "Bot", LeaveResult(MeId));
    EXPECT_EQ(game->State(), GameState::PostGameOnLeave);
    EXPECT_EQ(leftId, BotId);
    ASSERT_EQ(game->Session().Winner, game->Me());
    EXPECT_EQ(game->Me()->Wins(), 3);
    EXPECT_EQ(game->Me()->PrevWins, 2);
    game->OnPostGameAnimationComplete();
    EXPECT_EQ(game->State(), GameState::Unstated);
}

TEST_F(PostGameTest, ILeftAndLost)
{
    StartHand(2, 0);
    game->PlayerLeftInGame(0, MeId, "Me", LeaveResult(BotId));
    EXPECT_EQ(game->Session().Winner, game->Opponent());
    game->OnPostGameAnimationComplete();
    EXPECT_TRUE(Console().ContainsText("Dont change state 1"));
    EXPECT_EQ(game->State(), GameState::PostGameOnLeave);
}

TEST_F(PostGameTest, RestoredAtSignInAsksForASyncWhenTheTableOpens)
{
    int restored = 0;
    _subscriptions += GameManager::OnGameRestoredAtAuthorize.Subscribe([&] { ++restored; });
    // With no ending passed in, LastEndingResponse stays empty. The need for a sync is only noted
    // in the session, for use when the table opens.
    TableModelReplies().GameRestoredAtAuthorize(true, nullptr);
    EXPECT_EQ(restored, 1);
    EXPECT_TRUE(game->Session().RequiresSyncAtStart);
    EXPECT_TRUE(game->Session().IsGameRunning);
    EXPECT_FALSE(game->Session().LastEndingResponse);
    TableModelReplies().PointGaps(json::parse(R"([{"id": 8, "max": 5}])"));
    EXPECT_EQ(game->GetMaxMultiplierForPointGapModifier(8), 5);
    // An id that is not in the new list falls back to a multiplier of 1.
    EXPECT_EQ(game->GetMaxMultiplierForPointGapModifier(ModifierId), 1) << "the map is replaced";
}

TEST_F(PostGameTest, CanContinuePlayingNeedsTheStake)
{
    game->StageSession([](TableSession& session) { session.GameCost = 500; });
    // One chip short is refused and exactly the stake is enough, so the limit is inclusive.
    UserManager::Instance()->SetChips(499);
    EXPECT_FALSE(game->CanContinuePlaying());
    UserManager::Instance()->SetChips(500);
    EXPECT_TRUE(game->CanContinuePlaying());
}

}
}
