/*
 * Checks how LeagueManager turns server JSON into league state and events, from single records up
 * to whole dispatcher messages. Small builders make divisions, ranking rows and progress blocks,
 * and tests alter or remove keys to reach the edge cases. LeagueManagerTest writes the progress
 * and promotion events into one list of strings, so their order can be compared along with their
 * content. Parameter tables cover the direction of a rank change and the zone of a rank, and the
 * last test covers badge paths.
 */
#include "account/UserManager.h"
#include "engine/GameObject.h"
#include "engine/WallClock.h"
#include "foundation/SpritePaths.h"
#include "net/UserActionDispatcher.h"
#include "progression/LeagueActionDispatcher.h"
#include "progression/LeagueManager.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace qb::test {
namespace {

using json = nlohmann::json;
constexpr int Me = 4242;

// A region of 0 leaves out that whole block, tier and chips included, which is how a division
// without promotion or demotion is sent. With the defaults, ranks 1 to 3 promote and 8 to 10
// demote.
json Division(int id, int tier, int promoteRegion = 3, int demoteRegion = 3, int capacity = 10)
{
    json division = { { "id", id }, { "tier", tier }, { "label", "Silver" }, { "sub_level", 2 }, { "badge_asset", "league_silver" },
        { "is_instant_promotable", true }, { "reward_tokens", 4 }, { "capacity", capacity } };
    if (promoteRegion)
        division.update({ { "promote_tier", tier + 1 }, { "promote_chips", 50000 }, { "promote_region", promoteRegion } });
    if (demoteRegion)
        division.update({ { "demote_tier", tier - 1 }, { "demote_region", demoteRegion } });
    return division;
}

// The player id travels as text, and id 0 is written as an empty string.
json Row(int plId, int rank, int64_t score)
{
    return { { "pl_id", plId ? std::to_string(plId) : "" }, { "score", score }, { "rank", rank }, { "name", "P" + std::to_string(rank) },
        { "avatar_id", 1 } };
}

// Rival 7 leads the list; without myRank the player has no row in it at all. The division's id is
// 100 plus its tier, so tier 2 gets id 102.
json Progress(int divisionTier, std::optional<int> myRank, int64_t myScore = 1000)
{
    json list = json::array({ Row(7, 1, 9000) });
    if (myRank)
        list.push_back(Row(Me, *myRank, myScore));
    return { { "week_ends_at", "2026-12-31 23:59:59.0" }, { "division", Division(100 + divisionTier, divisionTier) }, { "list", list } };
}

class LeagueManagerTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The player's own row is recognised by this id, so it must be set before any progress is
        // loaded.
        UserManager::Instance()->ProfileId = Me;
        leagues = LeagueManager::Instance();
        listeners += LeagueManager::OnLeagueProgressUpdated.Subscribe([this](ProgressChangeDirection direction) {
            events.push_back("progress " + std::to_string(int(direction)));
        });
        listeners += LeagueManager::OnInstantPromoted.Subscribe([this](const LeagueDivisionData& from, const LeagueDivisionData& to) {
            events.push_back("promoted " + std::to_string(from.Tier) + ">" + std::to_string(to.Tier));
        });
    }
    // The events are static and the handlers capture this fixture, so they are unsubscribed before
    // the engine goes down and the fixture is destroyed.
    void TearDown() override
    {
        listeners.Reset();
        EngineTest::TearDown();
    }

    LeagueManager* leagues { nullptr };
    std::vector<std::string> events;
    engine::SubscriptionSet listeners;
};

TEST_F(LeagueManagerTest, TheFirstProgressMovesNothingAndAHigherTierIsAnInstantPromotion)
{
    // With no earlier progress to compare, the first one reports direction 0 and no promotion,
    // although it sets the rank to 5.
    leagues->Authorized({ { "divisions", json::array({ Division(101, 1), Division(102, 2) }) }, { "league_progress", Progress(1, 5) } });
    EXPECT_EQ(events, std::vector<std::string> { "progress 0" });
    EXPECT_EQ(leagues->Rank, 5);
    // The tier rises from 1 to 2 while the rank number worsens from 5 to 8. The promotion is
    // announced before the progress event, and the division left behind is kept in PrevDivision.
    leagues->UpdateLeagueProgress(Progress(2, 8));
    EXPECT_EQ(events, (std::vector<std::string> { "progress 0", "promoted 1>2", "progress 1" }));
    ASSERT_TRUE(leagues->PrevDivision);
    EXPECT_EQ(leagues->PrevDivision->Tier, 1);
}

