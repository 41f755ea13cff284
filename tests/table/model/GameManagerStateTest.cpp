/*
 * Drives a GameManager through server messages, motion callbacks and table syncs, and checks the
 * state, session data, events and log lines that follow. Two parameterized suites work from rows:
 * one fires a trigger from a given state, the other syncs an active table and checks where it
 * lands. The other tests call the handlers directly, many after StartHand has dealt a hand. Event
 * checks subscribe through _subscriptions before the call that raises the event, and delayed steps
 * take effect once Run has moved time forward. The fixture's states list records state changes, so
 * it is cleared after setup where the exact sequence matters.
 */
#include "table/model/TableFixture.h"

#include <functional>

namespace qb::test {
namespace {

using json = nlohmann::json;

// One row of the transition table. The trigger also gets the fixture, because some transitions
// need time to pass through Run. The state is compared once, after the trigger returns, so a row
// doesn't show the states passed on the way.
struct Transition {
    const char* name;
    GameState from;
    std::function<void(GameManager&, TableFixture&)> trigger;
    GameState to;
};

// GoogleTest uses this operator to print the row of a failing case; without it the output would be
// a dump of the struct's bytes.
std::ostream& operator<<(std::ostream& out, const Transition& transition) { return out << transition.name; }

class GameManagerTransitionTest : public TableFixture, public testing::WithParamInterface<Transition> {
public:
    // Seats and a dealt hand of ten, in the given state.
    void Prepare(GameState state)
    {
        // Dealing comes first so that seats, hand and open card exist for the handlers. SetState
        // then replaces the state the deal ended in, and the clear drops what setup recorded. The
        // arguments are the round and the seat whose turn it is.
        StartHand(2, 0);
        game->SetState(state);
        states.clear();
    }
};

// Builds a fresh result for each call, because Finish writes into the response it gets, such as
// the seated players and the cancellation source. The winner and multiplier keep their defaults
// unless the caller sets them.
std::shared_ptr<EndingResponse> Ending(GameEndType type, bool completed)
{
    auto response = std::make_shared<EndingResponse>();
    response->EndType = type;
    response->IsCompleted = completed;
    return response;
}

const json OpponentHand = json::array({ 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 });
// Eleven cards is the size of the player's hand between a take and the discard that follows it.
const json ElevenCards = json::array({ 0, 1, 2, 16, 17, 18, 30, 31, 44, 51, 40 });

TEST_P(GameManagerTransitionTest, TriggerMovesToState)
{
    const auto& row = GetParam();
    Prepare(row.from);
    // The fixture passes itself, so a trigger can call Run on the same clock that the game's
    // delayed steps use.
    row.trigger(*game, *this);
    EXPECT_EQ(game->State(), row.to) << "from " << ToString(row.from) << " expected " << ToString(row.to) << " got " << ToString(game->State());
}

// Rows that call Run(0.26) wait out the delay after dealing, when the turn state is picked from
// the current seat: 0 gives MyTurn, 1 gives EnemyTurn. From MyThrow the same callback changes
// nothing, so a late dealing motion can't undo a synced turn. The refused rows expect their
// starting state back. The reveal rows call Finish first because OnEndingAnimationEnded depends on
// that result: IsCompleted false leads to BetweenRounds, true to PostGame.
INSTANTIATE_TEST_SUITE_P(Transitions, GameManagerTransitionTest, testing::Values(
    Transition { "ResetFromAnyState", GameState::MyThrow, [](GameManager& g, TableFixture&) { g.Reset(); }, GameState::Unstated },
    Transition { "HandStartFromBetweenRounds", GameState::BetweenRounds,
        [](GameManager& g, TableFixture&) { g.WhenGameStarted({ .Round = 3, .OpenCard = 40, .CurrentPos = 0, .Hand = Ids(TableFixture::HandOfTen()),
            .PointGapModifierId = 3, .TurnSeconds = 20, .StackSize = 31 }); }, GameState::Starting },
    Transition { "CheckGameReadyWhileStarting", GameState::Starting, [](GameManager& g, TableFixture&) { g.CheckGameReady(); }, GameState::StackingDeck },
    Transition { "CheckGameReadyOutsideStartingDoesNothing", GameState::BetweenRounds, [](GameManager& g, TableFixture&) { g.CheckGameReady(); }, GameState::BetweenRounds },
    Transition { "DeckReady", GameState::StackingDeck, [](GameManager& g, TableFixture&) { g.OnDeckReady(); }, GameState::DealingCards },
    Transition { "DealingCompleted", GameState::DealingCards, [](GameManager& g, TableFixture&) { g.OnDealingCompleted(); }, GameState::DealingFinished },
    Transition { "DealingCompletedAfterASyncKeepsTheSyncedTurn", GameState::MyThrow,
        [](GameManager& g, TableFixture& f) { g.OnDealingCompleted(); f.Run(0.26); }, GameState::MyThrow },
    Transition { "TurnAfterDealingIsMine", GameState::DealingCards,
        [](GameManager& g, TableFixture& f) { g.SetCurrentPos(0); g.OnDealingCompleted(); f.Run(0.26); }, GameState::MyTurn },
    Transition { "TurnAfterDealingIsTheOpponents", GameState::DealingCards,
        [](GameManager& g, TableFixture& f) { g.SetCurrentPos(1); g.OnDealingCompleted(); f.Run(0.26); }, GameState::EnemyTurn },
    Transition { "OpponentPassWhileStarting", GameState::Starting,
        [](GameManager& g, TableFixture&) { g.PlayerPassed({ .Passer = 1, .Passable = { 0 }, .Hand = Ids(TableFixture::HandOfTen()) }); }, GameState::MyTurn },
    Transition { "OpponentPassWhileDealing", GameState::DealingCards,
        [](GameManager& g, TableFixture&) { g.PlayerPassed({ .Passer = 1, .Passable = { 0 }, .Hand = Ids(TableFixture::HandOfTen()) }); }, GameState::MyTurn },
    Transition { "OpponentPassInTheirTurn", GameState::EnemyTurn,
        [](GameManager& g, TableFixture&) { g.PlayerPassed({ .Passer = 1, .Passable = { 0 }, .Hand = Ids(TableFixture::HandOfTen()) }); }, GameState::MyTurn },
    Transition { "MyPassInMyTurn", GameState::MyTurn,
        [](GameManager& g, TableFixture&) { g.PlayerPassed({ .Passer = 0, .Passable = { 1 }, .Hand = Ids(TableFixture::HandOfTen()) }); }, GameState::EnemyTurn },
    Transition { "PassWhileDealingFinishedIsRefused", GameState::DealingFinished,
        [](GameManager& g, TableFixture&) { g.PlayerPassed({ .Passer = 1, .Passable = { 0 }, .Hand = Ids(TableFixture::HandOfTen()) }); }, GameState::DealingFinished },
    Transition { "MyDiscardTakeStarts", GameState::MyTurn, [](GameManager& g, TableFixture&) { g.OnTakenFromDiscard(nullptr, 40); }, GameState::Taking },
    Transition { "MyTakeConfirmed", GameState::Taking,
        [](GameManager& g, TableFixture&) { g.PlayerTakeStack({ .Card = 25, .StockCount = 30, .Pos = 0, .Hand = Ids(ElevenCards) }); }, GameState::MyThrow },
    Transition { "MyTakeConfirmedWithoutTakingIsRefused", GameState::MyTurn,
        [](GameManager& g, TableFixture&) { g.PlayerTakeStack({ .Card = 25, .StockCount = 30, .Pos = 0, .Hand = Ids(ElevenCards) }); }, GameState::MyTurn },
    Transition { "OpponentTookFromTheStock", GameState::EnemyTurn,
        [](GameManager& g, TableFixture&) { g.PlayerTakeStack({ .StockCount = 30, .Pos = 1, .Hand = Ids(TableFixture::HandOfTen()) }); }, GameState::EnemyThrow },
    Transition { "OpponentTookTheDiscard", GameState::EnemyTurn,
        [](GameManager& g, TableFixture&) { g.PlayerTakeDiscard({ .Card = 40, .Pos = 1, .Hand = Ids(TableFixture::HandOfTen()) }); }, GameState::EnemyThrow },
    Transition { "MyDiscardSentByTheHand", GameState::MyThrow, [](GameManager& g, TableFixture&) { g.ChangeState(GameState::Throwing); }, GameState::Throwing },
    Transition { "MyDiscardConfirmed", GameState::Throwing,
        [](GameManager& g, TableFixture&) { g.PlayerThrown({ .Card = 51, .Pos = 0, .NextPos = 1, .StockCount = 30, .Hand = Ids(TableFixture::HandOfTen()) }); }, GameState::EnemyTurn },
    Transition { "OpponentDiscardReported", GameState::EnemyThrow,
        [](GameManager& g, TableFixture&) { g.PlayerThrown({ .Card = 7, .Pos = 1, .NextPos = 0, .StockCount = 30 }); }, GameState::EnemyThrowing },
    Transition { "OpponentDiscardShown", GameState::EnemyThrowing, [](GameManager& g, TableFixture&) { g.ThrowCompleted(true); }, GameState::MyTurn },
    Transition { "OpponentDiscardLandingAfterTheStockRanOut", GameState::NoCardsLeft,
        [](GameManager& g, TableFixture&) { g.ThrowCompleted(true); }, GameState::NoCardsLeft },
    Transition { "MyDiscardMotionEndedChangesNothing", GameState::EnemyTurn, [](GameManager& g, TableFixture&) { g.ThrowCompleted(false); }, GameState::EnemyTurn },
    Transition { "DiscardThatEmptiedTheStock", GameState::EnemyThrow,
        [](GameManager& g, TableFixture&) { g.PlayerThrown({ .Card = 7, .Pos = 1, .NextPos = 0, .StockCount = 0, .Ended = true }); }, GameState::NoCardsLeft },
    Transition { "HandResult", GameState::MyThrow, [](GameManager& g, TableFixture&) { g.Finish(Ending(GameEndType::Player, false)); }, GameState::WinnerScreen },
    Transition { "MatchEndedByALeave", GameState::EnemyTurn, [](GameManager& g, TableFixture&) { g.Finish(Ending(GameEndType::Leave, true)); }, GameState::PostGameOnLeave },
    Transition { "PlayerLeftInGame", GameState::EnemyTurn,
        [](GameManager& g, TableFixture&) { g.PlayerLeftInGame(1, TableFixture::BotId, "Bot", Ending(GameEndType::Leave, true)); }, GameState::PostGameOnLeave },
    Transition { "RevealEndedBetweenRounds", GameState::WinnerScreen,
        [](GameManager& g, TableFixture&) { g.Finish(Ending(GameEndType::Player, false)); g.OnEndingAnimationEnded(); }, GameState::BetweenRounds },
    Transition { "RevealEndedTheMatch", GameState::WinnerScreen,
        [](GameManager& g, TableFixture&) { g.Finish(Ending(GameEndType::Player, true)); g.OnEndingAnimationEnded(); }, GameState::PostGame },
    Transition { "PostGameAnimationComplete", GameState::PostGame, [](GameManager& g, TableFixture&) { g.OnPostGameAnimationComplete(); }, GameState::Unstated }));

// Syncs land by whose turn it is and by the size of the player's hand.
struct SyncCase {
    const char* name;
    // The seat whose turn it is. The synced player sits at seat 0 in each row, so 0 is the
    // player's own turn and 1 the opponent's.
    int32_t currentPos;
    // Serves twice: converted by Ids for the sync message, and compared with the hand that the
    // sync event reports.
    json hand;
    GameState expected;
};

std::ostream& operator<<(std::ostream& out, const SyncCase& row) { return out << row.name; }

class GameManagerSyncTest : public TableFixture, public testing::WithParamInterface<SyncCase> {};

// A running table as the server would describe it, parsed from JSON so that field reading is
// exercised too. Tests of a finished table take this one and set IsActive to false.
TableData ActiveTable(int32_t currentPos)
{
    // The next card travels XORed with HashXor, so 25 ^ HashXor is read back as 25. The discard
    // pile is listed bottom to top, which makes 9 the top card. The seats hold 12 and 30 points.
    return TableData::FromJson({ { "id", 77 }, { "target_points", 100 }, { "cost", 500 }, { "point_gap_modifier_id", 3 },
        { "ps", TableFixture::Seats(12, 30) }, { "is_active", true }, { "is_discard_locked", false }, { "stack_size", 20 },
        { "discard", json::array({ 44, 9 }) }, { "cur_pos", currentPos }, { "nc", 25 ^ GameManager::HashXor }, { "passable", json::array() } });
}

TEST_P(GameManagerSyncTest, ActiveTableLandsInTheTurnState)
{
    const auto& row = GetParam();
    // Throwing is not an expected result of any row, so a sync that left the state alone would
    // fail here.
    game->SetState(GameState::Throwing);
    CardIdList syncedHand;
    // The event is raised inside SyncTable, so the subscription must be in place before that call.
    _subscriptions += GameManager::OnTableSynced.Subscribe([&](const SyncedCards& synced) { syncedHand = synced.Hand; });
    game->SyncTable({ .Table = ActiveTable(row.currentPos), .Hand = Ids(row.hand), .Pos = 0 });
    EXPECT_EQ(game->State(), row.expected);
    // Ids and their order must both match.
    EXPECT_EQ(syncedHand, row.hand);
    EXPECT_EQ(game->Discard(), (std::vector<int32_t> { 44, 9 }));
    EXPECT_EQ(game->GetTopDiscard(), 9);
    EXPECT_EQ(game->NextInStack(), 25);
    EXPECT_EQ(game->CardsInDeck(), 20);
    EXPECT_EQ(game->Session().TableId, 77);
    // The request puts the player at seat 0, which holds the 12 points.
    EXPECT_EQ(game->Me()->Points, 12);
    EXPECT_TRUE(game->Session().IsGameRunning);
}

TEST_F(TableFixture, ASyncWithoutTheNextCardLeavesItUnknown)
{
    // A known card is set first, so the check fails if a sync without "nc" merely leaves the old
    // value in place. A stale card would otherwise pass for the next one in the stock.
    game->SetNextInStack(25);
    json table = { { "id", 77 }, { "target_points", 100 }, { "cost", 500 }, { "point_gap_modifier_id", 3 },
        { "ps", TableFixture::Seats(12, 30) }, { "is_active", true }, { "is_discard_locked", false }, { "stack_size", 20 },
        { "discard", json::array({ 44, 9 }) }, { "cur_pos", 0 }, { "passable", json::array() } };
    game->SyncTable({ .Table = TableData::FromJson(table), .Hand = Ids(TableFixture::HandOfTen()), .Pos = 0 });
    EXPECT_EQ(game->NextInStack(), GameManager::UnknownCard);
}

// Hand size matters when it is the player's turn: ten cards mean a take is still due (MyTurn),
// eleven mean a discard is due (MyThrow). On the opponent's turn both sizes give EnemyTurn.
INSTANTIATE_TEST_SUITE_P(Sync, GameManagerSyncTest, testing::Values(
    SyncCase { "MyTurnWithTen", 0, TableFixture::HandOfTen(), GameState::MyTurn },
    SyncCase { "MyTurnWithEleven", 0, json::array({ 0, 1, 2, 16, 17, 18, 30, 31, 44, 51, 40 }), GameState::MyThrow },
    SyncCase { "OpponentsTurnWithEleven", 1, json::array({ 0, 1, 2, 16, 17, 18, 30, 31, 44, 51, 40 }), GameState::EnemyTurn },
    SyncCase { "OpponentsTurnWithTen", 1, TableFixture::HandOfTen(), GameState::EnemyTurn }));

class GameManagerTest : public TableFixture {};

// Changing to the current state is not a no-op. Both events still fire, with MyTurn as old and new
// state, and the turn timer starts over.
TEST_F(GameManagerTest, ChangeStateToTheSameStateRaisesBothEventsAndRestartsTheTurn)
{
    StartHand(2, 0);
    int before = 0;
    _subscriptions += GameManager::OnBeforeStateChanged.Subscribe([&](GameState from, GameState to) {
        EXPECT_EQ(from, GameState::MyTurn);
        EXPECT_EQ(to, GameState::MyTurn);
        ++before;
    });
    // Uses up five seconds of the 20-second turn. Without this the timer could read 20 even if it
    // had not been restarted.
    Run(5);
    states.clear();
    game->ChangeState(GameState::MyTurn);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(states, (std::vector<GameState> { GameState::MyTurn }));
    EXPECT_EQ(game->PrevState(), GameState::MyTurn);
    EXPECT_DOUBLE_EQ(timer->RemainingTime(), 20) << "the countdown restarted with the game's turn length";
}

TEST_F(GameManagerTest, TheTimerRunsOnlyInTheTurnStates)
{
    // Seat 1 begins, so the hand opens in the opponent's turn with the timer already running.
    StartHand(2, 1);
    EXPECT_TRUE(timer->IsRunning());
    game->ChangeState(GameState::EnemyThrow);
    EXPECT_TRUE(timer->IsRunning()) << "the turn continues while the opponent discards";
    game->ChangeState(GameState::WinnerScreen);
    EXPECT_FALSE(timer->IsRunning());
}

TEST_F(GameManagerTest, BothPassesClearTheOpenCard)
{
    StartHand(2, 0);
    ASSERT_TRUE(game->HasOpenCard());
    // The player declines the open card, and Passable now names seat 1. The card stays on the pile
    // for the opponent, but the player's access to it ends at once.
    game->PlayerPassed({ .Passer = 0, .Passable = { 1 }, .Hand = Ids(HandOfTen()) });
    EXPECT_TRUE(game->HasOpenCard());
    EXPECT_FALSE(game->IsDiscardEnabled());
    // An empty Passable list means nobody may still pass on the open card. It stops being open,
    // and the turn returns to seat 0, who passed first.
    game->PlayerPassed({ .Passer = 1, .Passable = {}, .Hand = Ids(HandOfTen()) });
    EXPECT_EQ(game->State(), GameState::MyTurn);
    EXPECT_FALSE(game->HasOpenCard());
    EXPECT_FALSE(game->IsDiscardEnabled()) << "the first passer must take from the stock";
    EXPECT_TRUE(game->CanTakeFromDeck());
    EXPECT_FALSE(game->CanTakeFromDiscard());
}

TEST_F(GameManagerTest, InvalidTakeIsLoggedAndClearsTheOpenCard)
{
    StartHand(2, 0);
    // A confirmed take is expected in Taking, but no take was begun here, so the state is still
    // MyTurn. The refusal covers the state change alone: the eleven cards from the message are
    // stored and the open card is cleared.
    game->PlayerTakeStack({ .Card = 25, .StockCount = 30, .Pos = 0, .Hand = { 0, 1, 2, 16, 17, 18, 30, 31, 44, 51, 25 } });
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "Invalid action TakeDeck at state: MyTurn"));
    EXPECT_FALSE(game->HasOpenCard());
    EXPECT_EQ(game->Cards().size(), 11u) << "the handler's other effects stay applied";
}

