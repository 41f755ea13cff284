/*
 * Exercises the challenges popup as a player sees it: the order of its rows, the buttons and
 * rewards on each, starting a game, claiming and closing. Open feeds both lists to the challenge
 * manager before showing the popup, so the rows are built from data already in place. Recording
 * screens sit under the toast and reward keys, and the tests read the extras passed to them
 * instead of drawing those screens. Outgoing play requests are checked in the console log.
 */
#include "ProgressionScreenFixture.h"

#include "account/AccountAnswers.h"
#include "account/UserManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/ProgressBar.h"
#include "lobby/LobbyManager.h"
#include "net/AccountSession.h"
#include "net/NetworkManager.h"
#include "progression/ChallengeManager.h"
#include "progression/ChallengeScreens.h"
#include "support/UiInput.h"

namespace qb::test {
namespace {

using json = nlohmann::json;

// Each challenge is either daily or weekly, as the weekly flag is the opposite of the daily one.
json Challenge(int id, bool daily, bool completed, int64_t bet = 0, int64_t tokens = 1, int64_t chips = 2500)
{
    return { { "id", id }, { "scenario", "Win {g} games" }, { "current_progress", 1 }, { "goal", 3 }, { "bet", bet },
        { "reward_chips", chips }, { "reward_tokens", tokens }, { "reward_challenge_points", 5 }, { "is_completed", completed },
        { "is_daily", daily }, { "is_weekly", !daily }, { "expires_in", 1000 } };
}

class ChallengesViewTest : public ProgressionScreenTest {
protected:
    void SetUp() override
    {
        ProgressionScreenTest::SetUp();
        view = BuildChallengesView(rig.popups);
        rig.navigator->AddView(view);
        toast = StandIn(ViewKey::Toast);
        reward = StandIn(ViewKey::Reward);
        AccountSessionSeam.Install(std::make_shared<AccountSessionAnswer>());
        UserManager::Instance()->IsAuthorized = true;
        engine::GameObject::Create("Systems")->AddComponent<NetworkManager>();
        Start();
    }
    void Open(json daily, json weekly)
    {
        ChallengeManager::Instance()->Authorized(
            { { "daily", daily }, { "weekly", weekly }, { "daily_refreshes_in", 5 * 3600000 }, { "weekly_refreshes_in", 3 * 86400000LL } });
        rig.navigator->Show(ViewKey::Challenges);
        Settle(1);
    }
    std::vector<int32_t> RowIds(engine::RectTransform* container) const
    {
        std::vector<int32_t> ids;
        // Rows marked as destroyed are skipped because they can still be among the children. Row
        // below does no such filtering and takes the plain child index, so use it on a freshly
        // opened popup.
        for (size_t i = 0; i < container->Owner()->ChildCount(); ++i)
            if (auto* row = container->Owner()->Child(i)->GetComponent<ChallengeItem>(); row && !row->Owner()->IsDestroyed())
                ids.push_back(row->Challenge()->Id);
        return ids;
    }
    ChallengeItem* Row(engine::RectTransform* container, size_t index) const
    {
        return container->Owner()->Child(index)->GetComponent<ChallengeItem>();
    }

