/*
 * Checks how the challenge manager keeps its daily and weekly lists through sign-in, pushes and
 * claims, which events it raises, and how challenges count as seen. The fixture turns five of the
 * manager's events into strings in one shared vector, so a comparison covers order as well as
 * content. Sign-in has to come first, because a push before it is dropped. Claims and some pushes
 * go through the action dispatcher to cover the message parsing. The last suite checks the texts
 * of a challenge without any manager.
 */
#include "engine/PlayerPrefs.h"
#include "foundation/StorageManager.h"
#include "progression/ChallengeActionDispatcher.h"
#include "progression/ChallengeManager.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace qb::test {
namespace {

using json = nlohmann::json;

json Challenge(int id, bool daily, bool weekly, int64_t progress = 0, bool completed = false)
{
    return { { "id", id }, { "scenario", "Win {g} games" }, { "current_progress", progress }, { "goal", 5 }, { "bet", 0 },
        { "reward_chips", 1000 }, { "reward_tokens", 1 }, { "reward_challenge_points", 5 }, { "is_completed", completed },
        { "is_daily", daily }, { "is_weekly", weekly }, { "expires_in", 1000 } };
}

// Subscribes before any test signs in, so an event raised during sign-in would show up too. The
// subscriptions live in the fixture's set, next to the vector that their lambdas write to.
class ChallengeManagerTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        challenges = ChallengeManager::Instance();
        listeners += ChallengeManager::OnChallengeAdded.Subscribe([this](const ChallengeData& c) { events.push_back("added " + std::to_string(c.Id)); });
        listeners += ChallengeManager::OnChallengeRemoved.Subscribe([this](const ChallengeData& c) { events.push_back("removed " + std::to_string(c.Id)); });
        listeners += ChallengeManager::OnChallengesUpdated.Subscribe([this] { events.push_back("updated"); });
        listeners += ChallengeManager::OnChallengeProgressed.Subscribe([this](const ChallengeData& c, int64_t before) {
            events.push_back("progressed " + std::to_string(c.Id) + " from " + std::to_string(before));
        });
        listeners += ChallengeManager::OnChallengeRewardClaimed.Subscribe([this](int32_t id, int64_t chips, int64_t tokens, int64_t points) {
            events.push_back("claimed " + std::to_string(id) + " " + std::to_string(chips) + "/" + std::to_string(tokens) + "/" + std::to_string(points));
        });
    }
    void Authorize(json daily, json weekly)
    {
        challenges->Authorized({ { "daily", std::move(daily) }, { "weekly", std::move(weekly) }, { "daily_refreshes_in", 3600000 },
            { "weekly_refreshes_in", 86400000LL * 7 } });
    }
    std::vector<int32_t> Ids(const std::optional<ChallengeManager::List>& list) const
    {
        std::vector<int32_t> ids;
        // A list that is absent because nobody signed in gives the same empty result as an empty
        // list, so this helper cannot tell the two apart.
        for (const auto& c : list.value_or(ChallengeManager::List {}))
            ids.push_back(c.Id);
        return ids;
    }

    ChallengeManager* challenges { nullptr };
    std::vector<std::string> events;
    engine::SubscriptionSet listeners;
};

