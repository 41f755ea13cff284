/*
 * Feeds LevelManager hand-built JSON ladders and reward lists, then reads back its lookups,
 * progress, unclaimed rewards and events. The shared fixture installs the ladder seam, and its
 * Load sends both lists through one UpdateLevels call. The rise tests add UserManager: XP set
 * after the ladder is loaded picks the current level at once, while the report of a rise waits
 * until the manual clock is moved on.
 */
#include "account/LevelLadder.h"
#include "account/UserManager.h"
#include "progression/LevelManager.h"
#include "progression/ProgressionAnswers.h"
#include "engine/ManualClock.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace qb::test {
namespace {

using json = nlohmann::json;

// A zero nextXp or a false isMax leaves its key out instead of writing it, so these levels also
// exercise the reader's defaults. LevelJson(3, 250, 0, true) has reward 300, is_max true and no
// next_xp.
json LevelJson(int id, int minXp, int nextXp, bool isMax = false)
{
    json level { { "id", id }, { "reward_type", "chip" }, { "reward", 100 * id }, { "min_xp", minXp } };
    if (nextXp)
        level["next_xp"] = nextXp;
    if (isMax)
        level["is_max"] = true;
    return level;
}

// Each level ends where the next begins, and the last gets is_max in place of next_xp. { 0, 100,
// 250 } gives level 1 from 0 to 100, level 2 from 100 to 250 and level 3 from 250 up.
json Ladder(std::initializer_list<int> minimums)
{
    json levels = json::array();
    int id = 1;
    for (auto minimum = minimums.begin(); minimum != minimums.end(); ++minimum, ++id) {
        auto next = std::next(minimum);
        // At the last minimum, next equals end(), which must not be dereferenced; the conditional
        // tests for that before it reads *next.
        levels.push_back(LevelJson(id, *minimum, next == minimums.end() ? 0 : *next, next == minimums.end()));
    }
    return levels;
}

json Reward(int levelId, const char* type = "chip", int amount = 500)
{
    return { { "reward_type", type }, { "reward", amount }, { "level_id", levelId } };
}

class LevelManagerTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        LevelLadderSeam.Install(std::make_shared<LevelManagerLadder>());
        levels = LevelManager::Instance();
    }
    // Both keys are sent even when a test cares only about the ladder; the rewards are then an
    // empty array, not a missing key.
    void Load(const json& ladder, const json& rewards = json::array())
    {
        levels->UpdateLevels({ { "levels", ladder }, { "rewards", rewards } });
    }

    LevelManager* levels { nullptr };
};

// The name becomes the suffix of the generated test's name, so it must be unique within the suite
// and hold only letters, digits or underscores.
struct LookupCase {
    const char* name;
    std::vector<int> minimums;
    int xp;
    int expectedId; // 0: none
};

class LevelLookupTest : public LevelManagerTest, public testing::WithParamInterface<LookupCase> {};

TEST_P(LevelLookupTest, FindsTheHighestLevelReached)
{
    json ladder = json::array();
    // These levels carry neither next_xp nor is_max, so the lookup has only min_xp to go by. The
    // id is the position plus one.
    for (size_t i = 0; i < GetParam().minimums.size(); ++i)
        ladder.push_back(LevelJson(int(i) + 1, GetParam().minimums[i], 0));
    Load(ladder);
    const auto level = levels->GetLevelByXp(GetParam().xp);
    if (GetParam().expectedId == 0) {
        EXPECT_EQ(level, nullptr);
        return;
    }
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Id, GetParam().expectedId);
}