// An empty rank means the player is missing from the list, whereas withList false removes the list
// itself. The two differ: the first gives rank 0, the second keeps the rank known before.
struct DirectionCase {
    const char* name;
    std::optional<int> previousRank;
    int previousTier;
    std::optional<int> rank;
    int tier;
    bool withList;
    ProgressChangeDirection expected;
    int expectedRank;
};

class LeagueDirectionTest : public LeagueManagerTest, public testing::WithParamInterface<DirectionCase> {};

TEST_P(LeagueDirectionTest, TheDirectionFollowsTheRanks)
{
    const auto& c = GetParam();
    // Twice, so that the rank before is the previous rank too.
    leagues->SetLeagueProgress(Progress(c.previousTier, c.previousRank));
    leagues->SetLeagueProgress(Progress(c.previousTier, c.previousRank));
    events.clear();
    json progress = Progress(c.tier, c.rank);
    if (!c.withList)
        progress.erase("list");
    leagues->SetLeagueProgress(progress);
    // The last entry is compared because a promotion event, if there were one, would come ahead of
    // the progress event.
    EXPECT_EQ(events.back(), "progress " + std::to_string(int(c.expected)));
    EXPECT_EQ(leagues->Rank, c.expectedRank);
}

// A smaller rank number than before is an upgrade and anything else a downgrade, so 5 to 3 goes up
// and 5 to 5 goes down. A drop from tier 3 to 2 does not override this: 5 to 2 is still an
// upgrade. Without a list the sent rank 2 is never seen and 5 stays 5. A player missing from the
// list gets rank 0, which is below 5 and so counts as an upgrade.
INSTANTIATE_TEST_SUITE_P(Cases, LeagueDirectionTest,
    testing::Values(DirectionCase { "RankThreeAfterFive", 5, 3, 3, 3, true, ProgressChangeDirection::Upgrade, 3 },
        DirectionCase { "UnchangedRankIsDowngrade", 5, 3, 5, 3, true, ProgressChangeDirection::Downgrade, 5 },
        DirectionCase { "LowerTierFollowsRanks", 5, 3, 2, 2, true, ProgressChangeDirection::Upgrade, 2 },
        DirectionCase { "WithoutListKeepsRanks", 5, 3, 2, 3, false, ProgressChangeDirection::Downgrade, 5 },
        DirectionCase { "NotInListRanksZero", 5, 3, std::nullopt, 3, true, ProgressChangeDirection::Upgrade, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

struct ZoneCase {
    const char* name;
    int promoteRegion;
    int demoteRegion;
    int rank;
    LeagueZone zone;
};

class LeagueZoneTest : public testing::TestWithParam<ZoneCase> {};

TEST_P(LeagueZoneTest, ARankFallsInItsZone)
{
    const auto& c = GetParam();
    engine::ConsoleCapture console;
    const json raw = Division(1, 2, c.promoteRegion, c.demoteRegion);
    const auto division = *LeagueDivisionData::FromJson(&raw);
    EXPECT_EQ(division.FindZone(c.rank), c.zone);
    EXPECT_EQ(division.IsRankInPromotion(c.rank), c.zone == LeagueZone::Green);
    // The demotion zone is counted back from the capacity, which is 10 here. A region of 3 starts
    // it at rank 8, and a region of 0 starts it at rank 11.
    EXPECT_EQ(division.IsRankInDemotion(c.rank), c.rank > 10 - c.demoteRegion);
}

// The cases sit on both sides of each border: 3 and 4 for promotion, 7 and 8 for demotion. Without
// a demotion region rank 10 is still yellow, but rank 11 lies beyond the capacity and turns red.
INSTANTIATE_TEST_SUITE_P(Cases, LeagueZoneTest,
    testing::Values(ZoneCase { "TopIsGreen", 3, 3, 1, LeagueZone::Green }, ZoneCase { "LastPromoting", 3, 3, 3, LeagueZone::Green },
        ZoneCase { "Safe", 3, 3, 4, LeagueZone::Yellow }, ZoneCase { "LastSafe", 3, 3, 7, LeagueZone::Yellow },
        ZoneCase { "Demoting", 3, 3, 8, LeagueZone::Red }, ZoneCase { "NoPromotionRegion", 0, 3, 1, LeagueZone::Yellow },
        ZoneCase { "NoDemotionRegion", 3, 0, 10, LeagueZone::Yellow }, ZoneCase { "PastCapacity", 3, 0, 11, LeagueZone::Red }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LeagueRecordsTest, DivisionsReadTheirBlocksLabelsAndExactAmounts)
{
    engine::ConsoleCapture console;
    json raw = Division(5, 4);
    raw["promote_chips"] = 9007199254740993LL; // not representable as a float
    // Both keys are sent as false and still read as true, because their presence is what counts
    // and not their value.
    raw["is_min"] = false;
    raw["is_max"] = false;
    const auto division = *LeagueDivisionData::FromJson(&raw);
    EXPECT_EQ(division.PromoteChips, 9007199254740993LL);
    EXPECT_TRUE(division.IsMin);
    EXPECT_TRUE(division.IsMax);
    EXPECT_EQ(division.LabelWithTier(), "Silver II");
    auto labelled = [&](int subLevel) {
        auto copy = division;
        copy.SubLevel = subLevel;
        return copy.LabelWithTier();
    };
    // Level 0 is written as a plain digit, and a level without a numeral, such as 9, leaves the
    // label ending in its space.
    EXPECT_EQ(labelled(0), "Silver 0");
    EXPECT_EQ(labelled(9), "Silver ");

    json bare = Division(6, 1, 0, 0);
    bare["promote_tier"] = 9; // ignored without a promote region
    const auto noBlocks = *LeagueDivisionData::FromJson(&bare);
    EXPECT_EQ(noBlocks.PromoteTier, 0);
    EXPECT_EQ(noBlocks.PromoteRegion, 0);
    EXPECT_FALSE(LeagueDivisionData::FromJson(nullptr));

    json broken = Division(7, 2);
    // A missing key stops the reading there without throwing to the caller. What was read before
    // it stays, such as sub level 2, what comes after keeps its default, such as capacity 0, and
    // the exception is logged.
    broken.erase("badge_asset");
    const auto partial = *LeagueDivisionData::FromJson(&broken);
    EXPECT_EQ(partial.SubLevel, 2);
    EXPECT_EQ(partial.Capacity, 0);
    EXPECT_TRUE(console.Contains(engine::LogLevel::Exception, "LeagueDivisionData"));

    // The score is 2^62 + 1, which a double would round, so it has to be read as a 64-bit integer.
    // An empty player id becomes 0 and a missing name stays unset.
    const auto row = LeagueRankingData::FromJson({ { "pl_id", "" }, { "score", 4611686018427387905LL }, { "rank", 2 }, { "avatar_id", 3 } });
    EXPECT_EQ(row.PlId, 0);
    EXPECT_EQ(row.Score, 4611686018427387905LL);
    EXPECT_FALSE(row.Name);
    // Equal previous and next tiers mean the player stayed. The score may be absent and then reads
    // as 0.
    const auto result = LeagueResultData::FromJson({ { "id", 1 }, { "reward_tokens", 0 }, { "rank", 4 }, { "next_tier", 3 }, { "prev_tier", 3 } });
    EXPECT_TRUE(result.IsStay());
    EXPECT_EQ(result.Score, 0);
}

TEST_F(LeagueManagerTest, WelcomeFinalizingAndTheWeekEndAreReadAsSent)
{
    json progress = Progress(1, 1);
    // Null counts as not sent for the welcome, and a null week end gives the default DateTime.
    progress["welcomed_at"] = nullptr;
    progress["week_ends_at"] = nullptr;
    leagues->SetLeagueProgress(progress);
    EXPECT_FALSE(leagues->ShowWelcome);
    EXPECT_FALSE(leagues->IsFinalizing);
    EXPECT_EQ(leagues->WeekEndsAtDate(), DateTime {});

    progress["welcomed_at"] = "2026-12-21 00:00:00";
    // Like is_min above, this key switches its flag on by being present, even with the value
    // false.
    progress["is_finalizing"] = false;
    // The week end is readable with exactly one digit after the seconds; the text form then drops
    // that fraction.
    progress["week_ends_at"] = "2026-12-31 23:59:59.5";
    leagues->SetLeagueProgress(progress);
    EXPECT_TRUE(leagues->ShowWelcome);
    EXPECT_TRUE(leagues->IsFinalizing);
    EXPECT_EQ(DateExtensions::ToDateTimeText(leagues->WeekEndsAtDate()), "2026-12-31 23:59:59");

    engine::WallClock::SetLocal({ 2026, 12, 28, 10, 0, 0 });
    // No fraction and a two-digit fraction are both unreadable. The fallback is a week from now:
    // 28 December 10:00 becomes 4 January 10:00, with an error logged.
    for (const char* unreadable : { "2026-12-31 23:59:59", "2026-12-31 23:59:59.50" }) {
        leagues->WeekEndsAt = unreadable;
        EXPECT_EQ(DateExtensions::ToDateTimeText(leagues->WeekEndsAtDate()), "2027-01-04 10:00:00") << unreadable;
    }
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "cannot be read"));
}

TEST_F(LeagueManagerTest, AMalformedProgressStopsTheUpdateWithoutAnEvent)
{
    json progress = Progress(1, 1);
    progress.erase("week_ends_at");
    EXPECT_THROW(leagues->SetLeagueProgress(progress), std::exception);
    progress["week_ends_at"] = 17;
    EXPECT_THROW(leagues->SetLeagueProgress(progress), std::exception);
    // The progress is well formed this time; it is the missing divisions list that throws.
    EXPECT_THROW(leagues->Authorized({ { "league_progress", Progress(1, 1) } }), std::exception);
    EXPECT_TRUE(events.empty());
    // The failed updates must not leave a division behind, or a later progress would be compared
    // with one that was never fully loaded.
    EXPECT_FALSE(leagues->Division);
    // At sign-in the fault is logged and the rest of the authorize reply goes on.
    EXPECT_NO_THROW(UserActionDispatcher::WhenLeaguesReceived.Raise(json::object()));
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Exception, "leagues could not be read"));
}