TEST_F(GameManagerTest, PassDuringDealingFinishedTakesEffectAfterTheSort)
{
    // The start sequence is called step by step in its required order, so the test can stop in
    // DealingFinished before the delayed turn state is set.
    Receive(StartMessage(2, 0));
    game->CheckGameReady();
    game->OnDeckReady();
    game->OnDealingCompleted();
    // The pass is logged as an invalid action and moves no state, yet it still hands the turn to
    // seat 1. When the delay ends, EnemyTurn is chosen although the hand began with seat 0.
    game->PlayerPassed({ .Passer = 0, .Passable = { 1 }, .Hand = Ids(HandOfTen()) });
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "Invalid action Pass at state: DealingFinished"));
    EXPECT_EQ(game->State(), GameState::DealingFinished);
    Run(0.3);
    EXPECT_EQ(game->State(), GameState::EnemyTurn) << "the turn set by the pass decides";
}

TEST_F(GameManagerTest, Queries)
{
    StartHand(2, 0);
    EXPECT_TRUE(game->MyTurn());
    EXPECT_TRUE(game->CanPass());
    EXPECT_FALSE(game->CanTakeFromDeck()) << "the player may still pass on the open card";
    EXPECT_TRUE(game->CanTakeFromDiscard());
    EXPECT_TRUE(game->InPlayingState());
    EXPECT_FALSE(game->IsWaitingForPlayers());
    EXPECT_EQ(game->CardsInHand(), 10);
    // The opponent has no points in this hand, so 45 points make a gap of 45. The fixture's
    // modifier turns that gap into a multiplier of 3; with the modifier removed below, the same
    // gap gives 1.
    game->Me()->Points = 45;
    EXPECT_EQ(game->CurrentPointGap(), 45);
    EXPECT_EQ(game->ComputedPointGapMultiplier(), 3);
    game->StageSession([](TableSession& session) { session.CurrentPointGapModifier.reset(); });
    EXPECT_EQ(game->ComputedPointGapMultiplier(), 1);
    // Card 0 counts 1 while cards 12 and 22 count 10 each, so the sum is 21.
    EXPECT_EQ(game->FindDeadwoodSum({ 0, 12, 22 }), 1 + 10 + 10);
}

