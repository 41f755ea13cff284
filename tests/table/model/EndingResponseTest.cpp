/*
 * Checks how server messages about the end of a hand or match become an EndingResponse. Most tests
 * take one sample message from HandEnd, change or remove a field, and pass it to one of the static
 * readers. The reader for a finished hand throws on bad cards or seats, while the reader for a
 * restored result logs the failure and returns what it has so far. The fixture sets the local
 * profile id, which decides whose points and whose win count as mine. The last tests fill a
 * response by hand and need no message.
 */
#include "account/UserManager.h"
#include "support/EngineFixture.h"
#include "table/model/EndingResponse.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;
using qb::EndingResponse;
using qb::WinSummaryData;

// Builds a valid message for a hand that seat 1 finished. With completed set it also carries the
// fields of a finished match, in which profile 42 at seat 1 wins by 105 to 80, a gap of 25.
json HandEnd(bool completed)
{
    json message = { { "_c", "g_8" }, { "result", 0 }, { "pos", 1 },
        { "groups", json::array({ { { "id", 0 }, { "cards", { 4, 5, 6 } } } }) }, { "deadwood", { 51 } },
        { "opponent_groups", json::array() }, { "opponent_deadwood", { 0, 13 } }, { "thrown", 51 }, { "points_won", 12 },
        { "is_gin", false }, { "is_undercut", true }, { "is_completed", completed },
        { "ps", json::array({ { { "id", 41 }, { "pos", 0 }, { "name", "Me" }, { "points", 80 } },
                    { { "id", 42 }, { "pos", 1 }, { "name", "You" }, { "points", 105 } } }) } };
    if (completed) {
        message["wins"] = json::array({ { { "pos", 0 }, { "wins", 1 } }, { { "pos", 1 }, { "wins", 2 } } });
        message["winner_pl_id"] = 42;
        // The pot is larger than a 32-bit integer can hold, so a narrower field on the way would
        // change the number.
        message["total_pot"] = 6000000000LL;
        message["point_gap"] = 25;
        message["pot_multiplier"] = 2;
    }
    return message;
}

class EndingResponseTest : public qb::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Matches the id of seat 0 in the sample's "ps" list, so 80 is my score and 105 the
        // opponent's.
        qb::UserManager::Instance()->ProfileId = 41;
    }
};

TEST_F(EndingResponseTest, HandEndWithoutMatchEndCarriesNoWinner)
{
    auto reading = EndingResponse::FromGameFinishedJson(HandEnd(false));
    const auto& response = reading.response;
    EXPECT_EQ(response.Pos, 1);
    ASSERT_EQ(response.Groups.size(), 1u);
    EXPECT_EQ(response.Groups[0].Cards, (std::vector<int> { 4, 5, 6 }));
    EXPECT_EQ(response.OpponentDeadwood, (std::vector<int> { 0, 13 }));
    EXPECT_EQ(response.Thrown, 51);
    EXPECT_EQ(response.PointsWon, 12);
    EXPECT_TRUE(response.Undercut);
    EXPECT_EQ(response.WinnerPlId, 0);
    EXPECT_EQ(response.TotalPot, 0);
    EXPECT_FALSE(response.WinSummaryData);
    // The message does carry "ps" with 80 and 105, but the points and the player list are taken
    // over only when the match is completed.
    EXPECT_EQ(response.MyPoints, 0);
    EXPECT_EQ(response.OpponentsPoints, 0);
    EXPECT_FALSE(reading.players);
    EXPECT_FALSE(response.AddResults);
    EXPECT_FALSE(response.HasAddables());
    EXPECT_EQ(response.EndType, qb::GameEndType::Player);
}