// A known id is replaced where it stands and reports its earlier progress; an unknown one is
// appended and reported as added. Either way "updated" follows.
TEST_F(ChallengeManagerTest, APushReplacesInPlaceOrAppendsByKind)
{
    Authorize(json::array({ Challenge(1, true, false), Challenge(2, true, false) }), json::array({ Challenge(3, false, true) }));
    EXPECT_TRUE(events.empty());
    challenges->UpdateChallenge(Challenge(1, true, false, 3));
    EXPECT_EQ(Ids(challenges->DailyChallenges()), (std::vector<int32_t> { 1, 2 }));
    EXPECT_EQ(challenges->DailyChallenges()->front().CurrentProgress, 3);
    challenges->UpdateChallenge(Challenge(3, false, true, 2));
    // Flagged both daily and weekly, id 7 ends up in the daily list only. Id 9 carries neither
    // flag: it is still announced as added, but neither list holds it.
    challenges->UpdateChallenge(Challenge(7, true, true));
    challenges->UpdateChallenge(Challenge(8, false, true));
    challenges->UpdateChallenge(Challenge(9, false, false));
    EXPECT_EQ(events, (std::vector<std::string> { "progressed 1 from 0", "updated", "progressed 3 from 0", "updated", "added 7", "updated",
                          "added 8", "updated", "added 9", "updated" }));
    EXPECT_EQ(Ids(challenges->DailyChallenges()), (std::vector<int32_t> { 1, 2, 7 }));
    EXPECT_EQ(Ids(challenges->WeeklyChallenges()), (std::vector<int32_t> { 3, 8 }));
}

TEST_F(ChallengeManagerTest, APushBeforeTheSignInIsDroppedAndLogged)
{
    challenges->UpdateChallenge(Challenge(4, true, false));
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Exception, "UpdateChallenge"));
}

// Three answers are sent. Id 1 is in the list, so it is removed before the claim is reported. Id
// 42 is unknown, so only the claim is reported, with no removal or update. Result 1 means failure
// here, and id 3 stays. Reward kinds missing from the message count as 0, hence "500/0/0" and
// "0/2/5".
TEST_F(ChallengeManagerTest, AClaimRemovesTheChallengeAndReportsTheRewards)
{
    Authorize(json::array({ Challenge(1, true, false, 5, true) }), json::array({ Challenge(3, false, true) }));
    EXPECT_TRUE(challenges->HasCompletedChallenges());
    auto* dispatcher = engine::GameObject::Create("Systems")->AddComponent<ChallengeActionDispatcher>();
    dispatcher->OnReadMessage({ { "_c", "cha_2" }, { "result", 0 }, { "id", 1 }, { "reward", { { "chip", 500 } } } });
    dispatcher->OnReadMessage({ { "_c", "cha_2" }, { "result", 0 }, { "id", 42 }, { "reward", { { "token", 2 }, { "cp", 5 } } } });
    dispatcher->OnReadMessage({ { "_c", "cha_2" }, { "result", 1 }, { "id", 3 }, { "reward", json::object() } });
    EXPECT_EQ(events, (std::vector<std::string> { "removed 1", "updated", "claimed 1 500/0/0", "claimed 42 0/2/5" }));
    EXPECT_FALSE(challenges->HasCompletedChallenges());
    EXPECT_EQ(Ids(challenges->WeeklyChallenges()), std::vector<int32_t> { 3 });
}

// The empty sign-in is needed, since pushes before it are dropped. Without "is_daily" the record
// is still announced as added, but it reaches no daily list because the flag was never read. The
// second push is complete except for "amount", and that alone keeps it from raising anything.
TEST_F(ChallengeManagerTest, APartlyReadRecordIsKeptAndAProgressPushNeedsItsAmount)
{
    Authorize(json::array(), json::array());
    auto* dispatcher = engine::GameObject::Create("Systems")->AddComponent<ChallengeActionDispatcher>();
    json partial = Challenge(5, true, false);
    partial.erase("is_daily");
    dispatcher->OnReadMessage({ { "_c", "cha_1" }, { "amount", 1 }, { "challenge", partial } });
    dispatcher->OnReadMessage({ { "_c", "cha_1" }, { "challenge", Challenge(6, true, false) } });
    EXPECT_EQ(events, (std::vector<std::string> { "added 5", "updated" }));
    EXPECT_TRUE(challenges->DailyChallenges()->empty());
}