TEST_F(GameManagerTest, LeavePenaltyFollowsTheLeaveMultiplier)
{
    game->StageSession([](TableSession& session) { session.GameCost = 500; });
    EXPECT_EQ(game->LeavePenalty(), 500) << "without a modifier";
    // The modifiers must be loaded before a hand starts, because the start message carries just an
    // id that is looked up among them. Both have a max of 2 and differ in the leave value, so a
    // change in the penalty can come from that value alone.
    game->InitPointGapModifiers(PointGapModifier::FromJsonArray(json::parse(R"([{"id": 1, "max": 2}, {"id": 2, "max": 2, "leave": 3}])")));
    game->WhenGameStarted({ .Round = 2, .OpenCard = 40, .CurrentPos = 0, .Hand = Ids(HandOfTen()),
        .PointGapModifierId = 1, .TurnSeconds = 20, .StackSize = 31 });
    EXPECT_EQ(game->LeavePenalty(), 500);
    game->WhenGameStarted({ .Round = 2, .OpenCard = 40, .CurrentPos = 0, .Hand = Ids(HandOfTen()),
        .PointGapModifierId = 2, .TurnSeconds = 20, .StackSize = 31 });
    // Modifier 2 with a leave value of 3 doubles the 500 cost to 1000, while modifier 1, which has
    // no leave value, kept it at 500.
    EXPECT_EQ(game->LeavePenalty(), 1000);
    EXPECT_EQ(game->GetMaxMultiplierForPointGapModifier(2), 2);
    // An id that isn't loaded falls back to a multiplier of 1.
    EXPECT_EQ(game->GetMaxMultiplierForPointGapModifier(9), 1);
}

