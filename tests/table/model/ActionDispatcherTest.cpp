/*
 * Feeds server messages, built as JSON, to the table's dispatcher and checks what they do to the
 * game model, the turn timer and the messages sent back. A message may carry a delay in "__d"; the
 * dispatcher keeps arrival order, so later messages wait behind a delayed one, except that a sync
 * removes a waiting bot throw. Input that cannot be used is logged and dropped whole, and where
 * the table may have fallen behind, a "g_12" request goes out for a full sync. The static builders
 * below make well-formed messages, and the tables of bad input spoil them one field at a time.
 */
#include "table/model/TableFixture.h"

#include "engine/Time.h"
#include "protocol/NetworkSettings.h"

namespace qb::test {
namespace {

using json = nlohmann::json;
using engine::LogLevel;

class ActionDispatcherTest : public TableFixture {
public:
    // The turn passes to the other seat, hence 1 - pos. "nc" travels masked with HashXor, so the
    // game reads 12 as the next stock card once it is unmasked. No "hand" key is set, which a test
    // below relies on, and "__d" is left out when there is no delay.
    static json Throw(int32_t pos, int32_t card, double delay = 0)
    {
        json message = { { "_c", "g_6" }, { "result", 0 }, { "card_id", card }, { "pos", pos }, { "cur_pos", 1 - pos },
            { "cards_left", 30 }, { "passable", json::array() }, { "nc", 12 ^ GameManager::HashXor } };
        if (delay > 0)
            message["__d"] = delay;
        return message;
    }

    // Here "cur_pos" is the seat that passed, not the one to move next: Pass(0, [1]) takes the
    // table from the player's turn to the opponent's.
    static json Pass(int32_t pos, json passable, double delay = 0)
    {
        json message = { { "_c", "g_3" }, { "cur_pos", pos }, { "passable", std::move(passable) }, { "hand", HandOfTen() } };
        if (delay > 0)
            message["__d"] = delay;
        return message;
    }

    // The values differ from those StartHand leaves, such as table id 5, a stock of 29 and a pile
    // of 40 and 7, so a test can tell from any of them whether the sync was applied.
    static json Sync(int32_t currentPos, json hand)
    {
        return { { "_c", "g_12" }, { "result", 0 }, { "pos", 0 }, { "hand", std::move(hand) },
            { "table", { { "id", 5 }, { "target_points", 100 }, { "cost", 500 }, { "point_gap_modifier_id", 3 }, { "ps", Seats() },
                           { "is_active", true }, { "is_discard_locked", false }, { "stack_size", 29 }, { "discard", json::array({ 40, 7 }) },
                           { "cur_pos", currentPos }, { "passable", json::array() } } } };
    }

    // The seat that ends the hand is 1, the opponent. The match keys are added only when the match
    // is over; they are the wins, the winner, the pot and the final points, 20 to 120.
    static json HandEnd(bool completed)
    {
        json message = { { "_c", "g_8" }, { "result", 0 }, { "pos", 1 }, { "groups", json::parse(R"([{"id":0,"cards":[3,4,5]}])") },
            { "deadwood", json::array({ 9 }) }, { "opponent_groups", json::array() }, { "opponent_deadwood", HandOfTen() },
            { "thrown", 10 }, { "points_won", 25 }, { "is_gin", false }, { "is_undercut", false }, { "is_completed", completed } };
        if (completed) {
            message["wins"] = json::parse(R"([{"pos":0,"wins":0},{"pos":1,"wins":1}])");
            message["winner_pl_id"] = BotId;
            message["total_pot"] = 1000;
            message["point_gap"] = 100;
            message["pot_multiplier"] = 3;
            message["ps"] = Seats(20, 120);
        }
        return message;
    }

