/*
 * Plays gin hands on a GinTable and checks both the messages a move returns and the state it
 * leaves behind. Fixed seeds make deals repeatable, so the ending of a whole hand can be asserted.
 * PlayHand drives the client's seat with a ScriptedPlayer's choices, and the bot's answer arrives
 * within the same call as the player's move. Other cases make single moves to cover refusals, idle
 * turns, a bot that leaves and a guest in the second seat. A hand must be dealt first, by
 * StartHand or by Ready from both seats, before moves are accepted.
 */
#include "devserver/game/GinTable.h"
#include "devserver/game/ScriptedPlayer.h"
#include "protocol/DeckHash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>

namespace devserver {
namespace {

using nlohmann::json;

// What one hand produced, in the order it was sent, so the last message tells how the hand ended.
// A single refusal anywhere leaves refused set for good.
struct HandLog {
    std::vector<json> messages;
    bool refused { false };
};

// Plays the client's seat with the scripted player until the hand is over.
HandLog PlayHand(GinTable& table, const ScriptedPlayer& player)
{
    HandLog log;
    // Takes the messages by value so each can be moved into the log. A message without a result
    // counts as accepted, since value() falls back to 0.
    auto record = [&](GinTable::Messages messages) {
        for (auto& message : messages) {
            log.refused |= message.value("result", 0) != 0;
            log.messages.push_back(std::move(message));
        }
    };
    // One pass of the loop is one turn of the client's seat. The bot moves inside the player's
    // call, so the turn must be back at HumanSeat each time. The guard stops a hand that never
    // ends from hanging the test.
    for (int guard = 0; table.HandActive() && guard < 200; ++guard) {
        EXPECT_EQ(table.CurrentPos(), GinTable::HumanSeat);
        const auto& hand = table.Hand(GinTable::HumanSeat);
        // Ten cards mean nothing has been taken this turn. With a card already in hand the taking
        // step is skipped and only the discard is left.
        if (hand.size() == 10) {
            // The list of seats that may pass can be empty, so its first entry is read only after
            // that check.
            const bool mayPass = !table.Sync(0)["table"]["passable"].empty()
                && table.Sync(0)["table"]["passable"][0] == GinTable::HumanSeat;
            const bool discardAllowed = !table.Sync(0)["table"]["is_discard_locked"].get<bool>();
            // Card ids start at 0, so -1 can stand for an empty discard pile.
            const int top = table.DiscardPile().empty() ? -1 : table.DiscardPile().back();
            switch (player.ChooseTake(hand, top, mayPass, discardAllowed)) {
            // A pass ends the turn without a discard, hence continue; the two takes break out of
            // the switch and go on to the discard below.
            case ScriptedPlayer::Take::Pass: record(table.Pass(0)); continue;
            case ScriptedPlayer::Take::Discard: record(table.TakeDiscard(0, top)); break;
            case ScriptedPlayer::Take::Stock: record(table.TakeStock(0)); break;
            }
        }
        // Right after a take, the last message is the reply to it. A g_4 names the card picked up
        // from the discard pile, which the player needs to know when choosing a discard; after a
        // stock draw -1 is passed instead.
        const int taken = log.messages.back()["_c"] == "g_4" ? log.messages.back()["card_id"].get<int>() : -1;
        const auto discard = player.ChooseDiscard(table.Hand(0), taken);
        // A claim means the scripted player wants to end the hand, so it goes to Finish under the
        // "data" key. Without one the chosen card is thrown and play goes on.
        record(discard.claim ? table.Finish(0, { { "data", *discard.claim } }) : table.Throw(0, discard.card));
    }
    return log;
}

// The default target of 1 point lets the first scoring hand complete the match. Tests that need
// the match to outlast a hand pass a higher target.
GinTable Table(uint32_t seed, bool botKnocks = true, int target = 1)
{
    GinOptions options;
    options.seed = seed;
    options.targetPoints = target;
    options.botKnocks = botKnocks;
    return GinTable(1, { 1000, "Me", false }, options);
}

// Adds up the point values of a JSON list of card ids; an empty list gives 0.
int Sum(const json& cards)
{
    int sum = 0;
    for (const auto& card : cards)
        sum += GinTable::Value(card.get<int>());
    return sum;
}

TEST(GinTableTest, SeededDealIsRepeatableAndComplete)
{
    auto first = Table(7);
    auto second = Table(7);
    // Both tables are started in the same way, and comparing the whole first message catches any
    // difference in the deal, not just in the cards.
    const auto start = first.StartHand().front();
    EXPECT_EQ(start, second.StartHand().front());
    EXPECT_EQ(start["_c"], "g_1");
    EXPECT_EQ(start["cur_round"], 1);
    // 52 cards less two hands of 10 and the one open card leave 31.
    EXPECT_EQ(start["stack_size"], 31);
    // Both hands, the stock and the open card are gathered and sorted. Equality with 0 to 51 shows
    // at once that no card is missing, doubled or out of range.
    std::vector<int> all = first.Hand(0);
    all.insert(all.end(), first.Hand(1).begin(), first.Hand(1).end());
    all.insert(all.end(), first.Stock().begin(), first.Stock().end());
    all.push_back(first.DiscardPile().back());
    std::sort(all.begin(), all.end());
    std::vector<int> deck(52);
    std::iota(deck.begin(), deck.end(), 0);
    EXPECT_EQ(all, deck);
    // The table sends the last stock card combined with a constant by XOR. XOR with the same
    // constant a second time gives the card back.
    EXPECT_EQ(first.Sync(0)["table"]["nc"], first.Stock().back() ^ qb::DeckHash::HashXor);
}

TEST(GinTableTest, IllegalMovesAreRefused)
{
    // The refusals below all rely on the client's seat being first to move with this seed, which
    // the assertion on CurrentPos guards.
    auto table = Table(4);
    table.StartHand();
    ASSERT_EQ(table.CurrentPos(), 0);
    const int top = table.DiscardPile().back();
    EXPECT_EQ(table.TakeStock(0)[0]["result"], GinTable::Refused) << "the open card must be taken or passed first";
    // Any card but the open one must be refused. Adding 1 gives another card, and 51 wraps to 0 so
    // that the id still belongs to the deck.
    EXPECT_EQ(table.TakeDiscard(0, top + 1 == 52 ? 0 : top + 1)[0]["result"], GinTable::Refused);
    EXPECT_EQ(table.Throw(0, table.Hand(0)[0])[0]["result"], GinTable::Refused) << "nothing taken yet";
    EXPECT_EQ(table.Pass(1)[0]["result"], GinTable::Refused) << "not the bot's turn";
    // This legal take succeeds only if the refused moves before it left the turn and the open card
    // as they were.
    ASSERT_EQ(table.TakeDiscard(0, top)[0]["result"], 0);
    // A copy of the eleven cards now held. The claim throws the first and declares the other ten
    // as deadwood with no melds, so it accounts for the whole hand but its deadwood is too high to
    // finish on.
    const auto hand = table.Hand(0);
    json claim = { { "groups", json::array() }, { "thrown", hand[0] }, { "deadwood", json(std::vector<int>(hand.begin() + 1, hand.end())) }, { "is_gin", false } };
    EXPECT_EQ(table.Finish(0, { { "data", claim } })[0]["err_code"], "deadwood_too_high");
    // With the deadwood emptied the claim names only the thrown card. Ten held cards are
    // unaccounted for, so it fails on the match with the hand instead of on its total.
    claim["deadwood"] = json::array();
    EXPECT_EQ(table.Finish(0, { { "data", claim } })[0]["err_code"], "cards_do_not_match_hand");
    // Card ids end at 51, so 99 cannot be in the hand.
    EXPECT_EQ(table.Throw(0, 99)[0]["result"], GinTable::Refused);
}

// One deal and the ending it must lead to. The knocking flag applies to both seats.
struct Outcome {
    uint32_t seed;
    bool knocking;
    const char* ending;
};

class GinTableOutcomeTest : public testing::TestWithParam<Outcome> {};

TEST_P(GinTableOutcomeTest, ScoresTheHand)
{
    // Both sides get the same knocking setting. If only one of them held back, the other could
    // still end the hand before the stock runs out.
    auto table = Table(GetParam().seed, GetParam().knocking);
    table.StartHand();
    ScriptedPlayer player;
    player.knocks = GetParam().knocking;
    const auto log = PlayHand(table, player);
    EXPECT_FALSE(log.refused);
    EXPECT_EQ(table.LastEnding(), GetParam().ending);
    const json& last = log.messages.back();
    // When the cards run out, the last message is an ordinary throw marked as ended. Nobody
    // scores, so even a target of 1 point leaves the match open.
    if (table.LastEnding() == "no_cards") {
        EXPECT_EQ(last["_c"], "g_6");
        EXPECT_EQ(last["ended"], true);
        EXPECT_EQ(table.Points(0) + table.Points(1), 0);
        EXPECT_FALSE(table.MatchOver());
        return;
    }
    ASSERT_EQ(last["_c"], "g_8");
    const int finisher = last["pos"];
    const int won = last["points_won"];
    // Value of the defender's deadwood that was laid off on the finisher's melds. It is taken off
    // the defender's total before the two are compared.
    int laidOff = 0;
    for (const auto& add : last["add_results"])
        laidOff += GinTable::Value(add["dw_card_id"]);
    const int knocker = Sum(last["deadwood"]);
    const int defender = Sum(last["opponent_deadwood"]) - laidOff;
    // Gin is scored on the defender's full deadwood, with no reduction for lay-offs. Otherwise, a
    // knocker at 6 against 20 with 5 laid off wins 15 - 6 = 9. In an undercut the difference turns
    // round: 8 against 5 gives 3 plus the bonus.
    if (last["is_gin"])
        EXPECT_EQ(won, Sum(last["opponent_deadwood"]) + GinTable::GinBonus);
    else if (last["is_undercut"])
        EXPECT_EQ(won, knocker - defender + GinTable::UndercutBonus);
    else
        EXPECT_EQ(won, defender - knocker);
    // An undercut gives the points to the seat that did not finish; seats are 0 and 1, so 1 -
    // finisher is the other one.
    const int winner = last["is_undercut"] ? 1 - finisher : finisher;
    // The table is new, so the points of this one hand are also the winner's total and the gap
    // between the seats.
    EXPECT_EQ(table.Points(winner), won);
    EXPECT_TRUE(last["is_completed"]);
    EXPECT_EQ(last["ps"][winner]["points"], won);
    EXPECT_EQ(last["point_gap"], won);
    EXPECT_EQ(last["total_pot"], 1000);
    // The chest result is sent only when the client's seat wins.
    EXPECT_EQ(last.contains("chest_drop_result"), winner == GinTable::HumanSeat);
    // Each lay-off names a defender's deadwood card and a finisher's meld; cards laid in
    // front of one meld count outwards from it.
    std::map<int, int> inFront;
    for (const auto& add : last["add_results"]) {
        const auto& deadwood = last["opponent_deadwood"];
        EXPECT_NE(std::find(deadwood.begin(), deadwood.end(), add["dw_card_id"]), deadwood.end());
        EXPECT_LT(add["group_index"].get<size_t>(), last["groups"].size());
        const int meld = add["group_index"];
        // A negative index means the card goes in front of the meld. Per meld these run -1, -2, -3
        // in the order they are laid, so the counter, which starts at 0 for a new meld, is raised
        // before it is compared.
        if (add["in_group_index"].get<int>() < 0) {
            EXPECT_EQ(add["in_group_index"], -(++inFront[meld]));
        }
    }
}

// Each seed reaches a different branch of the scoring. The endings depend on the shuffle and on
// both players' choices, so a change to either may call for other seeds.
INSTANTIATE_TEST_SUITE_P(SeededDeals, GinTableOutcomeTest, testing::Values(
    Outcome { 4, true, "knock" }, Outcome { 20, true, "gin" }, Outcome { 1, true, "undercut" }, Outcome { 2, false, "no_cards" }));

TEST(GinTableTest, NextHandOnlyAfterAHandEndsAndWhileTheMatchRuns)
{
    // Without knocks this seed runs out of cards and scores nothing, and the target of 100 also
    // keeps the match open for a second hand.
    auto table = Table(2, false, 100);
    table.StartHand();
    EXPECT_EQ(table.NextHand()[0]["result"], GinTable::Refused);
    ScriptedPlayer player;
    player.knocks = false;
    PlayHand(table, player);
    // The first message is the new deal, so it still shows who starts even though the bot may move
    // straight after it.
    const auto next = table.NextHand();
    EXPECT_EQ(next[0]["cur_round"], 2);
    EXPECT_EQ(next[0]["cur_pos"], 1) << "the seats take turns to start";
}

}
}