TEST_F(GameManagerTest, CardsInDeckRaisesOnlyOnChange)
{
    int raised = 0;
    _subscriptions += GameManager::DeckUpdated.Subscribe([&] { ++raised; });
    // The first call changes the count and raises the event; the second sets the same 12 and stays
    // silent.
    game->SetCardsInDeck(12);
    game->SetCardsInDeck(12);
    EXPECT_EQ(raised, 1);
}

// The opponent sits across from the player: a table that seats only one of them never
// shows the player as the opponent, or the opponent as the player.
TEST_F(GameManagerTest, ALoneSeatIsNeverTakenForTheOtherSide)
{
    game->UpdatePlayers({ Player::FromJson(PlayerJson(MeId, 0)) }, true);
    EXPECT_EQ(game->Me()->Id, MeId);
    EXPECT_EQ(game->Opponent(), nullptr);
    // With the bot alone on seat 0, the player's position becomes 1, the empty seat across. Me is
    // therefore null, and the bot is still found as the opponent.
    game->UpdatePlayers({ Player::FromJson(PlayerJson(BotId, 0)) }, true);
    EXPECT_EQ(game->Me(), nullptr);
    EXPECT_EQ(game->Opponent()->Id, BotId);
    EXPECT_EQ(game->Session().MyPosition, 1);
}

