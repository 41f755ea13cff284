/*
 * Checks a weekly league in which a player is ranked against nine rivals and moves between six
 * tiers. Scores come from AddGame or are set directly on the entry that Of returns, and EndWeek
 * then turns the rank into a result, a new tier and a cleared score. SetRivals fixes the rivals'
 * scores so that a chosen score gives a known rank. The last case puts several players in one
 * league to check that they share a leaderboard.
 */
#include "devserver/handlers/League.h"

#include <gtest/gtest.h>

namespace devserver {
namespace {

constexpr int Player = 1001;

// Nine rivals scoring 1000 to 9000, so a score places the player where the test wants.
void SetRivals(League& league, int profileId)
{
    auto& entry = league.Of(profileId);
    // The entry's own rivals are cleared first, so the ranks depend on the scores below alone.
    entry.rivals.clear();
    for (int i = 1; i < League::Capacity; ++i)
        entry.rivals.push_back({ "Rival", 0, 1000 * i });
}

// A starting tier and score with the rank, tier and reward expected once the week has ended.
struct WeekEndCase {
    const char* name;
    int tier;
    int64_t score;
    int rank;
    int nextTier;
    int rewardTokens;
};

class LeagueWeekEndTest : public testing::TestWithParam<WeekEndCase> {};

TEST_P(LeagueWeekEndTest, TheWeekEndMovesThePlayerByRank)
{
    const auto& c = GetParam();
    League league;
    // A reference into the league, so the checks after EndWeek see the changed entry.
    auto& entry = league.Of(Player);
    entry.tier = c.tier;
    // EndWeek passes over a player who has not played, and setting the score directly does not
    // count as playing.
    entry.attempted = true;
    SetRivals(league, Player);
    entry.score = c.score;
    const int week = league.Week();

    // Returns the ids of the players who got a result.
    EXPECT_EQ(league.EndWeek(), std::vector<int> { Player });
    ASSERT_TRUE(entry.result);
    EXPECT_EQ(entry.result->rank, c.rank);
    EXPECT_EQ(entry.result->prevTier, c.tier);
    EXPECT_EQ(entry.result->nextTier, c.nextTier);
    EXPECT_EQ(entry.result->rewardTokens, c.rewardTokens);
    // The result keeps the finished week's score, while the entry itself goes back to 0 for the
    // new week.
    EXPECT_EQ(entry.result->score, c.score);
    EXPECT_EQ(entry.tier, c.nextTier);
    EXPECT_EQ(entry.score, 0);
    EXPECT_FALSE(entry.attempted);
    EXPECT_EQ(league.Week(), week + 1);
    // Only first place earns a cup, and it does so in the highest tier as well, where there is no
    // promotion.
    EXPECT_EQ(entry.cups.size(), c.rank == 1 ? 1u : 0u);
}

// A score of 7500 is below only 8000 and 9000, so it ranks third; 2500 has seven rivals above it
// and ranks eighth. The top three go up, the last three go down, and tiers 1 and 6 stop the move
// at either end.
INSTANTIATE_TEST_SUITE_P(Cases, LeagueWeekEndTest,
    testing::Values(WeekEndCase { "FirstPromotesAndIsPaid", 2, 9500, 1, 3, 4 },
        WeekEndCase { "ThirdPromotes", 2, 7500, 3, 3, 4 }, WeekEndCase { "FourthStays", 2, 6500, 4, 2, 0 },
        WeekEndCase { "SeventhStays", 2, 3500, 7, 2, 0 }, WeekEndCase { "EighthDemotes", 2, 2500, 8, 1, 0 },
        WeekEndCase { "LastOfTheLowestStays", 1, 0, 10, 1, 0 }, WeekEndCase { "FirstOfTheHighestStays", 6, 9500, 1, 6, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LeagueTest, APlayerWhoDidNotPlayKeepsTheDivisionAndGetsNoResult)
{
    League league;
    league.Of(Player).tier = 3;
    EXPECT_TRUE(league.EndWeek().empty());
    EXPECT_EQ(league.Of(Player).tier, 3);
    EXPECT_FALSE(league.Of(Player).result);
}

TEST(LeagueTest, GamesAddToTheScoreAndTheDivisionsChipsPromoteAtOnce)
{
    League league;
    // A lost game also adds to the score and marks the week as played.
    league.AddGame(Player, true);
    league.AddGame(Player, false);
    EXPECT_EQ(league.Of(Player).score, League::WinScore + League::LossScore);
    EXPECT_TRUE(league.Of(Player).attempted);
    // One win short of the threshold, so the next win lands exactly on it. The promotion follows
    // without EndWeek being called.
    league.Of(Player).score = league.DivisionOfTier(1).promoteChips - League::WinScore;
    league.AddGame(Player, true);
    EXPECT_EQ(league.Of(Player).tier, 2);
}

TEST(LeagueTest, TheProgressListsTheRivalsAndThePlayerByScore)
{
    League league;
    SetRivals(league, Player);
    // Rivals at 5000 to 9000 are above 4500, which gives five rows before the player: index 5,
    // rank 6.
    league.Of(Player).score = 4500;
    const auto progress = league.ProgressJson(Player);
    const auto& list = progress["list"];
    ASSERT_EQ(list.size(), size_t(League::Capacity));
    EXPECT_EQ(list[5]["pl_id"], std::to_string(Player));
    EXPECT_EQ(list[5]["rank"], 6);
    EXPECT_EQ(league.RankOf(Player), 6);
    EXPECT_EQ(list[0]["score"], 9000);
    // The score was set by hand and no game was added, so the week still counts as not attempted.
    EXPECT_TRUE(progress["not_attempted"].get<bool>());
    const auto section = league.Section(Player);
    EXPECT_EQ(section["divisions"].size(), 6u);
    // The lowest division has nothing to demote to and the highest nothing to promote to, so those
    // fields are absent at the ends.
    EXPECT_TRUE(section["divisions"][0].contains("is_min"));
    EXPECT_FALSE(section["divisions"][0].contains("demote_region"));
    EXPECT_FALSE(section["divisions"][5].contains("promote_region"));
    EXPECT_FALSE(section.contains("prev_league_result"));
}

TEST(LeagueTest, PlayersOfOneDivisionWhoPlayedThisWeekShareTheirLeaderboard)
{
    League league;
    constexpr int Friend = 1002, Elsewhere = 1003, Idle = 1004;
    for (int id : { Player, Friend, Elsewhere, Idle })
        league.Of(id).name = "Player " + std::to_string(id);
    // This player differs from the others only by tier, and Idle only by having played no game, so
    // each absence below has one cause.
    league.Of(Elsewhere).tier = 2;
    for (int id : { Player, Friend, Elsewhere })
        league.AddGame(id, true);
    league.AddGame(Friend, true);
    const auto list = league.ProgressJson(Player)["list"];
    // The list keeps its fixed size, so real players take rows within it instead of making it
    // longer.
    ASSERT_EQ(list.size(), size_t(League::Capacity));
    // Finds a player's row by id, which the list holds as text; null means the player is not
    // listed.
    auto row = [&](int id) {
        for (const auto& entry : list)
            if (entry["pl_id"] == std::to_string(id))
                return entry;
        return nlohmann::json();
    };
    ASSERT_FALSE(row(Friend).is_null());
    EXPECT_EQ(row(Friend)["name"], "Player 1002");
    EXPECT_EQ(row(Friend)["score"], 2 * League::WinScore);
    EXPECT_TRUE(row(Elsewhere).is_null());
    EXPECT_TRUE(row(Idle).is_null());
    // Both see the same order: the friend with two wins above the player with one.
    EXPECT_LT(row(Friend)["rank"].get<int>(), row(Player)["rank"].get<int>());
    EXPECT_EQ(league.RankOf(Player), row(Player)["rank"].get<int>());
    // Ranks are taken before EndWeek, which clears the scores they rest on. The stored results
    // must agree with what the players saw during the week.
    const int friendRank = league.RankOf(Friend);
    const int playerRank = league.RankOf(Player);
    league.EndWeek();
    EXPECT_EQ(league.Of(Friend).result->rank, friendRank);
    EXPECT_EQ(league.Of(Player).result->rank, playerRank);
}

}
}
