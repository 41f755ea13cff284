// What the lobby's reward buttons read from the economy: the streak's next time, dated once
// per record the server sends, and the VIP tier reached by the player's points.
#include "account/UserManager.h"
#include "economy/LobbyEconomyAnswer.h"
#include "economy/vip/VipManager.h"
#include "support/EngineFixture.h"
#include "ui/CountdownText.h"

#include <gtest/gtest.h>

namespace qb::test {
namespace {

using json = nlohmann::json;
using namespace std::chrono_literals;

// A streak record in the server's shape. Only the wait and the ready flag vary, since those are
// what the tests compare; the reward list stays empty.
json Streak(int64_t nextInMs, bool ready)
{
    return { { "rewards", json::array() },
        { "progress", { { "next_available_in", nextInMs }, { "day_index", 2 }, { "is_reward_ready", ready },
                          { "is_ad_bonus_collectable", false } } } };
}

// The answer is used directly, without a lobby: tests write to the UserManager singleton and read
// the answer back. `now` can be moved by a test, which is how a later visit is played.
class LobbyRewardStatesAnswerTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        CountdownText::Now = [this] { return now; };
        user = UserManager::Instance();
    }

    CountdownText::TimePoint now { CountdownText::Clock::now() };
    UserManager* user { nullptr };
    LobbyRewardStatesAnswer answer;
};

TEST_F(LobbyRewardStatesAnswerTest, TheNextRewardIsDatedWhenTheRecordArrivesNotOnEveryRead)
{
    EXPECT_FALSE(answer.DailyBonus()) << "no streak before the sign-in";
    user->DailyBonusProgress = Streak(3600000, false);
    const auto signedInAt = now;
    // This read happens at the sign-in time and the next one 20 minutes later. Both must give the
    // sign-in plus one hour; dating on each read would give an hour and twenty minutes.
    ASSERT_TRUE(answer.DailyBonus());
    now += 20min;
    EXPECT_EQ(answer.DailyBonus()->nextAvailable, signedInAt + 1h) << "a later visit keeps counting down";

    user->DailyBonusProgress = Streak(0, true);
    const auto ready = answer.DailyBonus();
    EXPECT_TRUE(ready->ready);
    // A wait of 0 ms dates the reward at the current time, already 20 minutes past the sign-in.
    EXPECT_EQ(ready->nextAvailable, now) << "a new record is dated anew";
    user->DailyBonusClaimed();
    EXPECT_FALSE(answer.DailyBonus()->ready);
    EXPECT_EQ(answer.DailyBonus()->nextAvailable, now) << "the claim clears the flag only";
}

TEST_F(LobbyRewardStatesAnswerTest, TheVipTierIsTheLevelThePointsReach)
{
    EXPECT_FALSE(answer.VipTier()) << "no ladder yet";
    // `points` is the threshold at which a level starts, so the first level begins at zero.
    auto level = [](int tier, int points) {
        return json { { "id", tier }, { "name", "VIP " + std::to_string(tier) }, { "tier", tier }, { "points", points },
            { "is_max", false }, { "purchase_reward", 5 }, { "lucky_wheel_reward", 3 }, { "daily_reward", 10 } };
    };
    VipManager::Instance()->Authorized(json::array({ level(1, 0), level(2, 1000), level(3, 5000) }));
    user->SetVipPoints(1200);
    // 1200 lies between the thresholds 1000 and 5000, so the second level is the highest one
    // reached.
    EXPECT_EQ(answer.VipTier(), 2);
}

}
}