    // The opponent has taken and must discard.
    void OpponentTook()
    {
        // Round 2 starts without the two-second wait of round 1, so the hand is in play at once
        // with seat 1 to move. The take leaves 30 cards in the stock, the same number Throw
        // carries, so a plain throw shows no gap.
        StartHand(2, 1);
        game->PlayerTakeStack({ .StockCount = 30, .Pos = 1, .Hand = Ids(HandOfTen()) });
        ASSERT_EQ(game->State(), GameState::EnemyThrow);
        // Forgets what was sent on the way here, so that the counts of "g_12" in the tests begin
        // at zero.
        ClearSent();
    }
};

TEST_F(ActionDispatcherTest, FirstRoundStartWaitsTwoSecondsOfRealTime)
{
    int starting = 0;
    std::optional<bool> playersUpdated;
    _subscriptions += ActionDispatcher::WhenGameIsStarting.Subscribe([&] { ++starting; });
    _subscriptions += ActionDispatcher::WhenPlayersUpdated.Subscribe([&](const std::vector<Player>&, bool scores) { playersUpdated = scores; });
    // With the time scale at zero, a wait in game time would never end.
    engine::Time::SetTimeScale(0);
    Receive(StartMessage(1));
    EXPECT_EQ(starting, 1);
    // The players are published as soon as the message comes; only the change of state waits.
    EXPECT_EQ(playersUpdated, true);
    EXPECT_EQ(game->Session().Players.size(), 2u);
    EXPECT_EQ(game->State(), GameState::Unstated);
    // The two waits bracket the limit: nothing at 1.9 seconds, started by 2.1.
    Run(1.9);
    EXPECT_EQ(game->State(), GameState::Unstated);
    Run(0.2);
    EXPECT_EQ(game->State(), GameState::Starting) << "counted in real time, whatever the time scale";
    EXPECT_EQ(game->Session().CurrentRound, 1);
    EXPECT_FLOAT_EQ(TurnController::DefaultTurnSeconds, 20);
}

TEST_F(ActionDispatcherTest, LaterRoundStartsAtOnce)
{
    Receive(StartMessage(2));
    EXPECT_EQ(game->State(), GameState::Starting);
    EXPECT_EQ(game->GetTopDiscard(), 40);
    EXPECT_EQ(game->CardsInDeck(), 31);
    EXPECT_EQ(game->PassablePositions(), (std::vector<int32_t> { 0, 1 }));
}

TEST_F(ActionDispatcherTest, DelayedPassIsAppliedAfterItsDelay)
{
    StartHand(2, 0);
    Receive(Pass(0, json::array({ 1 }), 0.5));
    EXPECT_EQ(game->State(), GameState::MyTurn);
    // The waits fall on either side of the half second: 0.45 is too early and 0.55 is past it.
    Run(0.45);
    EXPECT_EQ(game->State(), GameState::MyTurn);
    Run(0.1);
    EXPECT_EQ(game->State(), GameState::EnemyTurn);
}

TEST_F(ActionDispatcherTest, LaterMessageWaitsForAnEarlierDelayedOne)
{
    StartHand(2, 1);
    Receive(Pass(1, json::array({ 0 }), 0.5));
    // The take has no delay of its own. Applied on arrival, it would overtake the pass sent before
    // it, so it is queued and both count as pending.
    Receive(json { { "_c", "g_5" }, { "result", 0 }, { "cards_left", 30 }, { "pos", 1 }, { "hand", HandOfTen() } });
    EXPECT_EQ(game->State(), GameState::EnemyTurn) << "the take waits behind the pass";
    EXPECT_EQ(dispatcher->PendingCount(), 2u);
    Run(0.55);
    EXPECT_EQ(game->PrevState(), GameState::EnemyTurn);
    EXPECT_EQ(game->State(), GameState::MyTurn) << "pass first, then the take (logged as out of turn)";
    // After the pass the turn is the player's, so the opponent's take is out of turn. The error is
    // logged, but the take is still applied, as the stock of 30 shows.
    EXPECT_TRUE(Console().Contains(LogLevel::Error, "Invalid action TakeDeck at state: MyTurn"));
    EXPECT_EQ(game->CardsInDeck(), 30);
}

TEST_F(ActionDispatcherTest, SyncDropsADelayedBotThrow)
{
    OpponentTook();
    // The sync already holds the result of the bot's throw. If the throw were applied as well,
    // card 7 would lie twice on the pile.
    Receive(Throw(1, 7, 1.5));
    Receive(Sync(0, HandOfTen()));
    EXPECT_TRUE(Console().Contains(LogLevel::Warning, "OperationCancelledException at bot throw!"));
    EXPECT_EQ(game->State(), GameState::MyTurn) << "the sync is applied at once";
    // Runs past the throw's 1.5 seconds, so a throw that was only postponed would show up as a
    // third card and a stock of 30.
    Run(2);
    EXPECT_EQ(game->Discard(), (std::vector<int32_t> { 40, 7 })) << "only the sync's pile";
    EXPECT_EQ(game->CardsInDeck(), 29);
}

TEST_F(ActionDispatcherTest, SyncKeepsADelayedPassButAppliesAfterIt)
{
    StartHand(2, 0);
    Receive(Pass(0, json::array({ 1 }), 0.5));
    Receive(Sync(1, HandOfTen()));
    // Only a waiting bot throw gives way to a sync. A pass stays in the queue, and the sync keeps
    // its place behind it, so the table id is still 0.
    EXPECT_EQ(game->Session().TableId, 0) << "the sync waits behind the earlier pass";
    Run(0.55);
    EXPECT_EQ(game->Session().TableId, 5);
    EXPECT_EQ(game->State(), GameState::EnemyTurn);
}

TEST_F(ActionDispatcherTest, BotThrowIsAppliedOnGameTime)
{
    OpponentTook();
    Receive(Throw(1, 7, 1.0));
    // At half speed the throw's one second of game time lasts two seconds of real time, which is
    // what Run counts. After 1.5 seconds only 0.75 have passed; after 2.1 it is 1.05 and the throw
    // is applied.
    engine::Time::SetTimeScale(0.5);
    Run(1.5);
    EXPECT_EQ(game->State(), GameState::EnemyThrow);
    Run(0.6);
    EXPECT_EQ(game->State(), GameState::EnemyThrowing);
    EXPECT_EQ(game->GetTopDiscard(), 7);
    // Throw sends 12 masked, so this also checks that the mask is taken off.
    EXPECT_EQ(game->NextInStack(), 12);
}

TEST_F(ActionDispatcherTest, ThrowWithoutHandKeepsTheHandAndNoNextCardKeepsTheStock)
{
    OpponentTook();
    // The value 33 is one that no message here sends, so finding it afterwards proves that a
    // missing "nc" overwrites nothing.
    game->SetNextInStack(33);
    json message = Throw(1, 7);
    message.erase("nc");
    Receive(message);
    EXPECT_EQ(game->NextInStack(), 33);
    EXPECT_EQ(json(game->ServerHand()), HandOfTen());
}

// Leaving within the 250 ms between the end of the deal and the sort: the sort's step is
// dropped, so the lobby never enters the player's turn and no idle goes out later.
TEST_F(ActionDispatcherTest, LeavingRightAfterTheDealStartsNoTurn)
{
    StartHand(2, 0);
    game->ChangeState(GameState::DealingCards);
    game->OnDealingCompleted();
    // Still inside the 250 ms, so the sort's step is waiting when the player leaves.
    Run(0.1);
    game->ReturnToLobby();
    // Longer than the default turn of 20 seconds, so a turn started by mistake would have had time
    // to run out and send its "g_7".
    Run(30);
    EXPECT_EQ(game->State(), GameState::Unstated);
    EXPECT_FALSE(timer->IsRunning());
    EXPECT_EQ(SentCount("g_7"), 0u);
}

TEST_F(ActionDispatcherTest, LeavingDropsEveryWaitingMessage)
{
    StartHand(2, 0);
    Receive(Pass(0, json::array({ 1 }), 1));
    game->ReturnToLobby();
    EXPECT_EQ(dispatcher->PendingCount(), 0u);
    // Goes past the pass's one second, to show that the dropped message isn't applied after all.
    Run(1.5);
    EXPECT_EQ(game->State(), GameState::Unstated);
    EXPECT_TRUE(Console().Contains(LogLevel::Warning, "Dropped 1 table messages still waiting"));
}

// The same move heard twice is applied once: no card goes twice into the hand or onto
// the pile, and the stock count stays as the first message left it.
TEST_F(ActionDispatcherTest, RepeatedMovesAreAppliedOnce)
{
    StartHand(2, 0);
    // Taking is the state in which the player's own request awaits its answer, so the first "g_4"
    // is an expected reply.
    game->ChangeState(GameState::Taking);
    json hand = HandOfTen();
    hand.push_back(40);
    const json take = { { "_c", "g_4" }, { "result", 0 }, { "card_id", 40 }, { "pos", 0 }, { "hand", hand } };
    Receive(take);
    Receive(take);
    EXPECT_EQ(game->Cards().size(), 11u);
    // The player's own throw takes the card out of the hand before the server confirms it, so the
    // confirmation finds 51 gone already.
    game->RemoveCardFromHand(51);
    game->ChangeState(GameState::Throwing);
    json thrown = Throw(0, 51);
    // The player took from the pile, so the stock is still 31. The bot's take then brings it to
    // 30, and a repeated throw applied again would put it back to 31.
    thrown["cards_left"] = 31;
    thrown["hand"] = json::array({ 0, 1, 2, 16, 17, 18, 30, 31, 44, 40 });
    Receive(thrown);
    json botTake = { { "_c", "g_5" }, { "result", 0 }, { "cards_left", 30 }, { "pos", 1 }, { "hand", thrown["hand"] } };
    Receive(botTake);
    // The repeats come one message late, so comparing a move only with the one just before it
    // would not catch them.
    Receive(thrown);
    Receive(botTake);
    // Card 40 left the pile with the take and 51 went on once, so a single card remains.
    EXPECT_EQ(game->Discard(), (std::vector<int32_t> { 51 }));
    EXPECT_EQ(game->CardsInDeck(), 30);
    EXPECT_EQ(game->State(), GameState::EnemyThrow);
    EXPECT_TRUE(Console().Contains(LogLevel::Warning, "Ignored a repeated \"g_6\""));
    EXPECT_EQ(SentCount("g_12"), 0u) << "a repeat needs no sync";
}

// When the turn runs out the server plays it for the player: its discard leaves the
// hand model as it leaves the server's hand.
TEST_F(ActionDispatcherTest, DiscardThePlayerDidNotMakeLeavesTheHand)
{
    StartHand(2, 0);
    json hand = HandOfTen();
    hand.push_back(9);
    Receive(json { { "_c", "g_5" }, { "result", 0 }, { "card_id", 9 }, { "cards_left", 30 }, { "pos", 0 }, { "hand", hand } });
    // RemoveCardFromHand isn't called first, unlike for a throw the player makes. The model itself
    // has to take card 9 out when the server's discard arrives, or it would keep 11 cards against
    // the server's 10.
    json thrown = Throw(0, 9);
    thrown["hand"] = HandOfTen();
    Receive(thrown);
    EXPECT_TRUE(game->HandMatchesTheServer());
    EXPECT_EQ(game->Cards().size(), 10u);
    EXPECT_EQ(game->State(), GameState::EnemyTurn);
    EXPECT_EQ(SentCount("g_12"), 0u);
}

// A move that shows the table is behind the server (here: the stock shrank by two) is
// applied and the table is asked for once, however many such moves follow.
TEST_F(ActionDispatcherTest, TableBehindTheServerIsAskedForOnce)
{
    OpponentTook();
    json thrown = Throw(1, 7);
    // OpponentTook leaves 30 cards in the stock and a throw doesn't draw any, so 28 means that two
    // draws were not heard here.
    thrown["cards_left"] = 28;
    Receive(thrown);
    // The stock shrinks by two again, but the first request is still unanswered, so no second one
    // goes out.
    Receive(json { { "_c", "g_5" }, { "result", 0 }, { "cards_left", 26 }, { "pos", 1 }, { "hand", HandOfTen() } });
    EXPECT_EQ(game->GetTopDiscard(), 7);
    EXPECT_EQ(SentCount("g_12"), 1u);
    // The applied sync ends the wait and sets the stock to 29. The drop to 20 is then a new gap
    // and may ask again, with no time having passed.
    Receive(Sync(0, HandOfTen()));
    Receive(json { { "_c", "g_5" }, { "result", 0 }, { "cards_left", 20 }, { "pos", 1 }, { "hand", HandOfTen() } });
    EXPECT_EQ(SentCount("g_12"), 2u) << "after the sync a new gap asks again";
}

// A take answered so late that a sync holding its card came first gives the player a card
// the hand holds already: the card is not added again, and the table is asked for. While
// the answer is awaited the table takes none of the player's moves; the sync once applied
// hands them back, and so does a server that never answers, after a while.
TEST_F(ActionDispatcherTest, ATakeOfAHeldCardIsRefusedAndTheMovesWaitForTheSync)
{
    StartHand(2, 0);
    ClearSent();
    ASSERT_TRUE(game->CanTakeFromDiscard() && game->CanPass());
    json hand = HandOfTen();
    // Card 0 is already in HandOfTen, so the server's list holds it twice. The stock count of 30
    // is the one expected after a single take, so the held card is the only thing out of place.
    hand.push_back(0);
    const json late = { { "_c", "g_5" }, { "result", 0 }, { "card_id", 0 }, { "cards_left", 30 }, { "pos", 0 }, { "hand", hand } };
    Receive(late);
    EXPECT_EQ(game->Cards().size(), 10u);
    EXPECT_TRUE(Console().Contains(LogLevel::Error, "\"g_5\" gives the player card 0, which the hand holds already"));
    EXPECT_EQ(SentCount("g_12"), 1u);
    EXPECT_TRUE(game->AwaitsSync());
    // Any move made now would rest on a table known to be out of date, so all of them are refused
    // until the sync or the time limit.
    EXPECT_FALSE(game->CanTakeFromDeck() || game->CanTakeFromDiscard() || game->CanPass());

    Receive(Sync(0, HandOfTen()));
    EXPECT_FALSE(game->AwaitsSync());
    EXPECT_TRUE(game->CanTakeFromDeck());

    // The same answer again sets up the second way out: this time no sync follows, and only the
    // reply timeout can give the moves back.
    Receive(late);
    EXPECT_EQ(SentCount("g_12"), 2u);
    EXPECT_EQ(game->Cards().size(), 10u);
    // Stops half a second before the limit, then runs one second, which ends half a second past
    // it.
    Run(NetworkSettings::Current().replyTimeoutSeconds - 0.5);
    EXPECT_TRUE(game->AwaitsSync());
    Run(1);
    EXPECT_FALSE(game->AwaitsSync()) << "a sync never answered holds the moves for ever";
    EXPECT_TRUE(Console().Contains(LogLevel::Warning, "No table sync came within"));
    EXPECT_TRUE(game->CanTakeFromDeck());
}

// One kind of bad input with part of the text it must log. The text is looked for within the
// console's messages, so it has to match the dispatcher's wording letter for letter, but it need
// not be the whole line.
struct RefusedCase {
    const char* name;
    json message;
    const char* logged;
};

// gtest prints a parameter through this operator when a case fails. The suite passes no name
// generator, so the cases are only numbered, and this name tells which one it was.
std::ostream& operator<<(std::ostream& out, const RefusedCase& row) { return out << row.name; }

class RefusedMessageTest : public ActionDispatcherTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedMessageTest, IsLoggedAndAsksForTheTable)
{
    // Starts with the opponent about to throw, where a well-formed Throw(1, 7) would be accepted.
    // The state and pile are compared afterwards, so a message applied in part before its bad
    // field was found would fail here.
    OpponentTook();
    const auto before = game->Discard();
    Receive(GetParam().message);
    Run(0.1);
    EXPECT_TRUE(Console().ContainsText(GetParam().logged));
    EXPECT_EQ(SentCount("g_12"), 1u);
    EXPECT_EQ(game->State(), GameState::EnemyThrow);
    EXPECT_EQ(game->Discard(), before);
}

// Takes the message by value, so the builder's result is changed only in this copy. The key is
// replaced, or added when the message lacks it, as with "hand" on a throw.
json With(json message, const std::string& key, json value)
{
    message[key] = std::move(value);
    return message;
}

// Erasing a key that isn't there does nothing, so a misspelt key would leave the message whole and
// the case would fail for want of an error.
json Without(json message, const std::string& key)
{
    message.erase(key);
    return message;
}

// Valid card ids, one more than a deck with its jokers holds.
json MoreCardsThanADeck()
{
    json cards = json::array();
    // The loop includes its upper bound: i goes from 0 to 54, which makes 55 entries, and the
    // remainder turns the last into 0. Every id is thus in range and the length alone is wrong.
    for (int i = 0; i <= CardData::DeckWithJokers; ++i)
        cards.push_back(i % CardData::DeckWithJokers);
    return cards;
}

// Ids run from 0 to 53, so 54 is the first one out of range, and a missing "card_id" is read as
// -1. 4294967296 is 2 to the power 32: cut to 32 bits it would become 0, a valid seat and card, so
// the range has to be checked before the number is narrowed. Fractions are refused for the same
// reason, as 0.5 would turn into seat 0. When two fields are bad, as in
// DiscardTakeOfNoCardAtNoSeat, the log names the card first.
INSTANTIATE_TEST_SUITE_P(BadGameInput, RefusedMessageTest, testing::Values(
    RefusedCase { "FailedThrow", json { { "_c", "g_6" }, { "result", 1 } }, "Faieled throw" },
    RefusedCase { "FailedStockTake", json { { "_c", "g_5" }, { "result", 80008001 } }, "Refused stock take, result = 80008001" },
    RefusedCase { "FailedDiscardTake", json { { "_c", "g_4" }, { "result", 2 } }, "Invalid take discard response, result = 2" },
    RefusedCase { "SeatOutOfRange", With(ActionDispatcherTest::Throw(1, 7), "pos", 2), "\"pos\" holds seat 2" },
    RefusedCase { "NegativeSeat", With(ActionDispatcherTest::Throw(1, 7), "cur_pos", -1), "\"cur_pos\" holds seat -1" },
    RefusedCase { "CardOutOfRange", ActionDispatcherTest::Throw(1, 54), "\"card_id\" holds card 54" },
    RefusedCase { "ThrowWithoutCard", Without(ActionDispatcherTest::Throw(1, 7), "card_id"), "\"card_id\" holds card -1" },
    RefusedCase { "HandWithABadCard", With(ActionDispatcherTest::Throw(1, 7), "hand", json::array({ 1, 99 })), "\"hand\" holds card 99" },
    RefusedCase { "HandLongerThanADeck", With(ActionDispatcherTest::Throw(1, 7), "hand", MoreCardsThanADeck()),
        "\"hand\" holds 55 cards, more than a deck" },
    RefusedCase { "PassableWithABadSeat", With(ActionDispatcherTest::Throw(1, 7), "passable", json::array({ 7 })), "\"passable\" holds seat 7" },
    RefusedCase { "MissingMandatoryKey", Without(ActionDispatcherTest::Throw(1, 7), "cards_left"), "Unreadable \"g_6\" message" },
    RefusedCase { "WrongType", With(ActionDispatcherTest::Throw(1, 7), "pos", "one"), "Unreadable \"g_6\" message" },
    RefusedCase { "SeatPast32Bits", With(ActionDispatcherTest::Throw(1, 7), "pos", 4294967296), "\"pos\" holds 4294967296, not a whole" },
    RefusedCase { "FractionalSeat", With(ActionDispatcherTest::Throw(1, 7), "cur_pos", 0.5), "\"cur_pos\" holds 0.5, not a whole" },
    RefusedCase { "BooleanSeat", With(ActionDispatcherTest::Throw(1, 7), "pos", true), "Unreadable \"g_6\" message" },
    RefusedCase { "HandElementPast32Bits", With(ActionDispatcherTest::Throw(1, 7), "hand", json::array({ 1, 4294967296 })),
        "\"hand\" holds 4294967296, not a whole" },
    RefusedCase { "PassableElementFraction", With(ActionDispatcherTest::Throw(1, 7), "passable", json::array({ 0.5 })),
        "\"passable\" holds 0.5, not a whole" },
    RefusedCase { "DiscardTakeOfNoCardAtNoSeat", json { { "_c", "g_4" }, { "result", 0 }, { "card_id", 4294967296 }, { "pos", 0.5 },
        { "hand", TableFixture::HandOfTen() } }, "\"card_id\" holds 4294967296, not a whole" },
    RefusedCase { "ThrowWithoutResult", Without(ActionDispatcherTest::Throw(1, 7), "result"), "Unreadable \"g_6\" message" },
    RefusedCase { "UnreadableHandEnd", Without(ActionDispatcherTest::HandEnd(false), "thrown"), "Exception at DispatchGameFinished" },
    RefusedCase { "HandEndWithBadMeldCard", With(ActionDispatcherTest::HandEnd(false), "groups", json::parse(R"([{"id":0,"cards":[3,4,60]}])")),
        "Exception at DispatchGameFinished" },
    RefusedCase { "HandEndWithDuplicateWinSeats",
        With(ActionDispatcherTest::HandEnd(true), "wins", json::parse(R"([{"pos":0,"wins":0},{"pos":0,"wins":1}])")), "Exception at DispatchGameFinished" },
    RefusedCase { "StartWithBadOpenCard", With(TableFixture::StartMessage(2), "open_card", 70), "\"open_card\" holds card 70" },
    RefusedCase { "PlayerSitAtSeatThree", json { { "_c", "tb_12" }, { "player", { { "pos", 3 }, { "name", "X" } } } }, "Unreadable \"tb_12\" message" }));

// Every table message the server sends, each with a field the table cannot use: the
// message is logged and dropped whole, and the table asked for when the message would have moved it.
struct MalformedCase {
    const char* name;
    json message;
    const char* logged;
    // How many "g_12" requests must follow: 1 when the lost message would have moved the table, 0
    // for extra time, which changes only the clock.
    size_t syncs;
};

// Prints the row's name for a failed case, which gtest otherwise knows only by its number.
std::ostream& operator<<(std::ostream& out, const MalformedCase& row) { return out << row.name; }

class MalformedRecordTest : public ActionDispatcherTest, public testing::WithParamInterface<MalformedCase> {};

// Compares the table before and after the message: pile, hand, stock, seats, state and timer. The
// stock and seats matter because a record read halfway could have set them before the bad field
// was reached.
TEST_P(MalformedRecordTest, IsLoggedDroppedAndLeavesTheTableAsItWas)
{
    OpponentTook();
    const auto discard = game->Discard();
    const auto hand = game->ServerHand();
    const auto stock = game->CardsInDeck();
    const auto seats = game->Session().Players.size();
    Receive(GetParam().message);
    // Longer than the two seconds a first-round start waits, so a bad start that was queued
    // instead of dropped would be applied within this time and change the state.
    Run(2.5);
    EXPECT_TRUE(Console().ContainsText(GetParam().logged)) << GetParam().logged;
    EXPECT_EQ(SentCount("g_12"), GetParam().syncs);
    EXPECT_EQ(game->State(), GameState::EnemyThrow);
    EXPECT_EQ(game->Discard(), discard);
    EXPECT_EQ(game->ServerHand(), hand);
    EXPECT_EQ(game->CardsInDeck(), stock);
    EXPECT_EQ(game->Session().Players.size(), seats);
    // Guards the two extra-time rows, which send no request and would otherwise show only in the
    // log.
    EXPECT_FALSE(timer->InExtraTime());
    EXPECT_EQ(dispatcher->PendingCount(), 0u);
}

// With an empty passable list, so that the seat is the one thing a row varies unless it sets the
// list itself.
json PassOf(int32_t pos) { return ActionDispatcherTest::Pass(pos, json::array()); }

// A take by seat 0 that names its card. The rows change one field of it, so an error must come
// from that field.
json StockTake()
{
    return { { "_c", "g_5" }, { "result", 0 }, { "card_id", 25 }, { "cards_left", 29 }, { "pos", 0 }, { "hand", TableFixture::HandOfTen() } };
}

json DiscardTake() { return { { "_c", "g_4" }, { "result", 0 }, { "card_id", 40 }, { "pos", 1 }, { "hand", TableFixture::HandOfTen() } }; }

// The length is in milliseconds: 7000 becomes seven seconds on the timer in ExtraTimeAndStreak.
json ExtraTimeOf(int32_t pos) { return { { "_c", "g_11" }, { "pl_id", TableFixture::BotId }, { "extra_time", 7000 }, { "pos", pos } }; }

// "name" and "players" are both needed for the message to be read, so this builder sets them even
// where a row tests another field.
json LeftTheTable() { return { { "_c", "tb_10" }, { "pos", 1 }, { "pl_id", TableFixture::BotId }, { "name", "Bot" }, { "players", json::array() } }; }

// The start rows use round 1, whose start is delayed, so they also check that a bad start is
// refused on arrival and not after the wait. A sync with an impossible seat asks for another sync,
// since the table still has none it can use.
INSTANTIATE_TEST_SUITE_P(EveryTableMessage, MalformedRecordTest, testing::Values(
    MalformedCase { "StartAtSeatTwo", With(TableFixture::StartMessage(1), "cur_pos", 2), "\"cur_pos\" holds seat 2", 1 },
    MalformedCase { "StartWithABadCard", With(TableFixture::StartMessage(1), "hand", json::array({ 1, 99 })), "\"hand\" holds card 99", 1 },
    MalformedCase { "StartWithoutSeats", Without(TableFixture::StartMessage(1), "ps"), "Unreadable \"g_1\" message", 1 },
    MalformedCase { "PassAtSeatFive", PassOf(5), "\"cur_pos\" holds seat 5", 1 },
    MalformedCase { "PassWithAWordForASeat", With(PassOf(1), "passable", json::array({ "one" })), "Unreadable \"g_3\" message", 1 },
    MalformedCase { "PassWithoutItsHand", Without(PassOf(1), "hand"), "Unreadable \"g_3\" message", 1 },
    MalformedCase { "DiscardTakeOfAnUnknownCard", With(DiscardTake(), "card_id", 99), "\"card_id\" holds card 99", 1 },
    MalformedCase { "DiscardTakeWithAHandThatIsNoList", With(DiscardTake(), "hand", 7), "\"hand\" is not an array", 1 },
    MalformedCase { "StockTakeOfAnUnknownCard", With(StockTake(), "card_id", 60), "\"card_id\" holds card 60", 1 },
    MalformedCase { "StockTakeWithoutItsSeat", Without(StockTake(), "pos"), "Unreadable \"g_5\" message", 1 },
    MalformedCase { "StockTakeWithAWordForTheCount", With(StockTake(), "cards_left", "ten"), "Unreadable \"g_5\" message", 1 },
    MalformedCase { "ThrowWithAFractionalNextSeat", With(ActionDispatcherTest::Throw(1, 7), "cur_pos", 1.5), "\"cur_pos\" holds 1.5", 1 },
    MalformedCase { "LeaverAtSeatSeven", With(LeftTheTable(), "pos", 7), "\"pos\" holds seat 7", 1 },
    MalformedCase { "LeaverWithoutTheSeatsLeft", Without(LeftTheTable(), "players"), "Unreadable \"tb_10\" message", 1 },
    MalformedCase { "ExtraTimeWithoutItsLength", Without(ExtraTimeOf(1), "extra_time"), "Unreadable \"g_11\" message", 0 },
    MalformedCase { "ExtraTimeWithAWordForTheSeat", With(ExtraTimeOf(1), "pos", "one"), "Unreadable \"g_11\" message", 0 },
    MalformedCase { "SyncAtSeatThree", With(ActionDispatcherTest::Sync(1, TableFixture::HandOfTen()), "pos", 3), "\"pos\" holds seat 3", 1 }));

TEST_F(ActionDispatcherTest, ASyncWithAPileOrHandLongerThanADeckIsRefusedAndAskedForAgain)
{
    StartHand(2, 0);
    auto longPile = Sync(1, HandOfTen());
    // The pile is nested under "table", so it is changed in place; With reaches only the keys at
    // the top of a message.
    longPile["table"]["discard"] = MoreCardsThanADeck();
    Receive(longPile);
    EXPECT_TRUE(Console().ContainsText("\"table.discard\" holds 55 cards, more than a deck"));
    EXPECT_EQ(SentCount("g_12"), 1u);
    // Requests after a refused sync are held to one a second, so without this wait the second
    // refusal would send nothing and the count would stay at 1.
    Run(1.05);
    Receive(Sync(1, MoreCardsThanADeck()));
    EXPECT_EQ(SentCount("g_12"), 2u);
    EXPECT_EQ(game->State(), GameState::MyTurn) << "neither sync is applied";
    EXPECT_EQ(game->CardsInHand(), 10);
}

TEST_F(ActionDispatcherTest, ASyncWithABadPassableSeatIsRefusedAndAskedForAgainAtMostOnceASecond)
{
    StartHand(2, 0);
    auto bad = Sync(1, HandOfTen());
    // The first seat is good and the second is 2 to the power 32, which would pass as seat 0 if it
    // were cut to 32 bits. One bad element is enough to refuse the whole sync.
    bad["table"]["passable"] = json::array({ 1, 4294967296 });
    Receive(bad);
    // The second copy arrives with no time passed and is refused without a new request. If each
    // bad sync asked at once, a server that kept sending the same one would be asked in an endless
    // loop.
    Receive(bad);
    EXPECT_EQ(SentCount("g_12"), 1u);
    EXPECT_EQ(game->State(), GameState::MyTurn) << "the sync is not applied";
    Run(1.05);
    Receive(bad);
    EXPECT_EQ(SentCount("g_12"), 2u);
}

TEST_F(ActionDispatcherTest, AnUnparsableMessageAsksForTheTableAtMostOnceASecondWhileATableIsOpen)
{
    // The event carries no message, so the dispatcher can't tell what was lost. It asks for the
    // whole table, but only if there is one to ask for.
    NetworkManager::OnUnreadableMessage.Raise();
    EXPECT_EQ(SentCount("g_12"), 0u) << "no table is open";
    StartHand(2, 0);
    // A burst of 50 in the same instant makes one request; the next can go out only once a second
    // has passed.
    for (int i = 0; i < 50; ++i)
        NetworkManager::OnUnreadableMessage.Raise();
    EXPECT_EQ(SentCount("g_12"), 1u);
    Run(1.05);
    NetworkManager::OnUnreadableMessage.Raise();
    EXPECT_EQ(SentCount("g_12"), 2u);
}

TEST_F(ActionDispatcherTest, FailedHandEndToastsAndAsksForTheTable)
{
    StartHand(2, 0);
    // The reply has none of the hand's cards or points. The failed result therefore has to be
    // noticed before those are read, and the hand stays in play until a sync tells how it stands.
    Receive(json { { "_c", "g_8" }, { "result", 1 }, { "err_code", "E42" } });
    EXPECT_EQ(SentCount("g_12"), 1u);
    EXPECT_EQ(game->State(), GameState::MyTurn);
}

TEST_F(ActionDispatcherTest, UnknownAndMalformedMessagesLeaveTheTableAlone)
{
    StartHand(2, 0);
    Receive(json { { "_c", "g_99" } });
    // Three syncs that are dropped without a new request: one the server refused, one with no
    // table in it, and one whose table has only its id. A sync that is complete but holds an
    // impossible value does ask again, as SyncAtSeatThree shows.
    Receive(json { { "_c", "g_12" }, { "result", 1 } });
    Receive(json { { "_c", "g_12" }, { "result", 0 } });
    Receive(json { { "_c", "g_12" }, { "result", 0 }, { "table", { { "id", 1 } } } });
    Receive(json { { "_c", "tb_11" } });
    EXPECT_EQ(game->State(), GameState::MyTurn);
    EXPECT_EQ(SentCount("g_12"), 0u) << "a bad sync never asks for another";
    // Without "_c" there is nothing to choose a handler by, so the exception leaves the dispatcher
    // and reaches whoever delivered the message.
    EXPECT_THROW(Receive(json { { "no_code", 1 } }), std::exception) << "the connection's dispatch logs it";
}

TEST_F(ActionDispatcherTest, HandEndAppliesThePlayersAtOnceAndTheResultAfterTheDelay)
{
    StartHand(2, 0);
    std::shared_ptr<EndingResponse> finished;
    _subscriptions += GameManager::OnGameFinished.Subscribe([&](const std::shared_ptr<EndingResponse>& r) { finished = r; });
    // The delay splits the message in two: the players' new points are set on arrival, while the
    // result and the change of state wait for the second to pass.
    Receive(With(HandEnd(true), "__d", 1.0));
    EXPECT_EQ(game->Opponent()->Points, 120) << "players before the delay";
    EXPECT_EQ(game->State(), GameState::MyTurn);
    Run(1.05);
    EXPECT_EQ(game->State(), GameState::WinnerScreen);
    ASSERT_TRUE(finished);
    // The player sits at seat 0 and so gets 20 of Seats(20, 120), and the opponent gets 120. The
    // wins are looked up by seat in the same way: seat 1 has 1.
    EXPECT_EQ(finished->MyPoints, 20);
    EXPECT_EQ(finished->OpponentsPoints, 120);
    EXPECT_EQ(finished->WinnerPlId, BotId);
    EXPECT_EQ(finished->WinSummaryData->at(1), 1);
    EXPECT_FALSE(game->Session().IsBetweenRounds);
    // WinnerScreen lasts until the ending animation reports that it is over; only then does a
    // finished match go on to PostGame.
    game->OnEndingAnimationEnded();
    EXPECT_EQ(game->State(), GameState::PostGame);
}

TEST_F(ActionDispatcherTest, HandEndOfAContinuingMatchIgnoresTheMatchKeys)
{
    StartHand(2, 0);
    bool playersUpdated = false;
    _subscriptions += ActionDispatcher::WhenPlayersUpdated.Subscribe([&](const std::vector<Player>&, bool) { playersUpdated = true; });
    json message = HandEnd(false);
    // Both keys would matter in a finished match, and 3 is not a list of wins. They must not be
    // read at all here, because reading "wins" would make a usable message unreadable.
    message["ps"] = Seats(1, 2);
    message["wins"] = 3;
    Receive(message);
    EXPECT_FALSE(playersUpdated);
    EXPECT_EQ(game->State(), GameState::WinnerScreen);
    EXPECT_TRUE(game->Session().IsBetweenRounds);
    EXPECT_FALSE(game->Session().LastEndingResponse->AddResults.has_value());
}

TEST_F(ActionDispatcherTest, MatchEndOnLeave)
{
    StartHand(2, 0);
    // "g_13" has no cards or melds, only the outcome of the match. It goes straight to
    // PostGameOnLeave without the winner screen, and WonLastGame follows from the winner's id
    // being the player's.
    Receive(json { { "_c", "g_13" }, { "wins", json::parse(R"([{"pos":0,"wins":1},{"pos":1,"wins":0}])") }, { "winner_pl_id", MeId },
        { "total_pot", 1000 }, { "point_gap", 0 }, { "pot_multiplier", 1 }, { "is_idle", true } });
    EXPECT_EQ(game->State(), GameState::PostGameOnLeave);
    EXPECT_EQ(game->Session().LastEndingResponse->EndType, GameEndType::Leave);
    EXPECT_TRUE(game->Session().LastEndingResponse->Idle);
    EXPECT_TRUE(game->Session().WonLastGame);
}

TEST_F(ActionDispatcherTest, ExtraTimeAndStreak)
{
    StartHand(2, 1);
    Receive(json { { "_c", "g_11" }, { "pl_id", BotId }, { "extra_time", 7000 }, { "pos", 1 } });
    EXPECT_TRUE(timer->InExtraTime());
    // The seven seconds are the message's 7000 milliseconds.
    EXPECT_DOUBLE_EQ(timer->RemainingTime(), 7);
    Receive(json { { "_c", "g_10" }, { "streak", 4 } });
    // The streak is kept by the user manager and not by the table, so it is read from there.
    EXPECT_EQ(UserManager::Instance()->WinStreak(), 4);
}

TEST_F(ActionDispatcherTest, TableMessages)
{
    StartHand(2, 0);
    int chatFrom = 0;
    std::string chatText;
    int emoji = 0;
    int resumeFailed = 0;
    int gifts = 0;
    int leftId = 0;
    _subscriptions += ActionDispatcher::WhenPlayerChat.Subscribe([&](int32_t id, const std::string&, const std::string& text) { chatFrom = id; chatText = text; });
    _subscriptions += ActionDispatcher::WhenPlayerEmoji.Subscribe([&](int32_t, int32_t id) { emoji = id; });
    _subscriptions += ActionDispatcher::WhenTableResumeFailed.Subscribe([&](int32_t result) { resumeFailed = result; });
    _subscriptions += ActionDispatcher::WhenGiftSent.Subscribe([&](const GiftSent&) { ++gifts; });
    _subscriptions += GameManager::OnPlayerLeft.Subscribe([&](int32_t id) { leftId = id; });
    Receive(json { { "_c", "tb_6" }, { "result", 0 }, { "text", "gg" }, { "pl_id", BotId }, { "name", "Bot" } });
    Receive(json { { "_c", "tb_7" }, { "result", 0 }, { "e_id", 5 }, { "pl_id", BotId } });
    // A failed emoji names no emoji and no player. The 5 from the message before must survive it,
    // so the handler must not be called with empty values.
    Receive(json { { "_c", "tb_7" }, { "result", 1 } });
    // The failure code is passed on as it came, so that the listener can tell one reason from
    // another.
    Receive(json { { "_c", "tb_1" }, { "result", 80008001 } });
    Receive(json { { "_c", "tb_3" }, { "result", 0 }, { "gift_id", 2 }, { "recv_pl_id", BotId }, { "send_pl_id", MeId } });
    Receive(json { { "_c", "tb_3" }, { "result", 1 } });
    // A confirmation that names no players is read by nobody.
    Receive(json { { "_c", "tb_3" }, { "result", 0 }, { "gift_id", 2 } });
    // The invited id goes into a set kept by the game, which is what the check on SetInvitedPlIds
    // reads.
    Receive(json { { "_c", "tb_11" }, { "invited", 77 } });
    int requests = 0;
    _subscriptions += ActionDispatcher::WhenGameRequested.Subscribe([&](const json&) { ++requests; });
    // Sent twice, before and after the setting is switched on. A count of 1 shows that the first
    // was dropped and not kept for later.
    Receive(json { { "_c", "tb_5" }, { "pl_id", 9 } });
    UserManager::Instance()->IsGameRequestsEnabled = true;
    Receive(json { { "_c", "tb_5" }, { "pl_id", 9 } });
    EXPECT_EQ(requests, 1) << "only while the player allows game requests";
    EXPECT_EQ(chatFrom, BotId);
    EXPECT_EQ(chatText, "gg");
    EXPECT_EQ(emoji, 5);
    EXPECT_EQ(resumeFailed, 80008001);
    EXPECT_EQ(gifts, 1);
    EXPECT_TRUE(game->SetInvitedPlIds().contains(77));
    // The same message with and without "name": the first changes nothing, so the check on the
    // second shows that the name is mandatory.
    Receive(json { { "_c", "tb_10" }, { "pos", 1 }, { "pl_id", BotId }, { "players", json::array({ PlayerJson(MeId, 0) }) } });
    EXPECT_EQ(leftId, 0) << "a player-left message without \"name\" is not read";
    Receive(json { { "_c", "tb_10" }, { "pos", 1 }, { "pl_id", BotId }, { "name", "Bot" }, { "players", json::array({ PlayerJson(MeId, 0) }) } });
    EXPECT_EQ(leftId, BotId);
    EXPECT_TRUE(game->IsWaitingForPlayers());
    // The new player's seat is filled only after the half second, so the table still counts as
    // waiting until then.
    Receive(json { { "_c", "tb_12" }, { "__d", 0.5 }, { "player", PlayerJson(BotId, 1) } });
    EXPECT_TRUE(game->IsWaitingForPlayers());
    Run(0.55);
    EXPECT_FALSE(game->IsWaitingForPlayers());
}

// What a leave reply must result in: the two session flags and the state. Unstated stands for the
// lobby; any other state means that the player stays at the table.
struct LeaveCase {
    const char* name;
    json message;
    bool endedFlag;
    bool chipsFlag;
    GameState state;
};

std::ostream& operator<<(std::ostream& out, const LeaveCase& row) { return out << row.name; }

class LeaveReplyTest : public ActionDispatcherTest, public testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveReplyTest, DecidesBetweenStayingAndTheLobby)
{
    StartHand(2, 0);
    Receive(GetParam().message);
    EXPECT_EQ(game->Session().LeftTableEndedGame, GetParam().endedFlag);
    EXPECT_EQ(game->Session().LeftTableNotEnoughChips, GetParam().chipsFlag);
    EXPECT_EQ(game->State(), GetParam().state);
    // Being among the players has to agree with the state: false in the lobby and true in every
    // row where the player stays.
    EXPECT_EQ(game->InPlayers(), GetParam().state != GameState::Unstated);
}

// A failed leave still goes to the lobby, so the player is never held at the table by a refusal.
// The player stays when the leave ended the match or when reason 2 reports too few chips. If both
// hold, "ended" wins: only its flag is set and the one for chips stays false.
INSTANTIATE_TEST_SUITE_P(Leave, LeaveReplyTest, testing::Values(
    LeaveCase { "Failed", json { { "_c", "tb_2" }, { "result", 1 } }, false, false, GameState::Unstated },
    LeaveCase { "Plain", json { { "_c", "tb_2" }, { "result", 0 }, { "reason", 1 } }, false, false, GameState::Unstated },
    LeaveCase { "EndedTheMatch", json { { "_c", "tb_2" }, { "result", 0 }, { "reason", 1 }, { "ended", true } }, true, false, GameState::MyTurn },
    LeaveCase { "NotEnoughChips", json { { "_c", "tb_2" }, { "result", 0 }, { "reason", 2 }, { "cost", 500 } }, false, true, GameState::MyTurn },
    LeaveCase { "NotEnoughChipsAndEnded", json { { "_c", "tb_2" }, { "result", 0 }, { "reason", 2 }, { "ended", true } }, true, false, GameState::MyTurn }));

}
}