TEST_F(GameManagerTest, AStagedSessionThatMisplacesASeatIsRefusedWhole)
{
    game->UpdatePlayers({ Player::FromJson(PlayerJson(MeId, 0)), Player::FromJson(PlayerJson(BotId, 1)) }, true);
    // StageSession checks the edited session as a whole before accepting it. The cost of 700 is
    // valid by itself, but it is dropped together with the duplicated seat, so the cost stays 0
    // and the bot keeps seat 1.
    game->StageSession([](TableSession& session) {
        session.GameCost = 700;
        session.Players[1] = session.Players.at(0);
    });
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "The staged table session is refused: seat 1 holds the player of seat 0"));
    EXPECT_EQ(game->Session().GameCost, 0);
    EXPECT_EQ(game->Opponent()->Id, BotId);
    // Seats are 0 and 1, so a position of 2 is out of range.
    game->StageSession([](TableSession& session) { session.MyPosition = 2; });
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "the player's seat is 2"));
    // The same cost is accepted once it comes without a bad seat, so earlier refusals don't block
    // later edits.
    game->StageSession([](TableSession& session) { session.GameCost = 700; });
    EXPECT_EQ(game->Session().GameCost, 700);
}

TEST_F(GameManagerTest, ReadinessNeedsTwoSeats)
{
    game->UpdatePlayers({ Player::FromJson(PlayerJson(MeId, 0, 0, true)) }, true);
    EXPECT_TRUE(game->IsPlayerReady());
    EXPECT_FALSE(game->IsEveryoneReady()) << "one seated player, even ready";
    int readyId = 0;
    _subscriptions += GameManager::OnPlayerReady.Subscribe([&](int32_t id) { readyId = id; });
    // No seat holds this id. Listeners are told anyway, so a subscriber can't assume that the id
    // belongs to a seated player.
    game->PlayerReady(4242);
    EXPECT_EQ(readyId, 4242) << "raised also when no seat matched";
    // The bot sits down not ready, which leaves the table unready until PlayerReady is called with
    // its id.
    game->PlayerSit(Player::FromJson(PlayerJson(BotId, 1)));
    EXPECT_FALSE(game->IsOpponentReady());
    game->PlayerReady(BotId);
    EXPECT_TRUE(game->IsEveryoneReady());
    EXPECT_EQ(game->Session().OpponentPosition(), 1);
    // A missing player is logged as an error rather than thrown to the caller.
    game->PlayerSit(std::nullopt);
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "PlayerSit called with null player."));
}