// A minimum is inclusive: 99 XP is still level 1 and 100 is level 2. XP below every minimum gives
// the first level, not null; null is left for an empty ladder. When two levels share a minimum,
// the later one wins.
INSTANTIATE_TEST_SUITE_P(Ladders, LevelLookupTest,
    testing::Values(LookupCase { "Zero", { 0, 100, 250 }, 0, 1 }, LookupCase { "JustBelow", { 0, 100, 250 }, 99, 1 },
        LookupCase { "AtMinimum", { 0, 100, 250 }, 100, 2 }, LookupCase { "FarAbove", { 0, 100, 250 }, 10000, 3 },
        LookupCase { "BelowEveryLevel", { 50, 100 }, 10, 1 }, LookupCase { "SameMinimumLaterWins", { 0, 100, 100 }, 150, 3 },
        LookupCase { "EmptyLadder", {}, 10, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

// Level 2 runs from 100 to 250, so 175 gives 75/150 = 0.5, 300 gives 200/150 = 1.3333 and 50 gives
// a negative fraction. Callers that draw the value must expect results outside 0 to 1. The top
// level gives 1 even at 0 XP, below its own minimum.
TEST_F(LevelManagerTest, ProgressIsTheFractionDoneAndIsNotClamped)
{
    Load(json::array({ LevelJson(1, 0, 100), LevelJson(2, 100, 250), LevelJson(3, 250, 0, true) }));
    const auto& ladder = levels->Levels();
    ASSERT_EQ(ladder.size(), 3u);
    EXPECT_FLOAT_EQ(ladder[1]->GetProgressPercentage(175), 0.5f);
    EXPECT_NEAR(ladder[1]->GetProgressPercentage(300), 1.3333f, 1e-3);
    EXPECT_LT(ladder[1]->GetProgressPercentage(50), 0);
    EXPECT_FLOAT_EQ(ladder[2]->GetProgressPercentage(0), 1);
    EXPECT_EQ(ladder[0]->NextLevel, ladder[1]);
    EXPECT_EQ(ladder[2]->NextLevel, nullptr);
    EXPECT_EQ(ladder[1]->Name(), "Level 2");
}

// With min_xp and next_xp both 100 the divisor would be 0. The result is then a plain step, 0 at
// 99 and 1 at 100, and the log names the level.
TEST_F(LevelManagerTest, ALevelWithoutSpanIsDoneOnceReachedInsteadOfDividingByZero)
{
    Load(json::array({ LevelJson(1, 100, 100), LevelJson(2, 100, 0, true) }));
    const auto& level = *levels->Levels().front();
    EXPECT_FLOAT_EQ(level.GetProgressPercentage(100), 1);
    EXPECT_FLOAT_EQ(level.GetProgressPercentage(99), 0);
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "Level 1 has no XP span"));
}

// The third level lacks min_xp, which ends the read with a logged exception. The two levels before
// it are kept and still linked to each other, so linking doesn't depend on the whole list being
// readable.
TEST_F(LevelManagerTest, OptionalKeysTakeTheirDefaultsAndABrokenLevelKeepsTheLadderReadSoFar)
{
    json broken = LevelJson(3, 250, 0);
    broken.erase("min_xp");
    Load(json::array({ { { "id", 1 }, { "reward_type", "key" }, { "reward", 1 }, { "min_xp", 0 } }, LevelJson(2, 100, 250), broken }));
    ASSERT_EQ(levels->Levels().size(), 2u);
    EXPECT_EQ(levels->Levels()[0]->NextXp, 0);
    EXPECT_FALSE(levels->Levels()[0]->IsMax);
    EXPECT_EQ(levels->Levels()[0]->NextLevel, levels->Levels()[1]);
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Exception, "Exception at UpdateLevels"));
}

TEST_F(LevelManagerTest, UnclaimedRewardsFromTheAuthorizeReplyRaiseNothing)
{
    int updates = 0;
    // Declared after the counter it captures by reference, so it is destroyed first.
    auto subscription = LevelManager::OnUnclaimedRewardsUpdated.Subscribe([&] { ++updates; });
    Load(Ladder({ 0, 100, 250 }), json::array({ Reward(2), Reward(3) }));
    EXPECT_EQ(levels->UnclaimedLevelRewardCount(), 2);
    EXPECT_TRUE(levels->HasUnclaimedLevelRewardForLevel(*levels->Levels()[1]));
    EXPECT_FALSE(levels->HasUnclaimedLevelRewardForLevel(*levels->Levels()[0]));
    EXPECT_EQ(updates, 0);
}