TEST_F(EndingResponseTest, MatchEndReadsTheResultAndBothSidesPoints)
{
    auto message = HandEnd(true);
    // An empty list still sets AddResults, unlike a missing key, yet HasAddables stays false
    // because there is nothing in it.
    message["add_results"] = json::array();
    message["chest_drop_result"] = { { "chest_id", 4 } };
    auto reading = EndingResponse::FromGameFinishedJson(message);
    const auto& response = reading.response;
    EXPECT_EQ(response.TotalPot, 6000000000LL);
    EXPECT_EQ(response.ScoreGap, 25);
    // Stops the test here if the summary is absent, since the next line dereferences it.
    ASSERT_TRUE(response.WinSummaryData);
    // The summary is looked up by seat: seat 1 has two wins.
    EXPECT_EQ(response.WinSummaryData->at(1), 2);
    EXPECT_EQ(response.MyPoints, 80);
    EXPECT_EQ(response.OpponentsPoints, 105);
    ASSERT_TRUE(reading.players);
    EXPECT_EQ(reading.players->size(), 2u);
    ASSERT_TRUE(response.AddResults);
    EXPECT_FALSE(response.HasAddables());
    // The winner is 42 and the local profile is 41.
    EXPECT_FALSE(response.MyWin());
    EXPECT_EQ(response.ChestDropResult->ChestId, 4);
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Warning, "DROPPED CHEST ID = 4"));
}

TEST_F(EndingResponseTest, ChestLogsTellFullSlotsFromNoDrop)
{
    auto message = HandEnd(true);
    message["chest_drop_result"] = { { "slots_full", true } };
    EndingResponse::FromGameFinishedJson(message);
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Warning, "CHEST SLOTS ARE FULL!"));
    // An object with neither a chest id nor the full-slots flag counts as no drop, and is logged
    // as an error rather than a warning.
    message["chest_drop_result"] = json::object();
    EndingResponse::FromGameFinishedJson(message);
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "NO CHESTS DROPPED!"));
}

// One variant of the "wins" field. With fails set the reader must throw and entries is not looked
// at; otherwise entries is the expected size of the summary.
struct WinsCase {
    const char* name;
    json wins;
    bool fails;
    size_t entries;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WinsCase. It makes a failing case print its name.
void PrintTo(const WinsCase& value, std::ostream* out) { *out << value.name; }

// Uses WithParamInterface because the fixture already brings in testing::Test; TestWithParam would
// add a second copy of that base.
class WinsTest : public EndingResponseTest, public testing::WithParamInterface<WinsCase> {};

TEST_P(WinsTest, ReadsOnlyTwoDistinctSeats)
{
    auto message = HandEnd(true);
    message["wins"] = GetParam().wins;
    // A wrong shape and a wrong seat end differently. Three entries or a non-array give an empty
    // summary and a log line, while a repeated seat or seat 4 throws and so loses the whole
    // response.
    if (GetParam().fails) {
        EXPECT_ANY_THROW(EndingResponse::FromGameFinishedJson(message));
        return;
    }
    auto response = EndingResponse::FromGameFinishedJson(message).response;
    ASSERT_TRUE(response.WinSummaryData);
    EXPECT_EQ(response.WinSummaryData->size(), GetParam().entries);
    if (GetParam().entries == 0) {
        EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "Invalid win record data."));
    }
}

INSTANTIATE_TEST_SUITE_P(Wins, WinsTest,
    testing::Values(WinsCase { "TwoSeats", json::array({ { { "pos", 1 }, { "wins", 0 } }, { { "pos", 0 }, { "wins", 3 } } }), false, 2 },
        WinsCase { "ThreeEntries", json::array({ { { "pos", 0 }, { "wins", 1 } }, { { "pos", 1 }, { "wins", 1 } }, { { "pos", 1 }, { "wins", 1 } } }), false, 0 },
        WinsCase { "NotAnArray", json(3), false, 0 },
        WinsCase { "SameSeatTwice", json::array({ { { "pos", 1 }, { "wins", 0 } }, { { "pos", 1 }, { "wins", 3 } } }), true, 0 },
        WinsCase { "SeatOutOfRange", json::array({ { { "pos", 0 }, { "wins", 0 } }, { { "pos", 4 }, { "wins", 3 } } }), true, 0 }));