TEST_F(LeagueManagerTest, TheDispatcherHandsEachCodeToTheManager)
{
    auto* dispatcher = engine::GameObject::Create("Systems")->AddComponent<LeagueActionDispatcher>();
    // Both divisions have tier 1, so the lookup by tier must return the first while the lookup by
    // id still reaches the second. Without league_progress no event is raised.
    leagues->Authorized({ { "divisions", json::array({ Division(101, 1), Division(102, 1) }) },
        { "prev_league_result", { { "id", 9 }, { "reward_tokens", 2 }, { "rank", 1 }, { "next_tier", 2 }, { "prev_tier", 1 } } } });
    EXPECT_EQ(leagues->FindDivisionByTier(1)->Id, 101);
    EXPECT_EQ(leagues->FindDivisionById(102)->Id, 102);
    EXPECT_EQ(leagues->FindDivisionByTier(5), nullptr);
    EXPECT_TRUE(events.empty());

    // A reply without league_progress is ignored; the single event below comes from the second
    // message.
    dispatcher->OnReadMessage({ { "_c", "lea_1" } });
    dispatcher->OnReadMessage({ { "_c", "lea_1" }, { "league_progress", Progress(1, 2) } });
    EXPECT_EQ(events, std::vector<std::string> { "progress 0" });
    // An error code keeps the result, so it can still be shown, and a result of 0 clears it.
    dispatcher->OnReadMessage({ { "_c", "lea_3" }, { "result", 80008001 } });
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "Error reading league result, code = 80008001"));
    EXPECT_TRUE(leagues->PrevLeagueResult);
    dispatcher->OnReadMessage({ { "_c", "lea_3" }, { "result", 0 } });
    EXPECT_FALSE(leagues->PrevLeagueResult);
    dispatcher->OnReadMessage({ { "_c", "lea_4" } });
    // Without is_completed the message starts finalizing, and with it set to true it ends
    // finalizing. The last three messages, lea_4 included, add two progress events between them.
    dispatcher->OnReadMessage({ { "_c", "lea_5" } });
    EXPECT_TRUE(leagues->IsFinalizing);
    dispatcher->OnReadMessage({ { "_c", "lea_5" }, { "is_completed", true } });
    EXPECT_FALSE(leagues->IsFinalizing);
    EXPECT_EQ(events, (std::vector<std::string> { "progress 0", "progress 0", "progress 0" }));

    int cupsUpdated = 0;
    auto cups = LeagueManager::OnLeagueCupsUpdated.Subscribe([&] { ++cupsUpdated; });
    // The second cup has no tier and is dropped, but the first is kept and the update is still
    // announced once.
    dispatcher->OnReadMessage({ { "_c", "lea_2" }, { "cups", json::array({ { { "week", 3 }, { "tier", 2 } }, { { "week", 4 } } }) } });
    EXPECT_EQ(cupsUpdated, 1);
    ASSERT_EQ(leagues->LeagueCups().size(), 1u);
    EXPECT_EQ(leagues->LeagueCups()[0].week, 3);
}

TEST(LeagueBadgePathTest, OnlyAPlainBadgeNameBecomesAPath)
{
    // Letters, digits, underscores, hyphens and single dots pass. Separators, spaces, double dots
    // and an empty name lead to the unknown badge, so a name from the server cannot point outside
    // the leagues folder.
    EXPECT_EQ(SpritePaths::LeagueBadge("league_gold-2.v1"), "Sprites/Leagues/league_gold-2.v1");
    for (const char* unsafe : { "", "../Avatars/Avatar-1", "a/b", "gold..", "gold badge", "gold\\x" })
        EXPECT_EQ(SpritePaths::LeagueBadge(unsafe), "Sprites/Leagues/league_badge_unknown") << unsafe;
}

}
}