namespace devserver {
namespace {

// Reduces messages to their codes so a test can compare a whole sequence. A message with no code
// makes at() throw, which fails the test.
std::vector<std::string> Codes(const GinTable::Messages& messages)
{
    std::vector<std::string> codes;
    for (const auto& message : messages)
        codes.push_back(message.at("_c"));
    return codes;
}

// A turn runs out twice (the extra time, then the server's move): the server plays it,
// and after the set number of such turns in a row it ends the match against the idler.
TEST(GinTableTest, TheServerPlaysIdleTurnsAndRemovesAPlayerWhoNeverComesBack)
{
    GinOptions options;
    options.seed = 7;
    options.botKnocks = false;
    // Two idle turns remove the player. Each takes two PlayerIdle calls, so the fourth call in a
    // row is the one that ends the match.
    options.idleTurnsToRemove = 2;
    GinTable table(1, { 1000, "Me", false }, options);
    table.StartHand();
    ASSERT_EQ(table.CurrentPos(), GinTable::HumanSeat);
    EXPECT_EQ(Codes(table.PlayerIdle(0)), std::vector<std::string> { "g_11" }) << "the first time out grants extra time";
    // The second call moves for the player and also carries the bot's answer, which is why the
    // turn is back at the client's seat afterwards.
    const auto played = table.PlayerIdle(0);
    ASSERT_FALSE(played.empty());
    EXPECT_NE(played[0].at("_c"), "g_13") << "the server moved for the player";
    ASSERT_TRUE(table.HandActive());
    ASSERT_EQ(table.CurrentPos(), GinTable::HumanSeat) << "the bot has answered";

    // Third call: extra time for the second idle turn. The fourth then reaches the limit and
    // yields the end of the match alone, with no move before it.
    table.PlayerIdle(0);
    const auto removed = table.PlayerIdle(0);
    ASSERT_EQ(Codes(removed), std::vector<std::string> { "g_13" });
    EXPECT_TRUE(removed[0].at("is_idle").get<bool>());
    EXPECT_EQ(removed[0].at("winner_pl_id"), 9001) << "the bot wins by the player's removal";
    // A match ended by removal must still carry the fields of a match result.
    for (const char* key : { "wins", "total_pot", "point_gap", "pot_multiplier", "ps" })
        EXPECT_TRUE(removed[0].contains(key)) << key;
    EXPECT_TRUE(table.MatchOver());
    EXPECT_FALSE(table.HandActive());
}

TEST(GinTableTest, APlayersOwnMoveStartsTheIdleCountAfresh)
{
    GinOptions options;
    options.seed = 7;
    options.botKnocks = false;
    options.idleTurnsToRemove = 2;
    GinTable table(1, { 1000, "Me", false }, options);
    table.StartHand();
    // Brings the idle count to one, just short of the limit of two.
    table.PlayerIdle(0);
    table.PlayerIdle(0); // played for the player: one idle turn
    ASSERT_EQ(table.CurrentPos(), GinTable::HumanSeat);
    ScriptedPlayer player;
    player.knocks = false;
    // The player now makes a move of its own. The card comes from the stock, so -1 is passed as
    // the taken card.
    if (table.Hand(0).size() == 10)
        table.TakeStock(0);
    table.Throw(0, player.ChooseDiscard(table.Hand(0), -1).card);
    ASSERT_TRUE(table.HandActive());
    ASSERT_EQ(table.CurrentPos(), GinTable::HumanSeat);
    // Again extra time and then the server's move. Had the earlier idle turn still counted, this
    // would be the second and the call would return g_13.
    table.PlayerIdle(0);
    EXPECT_NE(table.PlayerIdle(0).at(0).at("_c"), "g_13") << "one idle turn since the player's own";
}

TEST(GinTableTest, TheBotLeavingBetweenHandsEndsTheMatchAndEmptiesItsSeat)
{
    GinOptions options;
    options.seed = 2;
    options.botKnocks = false;
    options.targetPoints = 100;
    // The bot stays for one hand and leaves when the next is asked for. The high target and the
    // pointless hand make sure that its leaving, not the score, ends the match.
    options.botLeavesAfterHands = 1;
    GinTable leaving(1, { 1000, "Me", false }, options);
    leaving.StartHand();
    ScriptedPlayer player;
    player.knocks = false;
    PlayHand(leaving, player);
    ASSERT_FALSE(leaving.MatchOver());
    const auto left = leaving.NextHand();
    // The match result comes first and the emptied seat second. Since the bot left by itself, the
    // result is not marked as idle and the player is the winner.
    ASSERT_EQ(Codes(left), (std::vector<std::string> { "g_13", "tb_10" }));
    EXPECT_FALSE(left[0].at("is_idle").get<bool>());
    EXPECT_EQ(left[0].at("winner_pl_id"), 1000);
    EXPECT_EQ(left[1].at("pl_id"), 9001);
    // The list of players is already the one after the leave, with only the client's player in it.
    EXPECT_EQ(left[1].at("players").size(), 1u);
    for (const char* key : { "pos", "name" })
        EXPECT_TRUE(left[1].contains(key)) << key;
    EXPECT_TRUE(leaving.MatchOver());
    EXPECT_FALSE(leaving.BotSeated());
}

// A host waiting alone takes one invited guest into the bot's seat; once the guest is up
// the seat is the bot's again.
TEST(GinTableTest, AnInvitedGuestTakesTheEmptySeatAndGetsUpAgain)
{
    GinOptions options;
    // Without a bot the second seat starts empty, which is what lets SeatGuest succeed.
    options.botSeated = false;
    GinTable table(5, SeatInfo { 1001, "Host", false }, options);
    ASSERT_TRUE(table.SeatGuest(SeatInfo { 1002, "Guest", false }));
    EXPECT_FALSE(table.SeatGuest(SeatInfo { 1003, "Late", false })) << "the seat is taken";
    EXPECT_EQ(table.SeatOf(1001), GinTable::HumanSeat);
    EXPECT_EQ(table.SeatOf(1002), GinTable::BotSeat);
    EXPECT_EQ(table.SeatOf(1003), -1);
    // The reply is built for the guest, so it gives the guest's own seat while still listing both
    // players.
    EXPECT_EQ(table.JoinReply(GinTable::BotSeat)["pos"], GinTable::BotSeat);
    EXPECT_EQ(table.JoinReply(GinTable::BotSeat)["players"].size(), 2u);
    EXPECT_EQ(table.SatDown(GinTable::BotSeat)["player"]["id"], 1002);
    // The bot cannot be put in a seat a guest holds; the same call succeeds further down, once the
    // guest has left.
    EXPECT_EQ(table.SeatBot()[0]["result"], GinTable::Refused);

    const auto left = table.GuestLeaves();
    EXPECT_EQ(left["_c"], "tb_10");
    EXPECT_EQ(left["pl_id"], 1002);
    EXPECT_EQ(table.SeatOf(1002), -1);
    EXPECT_EQ(table.SeatBot()[0]["result"], 0);
    EXPECT_TRUE(table.Seated(GinTable::BotSeat).bot);
}

// Two guests play each other: the hand is dealt once both are ready, each hears its own
// cards and only the taker the card the stock gave, and nobody plays the guest's turns.
TEST(GinTableTest, TwoGuestsAreDealtTheirOwnHandsAndPlayTheirOwnTurns)
{
    GinOptions options;
    options.botSeated = false;
    GinTable table(5, SeatInfo { 1001, "Host", false, 6000 }, options);
    ASSERT_TRUE(table.SeatGuest(SeatInfo { 1002, "Guest", false, 7000 }));
    EXPECT_EQ(table.JoinReply(GinTable::BotSeat)["players"][1]["chips"], 7000);
    // The first Ready only confirms itself. The second returns its own confirmation followed by
    // the deal, so the deal is at index 1.
    const auto guestReady = table.Ready(0.5, GinTable::BotSeat);
    ASSERT_EQ(guestReady.size(), 1u);
    EXPECT_FALSE(table.HandActive()) << "the host is not ready yet";
    const auto start = table.Ready(0.5, GinTable::HumanSeat);
    ASSERT_EQ(start.size(), 2u);
    ASSERT_EQ(start[1]["_c"], "g_1");
    ASSERT_TRUE(table.HandActive());
    // The table returns one message for both seats, and ViewFor turns it into what a given seat
    // may see.
    const auto seen = [&](const json& message, int seat) { return table.ViewFor(message, seat); };
    for (int seat : { GinTable::HumanSeat, GinTable::BotSeat }) {
        const json dealt = seen(start[1], seat);
        EXPECT_EQ(dealt["hand"].get<std::vector<int>>(), table.Hand(seat)) << seat;
        EXPECT_EQ(dealt["hand"].size(), 10u);
        // The view has one field fewer than the shared message, so whatever belongs to the other
        // hand is dropped, not blanked.
        EXPECT_EQ(dealt.size(), start[1].size() - 1) << "nothing of the other hand";
    }

    // Both pass on the open card; the host draws and throws; the guest is to play.
    const auto hostPass = table.Pass(GinTable::HumanSeat);
    ASSERT_EQ(hostPass.size(), 1u) << "no bot answers for the guest";
    EXPECT_EQ(table.CurrentPos(), GinTable::BotSeat);
    // The view of a pass carries the viewer's hand too, although the pass was the host's.
    EXPECT_EQ(seen(hostPass[0], GinTable::BotSeat)["hand"].get<std::vector<int>>(), table.Hand(GinTable::BotSeat));
    ASSERT_EQ(table.Pass(GinTable::BotSeat).size(), 1u);
    const auto draw = table.TakeStock(GinTable::HumanSeat);
    ASSERT_EQ(draw[0]["result"], 0);
    // A drawn card is added at the end of the hand. The throw below takes the front card, so it
    // discards one held before the draw.
    EXPECT_EQ(seen(draw[0], GinTable::HumanSeat)["card_id"], table.Hand(GinTable::HumanSeat).back());
    EXPECT_FALSE(seen(draw[0], GinTable::BotSeat).contains("card_id")) << "the guest does not see the drawn card";
    EXPECT_EQ(seen(draw[0], GinTable::BotSeat)["hand"].size(), 10u);
    const auto thrown = table.Throw(GinTable::HumanSeat, table.Hand(GinTable::HumanSeat).front());
    ASSERT_EQ(thrown.size(), 1u);
    EXPECT_EQ(table.CurrentPos(), GinTable::BotSeat);
    // The guest has drawn but not discarded, so the hand is in the middle of a turn when NextHand
    // is refused and the guest leaves.
    EXPECT_EQ(table.TakeStock(GinTable::BotSeat)[0]["result"], 0) << "the guest plays its own turn";
    EXPECT_EQ(table.NextHand(GinTable::HumanSeat)[0]["err_code"], "hand_in_progress");

    // The guest gets up mid-match: the match ends by that leave, won by the host.
    const auto ended = table.LeaveMatch(GinTable::BotSeat);
    ASSERT_TRUE(ended);
    EXPECT_EQ((*ended)["_c"], "g_13");
    EXPECT_EQ((*ended)["winner_pl_id"], 1001);
    EXPECT_FALSE(table.HandActive());
    // LeaveMatch gives a result only while a match runs, so a second leave cannot end it or award
    // it twice.
    EXPECT_FALSE(table.LeaveMatch(GinTable::BotSeat)) << "no match runs any more";
}

}
}