TEST_F(GameManagerTest, TwoPlayersOnOneSeatIsLoggedAndKeepsTheFirst)
{
    bool raised = false;
    _subscriptions += GameManager::OnPlayersUpdated.Subscribe([&](bool) { raised = true; });
    // Both players claim seat 0. The second is rejected and the error is logged inside
    // UpdatePlayers, which still raises its event, so listeners refresh with the one player that
    // was kept.
    game->UpdatePlayers({ Player::FromJson(PlayerJson(MeId, 0)), Player::FromJson(PlayerJson(BotId, 0)) }, true);
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "Exception at UpdatePlayers"));
    EXPECT_EQ(game->Session().Players.size(), 1u);
    EXPECT_TRUE(raised);
}

TEST_F(GameManagerTest, HandCountMismatchIsLoggedAndKept)
{
    StartHand(2, 0);
    // Ten cards are held and the server reports two. The mismatch is logged, but the server's list
    // replaces the local hand.
    game->SetServerHand({ 1, 2 });
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "Invalid hand count!, Cards.Count = 10, _handJArray.Length = 2"));
    EXPECT_EQ(game->CardsInHand(), 2);
}

TEST_F(GameManagerTest, OpponentsDiscardTakeRemovesOnlyTheReportedTopCard)
{
    StartHand(2, 1);
    int removed = 0;
    _subscriptions += GameManager::OnCardRemovedFromDiscard.Subscribe([&] { ++removed; });
    // The pile holds just the open card 40, while the message names 33. The pile stays as it is
    // because the top card differs, yet the removal event is still raised once.
    game->PlayerTakeDiscard({ .Card = 33, .Pos = 1, .Hand = Ids(HandOfTen()) });
    EXPECT_EQ(game->Discard(), (std::vector<int32_t> { 40 })) << "33 is not the top card";
    EXPECT_EQ(removed, 1);
}

TEST_F(GameManagerTest, MyTakeAddsTheCardToTheHandModel)
{
    StartHand(2, 0);
    std::optional<int32_t> taken;
    _subscriptions += GameManager::OnCardTakeCompleted.Subscribe([&](const CardData& card) { taken = card.Id(); });
    // Starts the take: one g_4 request goes out and the waiting flag is set. The hand gains the
    // card when the server's reply arrives below, which also clears the flag and moves the state
    // to MyThrow.
    game->OnTakenFromDiscard(nullptr, 40);
    EXPECT_TRUE(game->Session().WaitingTakeResponse);
    EXPECT_EQ(SentCount("g_4"), 1u);
    game->PlayerTakeDiscard({ .Card = 40, .Pos = 0, .Hand = { 0, 1, 2, 16, 17, 18, 30, 31, 44, 51, 40 } });
    EXPECT_FALSE(game->Session().WaitingTakeResponse);
    EXPECT_EQ(taken, 40);
    EXPECT_TRUE(game->Discard().empty());
    EXPECT_EQ(game->State(), GameState::MyThrow);
    EXPECT_TRUE(game->RemoveCardFromHand(51));
    // The result tells whether the card was in the hand, so removing the same card again returns
    // false.
    EXPECT_FALSE(game->RemoveCardFromHand(51));
}