TEST_F(LevelManagerTest, ARefreshWithABrokenRewardKeepsTheRewardsBeforeItAndRaisesNothing)
{
    int updates = 0;
    auto subscription = LevelManager::OnUnclaimedRewardsUpdated.Subscribe([&] { ++updates; });
    json broken = Reward(4);
    broken.erase("level_id");
    levels->UpdateUnclaimedLevelRewards(json::array({ Reward(2), Reward(3), broken }));
    EXPECT_EQ(levels->UnclaimedLevelRewardCount(), 2);
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Exception, "Exception at UpdateUnclaimedLevelRewards"));
    // A sound list raises the event once, which shows that the zero above comes from the broken
    // entry and not from a handler that is never called.
    levels->UpdateUnclaimedLevelRewards(json::array({ Reward(2) }));
    EXPECT_EQ(updates, 1);
}

TEST_F(LevelManagerTest, AClaimClearsTheListThenReportsTheGrantedRewards)
{
    Load(Ladder({ 0, 100 }), json::array({ Reward(2) }));
    std::vector<std::string> order;
    std::vector<LevelReward> granted;
    auto updated = LevelManager::OnUnclaimedRewardsUpdated.Subscribe([&] { order.push_back("updated"); });
    auto claimed = LevelManager::OnLevelRewardsClaimed.Subscribe([&](const std::vector<LevelReward>& rewards) {
        order.push_back("claimed");
        granted = rewards;
    });
    // An empty grant still clears the list and raises both events. The order is compared before
    // the second claim, which would append to the same vector.
    levels->ClaimLevelRewards(json::array());
    EXPECT_EQ(order, (std::vector<std::string> { "updated", "claimed" }));
    EXPECT_TRUE(granted.empty());
    EXPECT_FALSE(levels->HasUnclaimedLevelRewards());
    // The ladder has two levels, yet the reward for level 3 is passed on: granted rewards are
    // reported as the reply lists them.
    levels->ClaimLevelRewards(json::array({ Reward(2, "chip", 500), Reward(3, "key", 2) }));
    ASSERT_EQ(granted.size(), 2u);
    EXPECT_TRUE(granted[1].IsKey());
}

class LevelRiseTest : public LevelManagerTest {
protected:
    void SetUp() override
    {
        LevelManagerTest::SetUp();
        Load(Ladder({ 0, 100, 250, 500 }));
        user = UserManager::Instance();
        // Records the id of the level held before the rise, or -1 if there was none.
        subscription = UserManager::OnLevelUpdated.Subscribe([this](std::shared_ptr<const Level> previous) {
            reported.push_back(previous ? previous->Id : -1);
        });
    }

    UserManager* user { nullptr };
    std::vector<int> reported;
    // Last member, so it is destroyed before the vector its handler writes to.
    engine::Subscription subscription;
};

TEST_F(LevelRiseTest, ARiseAcrossTwoLevelsIsReportedOnceFiveSecondsLaterWithTheLevelBefore)
{
    user->SetXp(50);
    ASSERT_NE(user->CurrentLevel(), nullptr);
    EXPECT_EQ(user->CurrentLevel()->Id, 1);
    user->SetXp(300);
    EXPECT_EQ(user->CurrentLevel()->Id, 3);
    engine::ManualClock().Advance(4.9);
    EXPECT_TRUE(reported.empty());
    engine::ManualClock().Advance(0.2);
    EXPECT_EQ(reported, std::vector<int> { 1 });
}

// The XP values give levels 2, 2 and 1; six seconds is past the delay a rise would have needed.
TEST_F(LevelRiseTest, TheSameOrALowerLevelReportsNothing)
{
    user->SetXp(120);
    user->SetXp(150);
    user->SetXp(10);
    engine::ManualClock().Advance(6);
    EXPECT_TRUE(reported.empty());
}

TEST_F(LevelRiseTest, ALevelHeldFromTheLadderBeforeANewSignInStaysReadable)
{
    user->SetXp(120);
    const auto held = user->CurrentLevel();
    Load(Ladder({ 0, 200 }));
    ASSERT_NE(held->NextLevel, nullptr);
    // The new ladder stops at level 2, so a next level with id 3 can only belong to the old one.
    // Holding one level keeps its link usable after the reload, while FindLevel already answers
    // from the new ladder.
    EXPECT_EQ(held->NextLevel->Id, 3);
    EXPECT_EQ(levels->FindLevel(held->Id)->MinXp, 200);
}

}
}