// The two stored ids are what the device remembers as last seen. The field unseen is the expected
// answer before marking, and marking tells whether the first marking raises its event; the two can
// differ.
struct SeenCase {
    const char* name;
    int storedDaily;
    int storedWeekly;
    std::vector<int> dailyIds;
    std::vector<int> weeklyIds;
    bool unseen;
    bool marking;
};

class ChallengeSeenTest : public ChallengeManagerTest, public testing::WithParamInterface<SeenCase> {};

TEST_P(ChallengeSeenTest, UnseenChallengesAreTheOnesAboveTheStoredIds)
{
    const auto& param = GetParam();
    engine::PlayerPrefs::SetInt(StorageManager::KeyLastDailyChallengeId, param.storedDaily);
    engine::PlayerPrefs::SetInt(StorageManager::KeyLastWeeklyChallengeId, param.storedWeekly);
    // Init has to follow the writes above, because it loads the stored ids that the manager
    // compares against.
    StorageManager::Instance()->Init();
    json daily = json::array();
    for (int id : param.dailyIds)
        daily.push_back(Challenge(id, true, false));
    json weekly = json::array();
    for (int id : param.weeklyIds)
        weekly.push_back(Challenge(id, false, true));
    Authorize(daily, weekly);
    EXPECT_EQ(challenges->HasUnseenChallenges(), param.unseen);
    int marked = 0;
    auto subscription = ChallengeManager::OnChallengesMarkedAsSeen.Subscribe([&] { ++marked; });
    challenges->MarkChallengesSeen();
    // The second call finds the stored ids already up to date and raises nothing, so the count
    // never passes 1.
    challenges->MarkChallengesSeen();
    EXPECT_EQ(marked, param.marking ? 1 : 0);
    EXPECT_FALSE(challenges->HasUnseenChallenges());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(StorageManager::KeyLastDailyChallengeId), challenges->MaxDailyChallengeId());
}

// "LowerSetIsNotUnseenButStored" separates the two flags: the highest daily id 7 is below the
// stored 12, so nothing is unseen, yet 7 differs from 12 and is written with an event. With
// "AllSeen", 7 and 9 equal the stored ids and nothing happens. The names become test names, so
// they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(StoredIds, ChallengeSeenTest,
    testing::Values(SeenCase { "NewDaily", 0, 0, { 5, 7 }, {}, true, true }, SeenCase { "AllSeen", 7, 9, { 5, 7 }, { 9 }, false, false },
        SeenCase { "LowerSetIsNotUnseenButStored", 12, 9, { 5, 7 }, { 9 }, false, true },
        SeenCase { "NewWeekly", 7, 3, { 5, 7 }, { 9 }, true, true }, SeenCase { "Empty", 0, 0, {}, {}, false, false }),
    [](const auto& info) { return std::string(info.param.name); });

struct TextCase {
    const char* scenario;
    int64_t goal;
    int64_t bet;
    const char* withGoal;
    const char* betText;
};

class ChallengeTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(ChallengeTextTest, TheGoalAndStakeReadShort)
{
    ChallengeData data;
    data.Scenario = GetParam().scenario;
    data.Goal = GetParam().goal;
    data.Bet = GetParam().bet;
    EXPECT_EQ(data.ScenarioWithGoal(), GetParam().withGoal);
    EXPECT_EQ(data.BetLimitationText(), GetParam().betText);
}

// Every {g} is replaced, not just the first, and amounts are shortened: 1500 reads 1.5K and 2000
// reads 2K. A scenario without the placeholder is left as it is. A bet of 0 or below, such as -5,
// means no minimum.
INSTANTIATE_TEST_SUITE_P(Texts, ChallengeTextTest,
    testing::Values(TextCase { "Win {g} games", 1500, 0, "Win 1.5K games", "With any bet" },
        TextCase { "Play {g} games, {g} in a row", 3, 2000, "Play 3 games, 3 in a row", "With min. 2K bets" },
        TextCase { "Score points", 10, -5, "Score points", "With any bet" }));

}
}
