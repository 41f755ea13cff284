// The VIP ladder: reading it, the level a number of points reaches, the progress towards
// the next level, and the guard for a ladder whose next level needs no more points.
#include "account/UserManager.h"
#include "economy/vip/VipManager.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace qb::test {
namespace {

using json = nlohmann::json;

// A negative nextPoints leaves the key out altogether, as the tests do for a ladder's top level; 0
// would still be sent as a value.
json Level(int id, int points, int nextPoints, int daily = 10)
{
    json level = { { "id", id }, { "name", "VIP " + std::to_string(id) }, { "tier", id }, { "points", points }, { "is_max", false },
        { "purchase_reward", 5 * id }, { "lucky_wheel_reward", 3 * id }, { "daily_reward", daily } };
    if (nextPoints >= 0)
        level["next_points"] = nextPoints;
    return level;
}

class VipLevelsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        vip = VipManager::Instance();
    }
    VipManager* vip { nullptr };
};

TEST_F(VipLevelsTest, TheHighestLevelReachedInLadderOrderAndTheFirstBelowAll)
{
    // Reaching a level takes its full points: 999 stays on level 1 and 1000 moves to level 2,
    // while 7000, past the last level's 5000, stays on level 3.
    vip->Authorized(json::array({ Level(1, 0, 1000), Level(2, 1000, 5000), Level(3, 5000, -1) }));
    for (auto [points, id] : { std::pair { 0, 1 }, { 999, 1 }, { 1000, 2 }, { 7000, 3 } })
        EXPECT_EQ(vip->GetVipLevelFromPoints(points)->Id, id) << points;
    // Level() sends is_max as false even for the last level, so a true flag here was worked out
    // while the ladder was read.
    EXPECT_TRUE(vip->LevelList.back()->IsMax) << "the last level is the top";
    EXPECT_EQ(vip->LevelList[1]->Prev.lock(), vip->LevelList[0]);
    EXPECT_EQ(vip->LevelList[1]->Next.lock(), vip->LevelList[2]);
    EXPECT_EQ(vip->LevelList[2]->Index, 2);
    EXPECT_TRUE(Console().ContainsText("VIP Levels = VIP 1, VIP 2, VIP 3"));

    // A second call replaces the ladder rather than adding to it. 50 points are short of the 100
    // asked by the one level left, which is returned all the same.
    vip->Authorized(json::array({ Level(1, 100, 900) }));
    EXPECT_EQ(vip->GetVipLevelFromPoints(50)->Id, 1) << "below the first level still gives the first";
    // An empty ladder is the case that gives null, so callers must check for it.
    vip->Authorized(json::array());
    EXPECT_EQ(vip->GetVipLevelFromPoints(50), nullptr);
}

TEST_F(VipLevelsTest, ABrokenLevelEndsTheLadderWithTheLevelsReadBeforeIt)
{
    json broken = Level(2, 1000, 5000);
    // The second of three levels lacks a field the reader requires. The third is sound but is
    // dropped too, since reading stops at the first failure.
    broken.erase("daily_reward");
    vip->Authorized(json::array({ Level(1, 0, 1000), broken, Level(3, 5000, -1) }));
    ASSERT_EQ(vip->LevelList.size(), 1u);
    EXPECT_FALSE(vip->LevelList[0]->IsMax) << "the cut ladder keeps what it was sent";
    EXPECT_TRUE(Console().ContainsText("Exception at UpdateLevels"));
}

struct ProgressCase {
    int points;
    int required;
    int next;
    bool isMax;
    float progress;
};

class VipProgressTest : public testing::TestWithParam<ProgressCase> {};

TEST_P(VipProgressTest, ProgressRunsFromTheLevelsPointsToTheNextLevels)
{
    VipLevelData level;
    level.PointsRequired = GetParam().required;
    // The table writes an absent next level as 0, which is below the level's own points.
    level.NextPoints = GetParam().next;
    level.IsMax = GetParam().isMax;
    EXPECT_FLOAT_EQ(level.CurrentProgress(GetParam().points), GetParam().progress);
}

// Between two levels the progress is the share of the gap covered: (1500 - 1000) / (5000 - 1000) =
// 0.125. Below the level it is held at 0 and beyond the next at 1. A top level has no gap, so it
// gives 1 once its points are reached and 0 before.
INSTANTIATE_TEST_SUITE_P(Levels, VipProgressTest,
    testing::Values(ProgressCase { 1500, 1000, 5000, false, 0.125f }, ProgressCase { 999, 1000, 5000, false, 0 },
        ProgressCase { 9000, 1000, 5000, false, 1 }, ProgressCase { 1000, 1000, 0, true, 1 }, ProgressCase { 999, 1000, 0, true, 0 },
        // Next points equal to (or, when absent, below) the level's own: reached, never a division by zero.
        ProgressCase { 1000, 1000, 1000, false, 1 }, ProgressCase { 1200, 1000, 0, false, 1 }));

TEST_F(VipLevelsTest, ThePlayersLevelFollowsTheAccountsPoints)
{
    vip->Authorized(json::array({ Level(1, 0, 1000), Level(2, 1000, 5000) }));
    // The ladder isn't sent again between the two checks, so the level has to follow the points
    // alone, downwards as well as up.
    UserManager::Instance()->SetVipPoints(1200);
    EXPECT_EQ(vip->CurrentVipLevelData()->Id, 2);
    UserManager::Instance()->SetVipPoints(0);
    EXPECT_EQ(vip->CurrentVipLevelData()->Id, 1);
}

}
}