TEST_F(GameManagerTest, StockExhaustedEndsTheHandWithAVoidResult)
{
    StartHand(2, 1);
    std::shared_ptr<EndingResponse> finished;
    _subscriptions += GameManager::OnGameFinished.Subscribe([&](const std::shared_ptr<EndingResponse>& r) { finished = r; });
    game->ChangeState(GameState::EnemyThrow);
    states.clear();
    // Ended together with an empty stock makes the game build the result itself; no Finish call is
    // made here. The discard is still shown first, so EnemyThrowing comes before NoCardsLeft.
    game->PlayerThrown({ .Card = 7, .Pos = 1, .NextPos = 0, .StockCount = 0, .Ended = true });
    EXPECT_EQ(states, (std::vector<GameState> { GameState::EnemyThrowing, GameState::NoCardsLeft }));
    ASSERT_TRUE(finished);
    EXPECT_EQ(finished->EndType, GameEndType::NoCardsLeft);
    EXPECT_FALSE(finished->IsCompleted);
    // This result gets no cancellation source, so the token handed out can't be cancelled. Callers
    // must not count on a cancellable token after each hand.
    EXPECT_FALSE(finished->AnimationCancellationTokenSource);
    EXPECT_FALSE(game->EndingAnimationCancellationToken().CanBeCanceled());
    // The hand was round 2; ending it moves the session on to 3 before the next start message.
    EXPECT_EQ(game->Session().CurrentRound, 3);
    EXPECT_TRUE(game->Session().IsBetweenRounds);
    EXPECT_FALSE(game->Session().IsGameRunning);
}

TEST_F(GameManagerTest, MatchEndCountsThePlayedTableAndMarksSeatsNotReady)
{
    StartHand(2, 0);
    auto response = Ending(GameEndType::Player, true);
    response->WinnerPlId = MeId;
    response->PotMultiplier = 2;
    // UserManager is a singleton that outlives a single test, so the count is compared with its
    // value before Finish rather than with a fixed number.
    const int32_t tablesBefore = UserManager::Instance()->TablesPlayed();
    game->Finish(response);
    EXPECT_TRUE(game->Session().WonLastGame);
    EXPECT_TRUE(game->IWonGame());
    // Taken from the result's PotMultiplier of 2.
    EXPECT_EQ(game->Session().CurrentPointGapMultiplier, 2);
    EXPECT_EQ(UserManager::Instance()->TablesPlayed(), tablesBefore + 1);
    EXPECT_FALSE(game->IsPlayerReady());
    // The response was created without players; Finish copied the two seated ones into it.
    EXPECT_EQ(response->Players.size(), 2u);
    EXPECT_TRUE(game->EndingAnimationCancellationToken().CanBeCanceled());
}

TEST_F(GameManagerTest, MatchWonByAnAbsentPlayerLeavesNoWinner)
{
    auto response = Ending(GameEndType::Player, true);
    // No seated player has this id, so the winner must stay empty instead of falling back to
    // someone at the table.
    response->WinnerPlId = 9999;
    game->Finish(response);
    EXPECT_FALSE(game->Session().Winner);
    EXPECT_FALSE(game->Session().WonLastGame);
}

TEST_F(GameManagerTest, NewHandCancelsTheRevealAndTheNextResultDisposesTheSource)
{
    StartHand(2, 0);
    game->Finish(Ending(GameEndType::Player, false));
    // The token and the first response are kept before the next hand starts, because the session
    // later replaces its stored result and the old one would be out of reach for the checks below.
    const auto token = game->EndingAnimationCancellationToken();
    auto first = game->Session().LastEndingResponse;
    // Starting the next hand cancels the reveal still in progress. The request stays visible on
    // the session until another result arrives.
    game->WhenGameStarted({ .Round = 3, .OpenCard = 40, .CurrentPos = 0, .Hand = Ids(HandOfTen()),
        .PointGapModifierId = 3, .TurnSeconds = 20, .StackSize = 31 });
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_TRUE(game->WasEndingAnimationCancellationRequested());
    EXPECT_TRUE(Console().ContainsText("Cancelled token successfully."));
    // The second result brings its own source, so the first response loses its source and the
    // cancelled flag reads false again.
    game->Finish(Ending(GameEndType::Player, false));
    EXPECT_FALSE(first->AnimationCancellationTokenSource);
    EXPECT_FALSE(game->WasEndingAnimationCancellationRequested());
}

TEST_F(GameManagerTest, FinishedTableSyncRestoresTheKeptResult)
{
    StartHand(2, 0);
    auto kept = Ending(GameEndType::Player, true);
    kept->WinnerPlId = BotId;
    kept->PotMultiplier = 3;
    // Hands over the result of a match that ended before the table was synced. It is kept until
    // SyncTable finds the table inactive, and the session is marked as needing that sync.
    game->GameRestoredAtAuthorize(false, kept);
    EXPECT_TRUE(game->Session().RequiresSyncAtStart);
    std::shared_ptr<EndingResponse> synced;
    _subscriptions += GameManager::OnGameFinishedAfterSync.Subscribe([&](const std::shared_ptr<EndingResponse>& r) { synced = r; });
    const int32_t tablesBefore = UserManager::Instance()->TablesPlayed();
    TableData table = ActiveTable(0);
    table.IsActive = false;
    // An inactive table with a completed result goes to PostGameAfterSync. The winner and
    // multiplier come from the kept response, and the event passes on that same object.
    game->SyncTable({ .Table = table, .Pos = 0 });
    EXPECT_EQ(game->State(), GameState::PostGameAfterSync);
    EXPECT_EQ(synced, kept);
    ASSERT_TRUE(game->Session().Winner);
    EXPECT_EQ(game->Session().Winner->Id, BotId);
    EXPECT_FALSE(game->Session().WonLastGame);
    EXPECT_EQ(game->Session().CurrentPointGapMultiplier, 3);
    EXPECT_EQ(UserManager::Instance()->TablesPlayed(), tablesBefore) << "a sync counts no played table";
    EXPECT_FALSE(game->Session().IsGameRunning);
}