TEST_F(EndingResponseTest, BadCardsOrSeatsFailTheHandEnd)
{
    // Each round starts from a fresh message, so exactly one field is bad at a time. Card 54 is
    // one past the last joker, -2 lies below the deck, and seat 2 does not exist at a table with
    // seats 0 and 1.
    for (auto [key, value] : std::vector<std::pair<const char*, json>> { { "thrown", 54 }, { "deadwood", json { 3, -2 } }, { "pos", 2 } }) {
        auto message = HandEnd(false);
        message[key] = value;
        EXPECT_ANY_THROW(EndingResponse::FromGameFinishedJson(message)) << key;
    }
    auto message = HandEnd(false);
    // A missing required flag fails the read too, instead of counting as false.
    message.erase("is_gin");
    EXPECT_ANY_THROW(EndingResponse::FromGameFinishedJson(message));
}

TEST_F(EndingResponseTest, LeaveEndIsACompletedMatch)
{
    auto message = HandEnd(true);
    message["_c"] = "g_13";
    message["is_idle"] = true;
    auto reading = EndingResponse::FromGameFinishedOnLeaveJson(message);
    EXPECT_EQ(reading.response.EndType, qb::GameEndType::Leave);
    EXPECT_TRUE(reading.response.IsCompleted);
    EXPECT_TRUE(reading.response.Idle);
    EXPECT_EQ(reading.response.WinnerPlId, 42);
    EXPECT_EQ(reading.response.MyPoints, 80);
    // The sample message does contain a group, but the leave reader does not take over the cards.
    EXPECT_TRUE(reading.response.Groups.empty());
}

TEST_F(EndingResponseTest, RestoredResultKeepsWhatWasReadBeforeAFailure)
{
    auto restored = EndingResponse::FromGameEndResultJson({ { "point_gap", 10 }, { "pot_multiplier", 3 }, { "total_pot", 500 },
        { "is_completed", true }, { "winner_pl_id", 41 }, { "streak_xp", 7 } });
    EXPECT_EQ(restored.TotalPot, 500);
    EXPECT_TRUE(restored.MyWin());
    EXPECT_EQ(restored.StreakXp, 7);
    EXPECT_FALSE(restored.WinSummaryData);
    // Here the read fails after the gap and the multiplier, as the pot and later fields are
    // missing. The multiplier survives and the exception shows up only in the log.
    auto partial = EndingResponse::FromGameEndResultJson({ { "point_gap", 10 }, { "pot_multiplier", 3 } });
    EXPECT_EQ(partial.PotMultiplier, 3);
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Exception, "FromGameEndResultJson"));
}

// The parameters are the seat that finished the hand, whether it was undercut, and whether seat 0
// wins the round.
class RoundWinTest : public testing::TestWithParam<std::tuple<int, bool, bool>> {};

TEST_P(RoundWinTest, UndercutTurnsTheHandOver)
{
    auto [finisher, undercut, myWin] = GetParam();
    EndingResponse response;
    response.Pos = finisher;
    response.Undercut = undercut;
    EXPECT_EQ(response.MyRoundWin(0), myWin);
}

// Seat 0 wins by finishing without an undercut, or when seat 1 finishes and is undercut. The other
// two combinations lose.
INSTANTIATE_TEST_SUITE_P(Seats, RoundWinTest,
    testing::Values(std::tuple { 0, false, true }, std::tuple { 0, true, false }, std::tuple { 1, true, true }, std::tuple { 1, false, false }));

TEST(NoCardsLeftTest, RecordWithoutSourceHasANeverCancelledToken)
{
    EndingResponse response;
    response.EndType = qb::GameEndType::NoCardsLeft;
    EXPECT_FALSE(response.IsCompleted);
    // Without a source the accessor still returns a usable token, one that can never be cancelled,
    // so a caller need not check for a source first.
    EXPECT_FALSE(response.AnimationCancellationToken().CanBeCanceled());
    response.AnimationCancellationTokenSource = std::make_shared<engine::CancellationTokenSource>();
    response.AnimationCancellationTokenSource->Cancel();
    // The token is fetched after Cancel and still reports the request, so code that asks late also
    // learns of it.
    EXPECT_TRUE(response.AnimationCancellationToken().IsCancellationRequested());
}

}