    ChallengesView* view { nullptr };
    RecordingScreen* toast { nullptr };
    RecordingScreen* reward { nullptr };
};

// The weekly list is the telling one: 2 is open and 4 is completed, and {4, 2} can only come from
// putting completed ones first, as ids alone would give {2, 4}. The daily result {1, 3} fits both
// rules.
TEST_F(ChallengesViewTest, EachSectionListsItsCompletedChallengesFirstThenByIdAndOpeningMarksThemSeen)
{
    Open(json::array({ Challenge(3, true, false), Challenge(1, true, true) }), json::array({ Challenge(2, false, false), Challenge(4, false, true) }));
    EXPECT_EQ(RowIds(view->_dailyChallengesContainer), (std::vector<int32_t> { 1, 3 }));
    EXPECT_EQ(RowIds(view->_weeklyChallengesContainer), (std::vector<int32_t> { 4, 2 }));
    EXPECT_FALSE(ChallengeManager::Instance()->HasUnseenChallenges());
    auto* done = Row(view->_dailyChallengesContainer, 0);
    EXPECT_TRUE(done->buttonClaim->Owner()->ActiveSelf());
    EXPECT_FALSE(done->buttonPlay->Owner()->ActiveSelf());
    EXPECT_FALSE(done->progressBar->Owner()->ActiveSelf());
    auto* open = Row(view->_dailyChallengesContainer, 1);
    EXPECT_TRUE(open->buttonPlay->Owner()->ActiveSelf());
    EXPECT_EQ(open->textChallenge->GetText(), "Win 3 games");
    Shoot("challenges");
}

TEST_F(ChallengesViewTest, ARowShowsOnlyTheRewardsItPays)
{
    // Zero tokens must hide the key label entirely instead of showing a 0.
    Open(json::array({ Challenge(1, true, false, 0, 0, 2500) }), json::array());
    auto* row = Row(view->_dailyChallengesContainer, 0);
    EXPECT_FALSE(row->keyLabel->ActiveSelf());
    EXPECT_TRUE(row->chipsLabel->ActiveSelf());
    EXPECT_EQ(row->textChips->GetText(), "2.5K");
}

struct StakeCase {
    int64_t chips;
    int64_t expected;
};

class ChallengeStakeTest : public testing::TestWithParam<StakeCase> {};

TEST_P(ChallengeStakeTest, AnyBetPlaysAFifthOfTheChipsWithinTheTableCosts)
{
    EXPECT_EQ(ChallengeItem::StakeForAnyBet(GetParam().chips, 500, 5000), GetParam().expected);
}

// A fifth of 12000 is 2400, inside the limits. A fifth of 100000 is 20000, cut to 5000, and a
// fifth of 1000 is 200, raised to 500.
INSTANTIATE_TEST_SUITE_P(Chips, ChallengeStakeTest, testing::Values(StakeCase { 12000, 2400 }, StakeCase { 100000, 5000 }, StakeCase { 1000, 500 }));

TEST_F(ChallengesViewTest, PlayNeedsTheStakeInChips)
{
    // One chip short of the bet of 1000, then exactly enough, which pins the comparison: equal is
    // accepted.
    UserManager::Instance()->SetChips(999);
    Open(json::array({ Challenge(1, true, false, 1000) }), json::array());
    ASSERT_TRUE(Tap("Play"));
    EXPECT_EQ(std::any_cast<ToastExtras>(toast->Extras()).Message, "You're running low on chips for this challenge!");
    // This must be checked before the second tap, because the log keeps growing and a later
    // request would match too.
    EXPECT_FALSE(Console().ContainsText("\"_c\":\"lo_8\""));
    UserManager::Instance()->SetChips(1000);
    ASSERT_TRUE(Tap("Play"));
    EXPECT_TRUE(Console().ContainsText("\"range_min\":1000"));
}

TEST_F(ChallengesViewTest, AClaimShowsTheRewardsAndTheRowGoes)
{
    Open(json::array({ Challenge(1, true, true), Challenge(3, true, false) }), json::array());
    // Calls the manager directly, as if the server had confirmed the claim. The list shrinks
    // first, and the popup drops the row by the next step.
    ChallengeManager::Instance()->WhenChallengeRewardClaimed(1, 1000, 0, 5);
    Step();
    EXPECT_EQ(RowIds(view->_dailyChallengesContainer), std::vector<int32_t> { 3 });
    auto extras = std::any_cast<RewardViewExtras>(reward->Extras());
    // Three amounts went in, but the token amount was 0 and gets no entry. The "cp" reward comes
    // off the top before "chip".
    ASSERT_EQ(extras.Rewards.size(), 2u);
    EXPECT_EQ(extras.Rewards.top().RewardType, "cp");
    extras.Rewards.pop();
    EXPECT_EQ(extras.Rewards.top().RewardType, "chip");
}

TEST_F(ChallengesViewTest, TheDimmedBackgroundClosesThePopup)
{
    Open(json::array({ Challenge(1, true, false) }), json::array());
    // A point near the corner of the screen, outside the popup's panel, so the tap lands on the
    // dimmed background.
    TapAt({ 20, 20 });
    Settle(1);
    EXPECT_FALSE(rig.navigator->IsOpen(ViewKey::Challenges));
}

}
}