TEST_F(GameManagerTest, FinishedHandSyncMovesBetweenRounds)
{
    StartHand(2, 0);
    // IsCompleted is false here, so the sync closes the hand and not the match: the state becomes
    // BetweenRounds and the round goes from 2 to 3.
    game->GameRestoredAtAuthorize(false, Ending(GameEndType::Player, false));
    TableData table = ActiveTable(0);
    table.IsActive = false;
    game->SyncTable({ .Table = table, .Pos = 0 });
    EXPECT_EQ(game->State(), GameState::BetweenRounds);
    EXPECT_EQ(game->Session().CurrentRound, 3);
}

TEST_F(GameManagerTest, FinishedTableSyncWithoutAResultKeepsTheState)
{
    game->SetState(GameState::PostGame);
    TableData table = ActiveTable(0);
    table.IsActive = false;
    // With no kept result there is nothing to pick an end state from, so PostGame stays. Table id,
    // seats and the running flag are still taken from the message.
    game->SyncTable({ .Table = table, .Pos = 0 });
    EXPECT_EQ(game->State(), GameState::PostGame);
    EXPECT_EQ(game->Session().TableId, 77);
    EXPECT_EQ(game->Session().Players.size(), 2u);
    EXPECT_FALSE(game->Session().IsGameRunning);
}

TEST_F(GameManagerTest, SyncCancelsTheDelayedReplies)
{
    // The token is taken before the cancel, because asking again afterwards returns one from a new
    // source that is not cancelled.
    const auto token = game->BotCancellationToken();
    game->CancelBotDelayedCall();
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_FALSE(game->BotCancellationToken().IsCancellationRequested()) << "the next use makes a new source";
}

TEST_F(GameManagerTest, TimerExpiryAsksTheServerForEitherSeat)
{
    StartHand(2, 1);
    // Just past the 20-second turn. Seat 1 is the opponent, and this client still sends the g_7
    // request for it.
    Run(20.1);
    EXPECT_EQ(SentCount("g_7"), 1u);
    EXPECT_TRUE(Console().ContainsText("Idle player is: 1"));
}

TEST_F(GameManagerTest, ExtraTimeForASeat)
{
    StartHand(2, 0);
    int64_t granted = 0;
    _subscriptions += GameManager::OnPlayerExtraTime.Subscribe([&](const Player& player, int64_t ms) {
        EXPECT_TRUE(player.Self());
        granted = ms;
    });
    game->ExtraTime({ .PlayerId = MeId, .Milliseconds = 10000, .Pos = 0 });
    EXPECT_EQ(granted, 10000);
    EXPECT_TRUE(timer->InExtraTime());
    granted = 0;
    // Seat 1 is emptied through a staged edit, and the counter is reset first, so a grant for the
    // missing player would show up as 5000.
    game->StageSession([](TableSession& session) { session.Players.erase(1); });
    game->ExtraTime({ .PlayerId = BotId, .Milliseconds = 5000, .Pos = 1 });
    EXPECT_EQ(granted, 0) << "an empty seat is ignored";
}

TEST_F(GameManagerTest, FirstRoundResetsScoresAndRecordsTheOpponent)
{
    Receive(StartMessage(1, 0));
    // The points are set after the start message has been received, so the reset to 0 must happen
    // during the time that Run plays, not on receipt.
    game->Session().Players.at(0)->Points = 40;
    Run(2.1);
    EXPECT_EQ(game->Me()->Points, 0);
    EXPECT_EQ(game->Session().CurrentPointGapMultiplier, 1);
    EXPECT_TRUE(Console().ContainsText("Different player detected."));
}

TEST_F(GameManagerTest, MissingModifierIsLoggedAndThePreviousKept)
{
    StartHand(2, 0);
    // No loaded modifier has id 99. The hand still starts, with the modifier of the previous hand
    // in force, so multipliers keep working instead of losing their source.
    game->WhenGameStarted({ .Round = 3, .OpenCard = 40, .CurrentPos = 0, .Hand = Ids(HandOfTen()),
        .PointGapModifierId = 99, .TurnSeconds = 20, .StackSize = 31 });
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "Point gap modifier id exception, pointGapModifierID = 99"));
    ASSERT_TRUE(game->Session().CurrentPointGapModifier);
    EXPECT_EQ(game->Session().CurrentPointGapModifier->Id, ModifierId);
}

}
}
