#include "ProgressionScreenFixture.h"

#include "account/UserManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progression/LevelManager.h"
#include "progression/LevelScreens.h"
#include "support/UiInput.h"

namespace qb::test {
namespace {

using json = nlohmann::json;

// Level n spans 100(n-1) to 100n, so 450 XP is level 5. Every third level gives 2 keys, the others
// 500 chips times the id. The last level has a next_xp too, so no level here is the top one.
json Ladder(int count)
{
    json levels = json::array();
    for (int id = 1; id <= count; ++id)
        levels.push_back({ { "id", id }, { "reward_type", id % 3 == 0 ? "key" : "chip" }, { "reward", id % 3 == 0 ? 2 : 500 * id },
            { "min_xp", 100 * (id - 1) }, { "next_xp", 100 * id } });
    return levels;
}

json Reward(int levelId, const char* type, int amount)
{
    return { { "reward_type", type }, { "reward", amount }, { "level_id", levelId } };
}

class XpViewTest : public ProgressionScreenTest {
protected:
    void SetUp() override
    {
        ProgressionScreenTest::SetUp();
        view = BuildXpView(rig.popups);
        rig.navigator->AddView(view);
        reward = StandIn(ViewKey::Reward);
        Start();
    }
    // The ladder goes in before the XP that is looked up in it, and both before Show, so the
    // screen opens on finished data.
    void Open(int xp, const json& unclaimed)
    {
        LevelManager::Instance()->UpdateLevels({ { "levels", Ladder(12) }, { "rewards", unclaimed } });
        UserManager::Instance()->SetXp(xp);
        rig.navigator->Show(ViewKey::Xp);
        Settle();
    }
    std::vector<LevelStatus> Statuses() const
    {
        std::vector<LevelStatus> statuses;
        for (const auto* card : view->Cards())
            statuses.push_back(card->Status());
        return statuses;
    }

    XpView* view { nullptr };
    RecordingScreen* reward { nullptr };
};

// At 450 XP level 5 is in progress. Levels 3 and 4 are passed but still have rewards waiting, so
// they differ from 1 and 2, and everything above 5 is ahead.
TEST_F(XpViewTest, CardsShowDoneUnclaimedCurrentAndAheadAndTheScreenScrollsToTheFirstUnclaimed)
{
    Open(450, json::array({ Reward(3, "key", 2), Reward(4, "chip", 2000) }));
    using S = LevelStatus;
    const std::vector<LevelStatus> expected { S::Completed, S::Completed, S::CompletedNotClaimed, S::CompletedNotClaimed,
        S::InProgress, S::Next, S::Next, S::Next, S::Next, S::Next, S::Next, S::Next };
    EXPECT_EQ(Statuses(), expected);
    // Counted from zero, so 4 is level 5.
    EXPECT_EQ(view->CurrentLevelIndex(), 4);
    EXPECT_TRUE(view->_buttonClaim->Interactable());
    EXPECT_EQ(view->_textCurrentLevel->GetText(), "Level 5");
    const float cardThree = engine::RectTransform::Of(view->Cards()[2]->Owner())->AnchoredPosition().x;
    // The container is shifted until its offset plus the card's x equals one CardSpacing, which
    // puts the first unclaimed card, not the current one, near the left edge.
    EXPECT_FLOAT_EQ(view->_levelListItemContainer->AnchoredPosition().x, XpView::CardSpacing - cardThree);
    Shoot("xp");
}

TEST_F(XpViewTest, WithNothingUnclaimedClaimIsOffAndTheCurrentLevelIsInView)
{
    Open(950, json::array());
    EXPECT_FALSE(view->_buttonClaim->Interactable());
    const float cardTen = engine::RectTransform::Of(view->Cards()[9]->Owner())->AnchoredPosition().x;
    const float content = view->_levelListItemContainer->AnchoredPosition().x;
    EXPECT_LT(content, 0);
    // 950 XP is level 10, card index 9. The content must have scrolled left, but no further than
    // the point where that card sits one spacing in.
    EXPECT_GE(content, XpView::CardSpacing - cardTen);
}

TEST_F(XpViewTest, AClaimRefreshesTheCardsAndShowsKeysThenTheSumOfTheChips)
{
    Open(450, json::array({ Reward(3, "key", 2), Reward(4, "chip", 2000) }));
    // The chips add up to 500 + 1000 = 1500 in one entry, and the keys lie on top of it. The "cp"
    // entry counts as neither kind, so its 9 appears nowhere.
    LevelManager::Instance()->ClaimLevelRewards(
        json::array({ Reward(1, "chip", 500), Reward(2, "chip", 1000), Reward(3, "key", 2), Reward(4, "cp", 9) }));
    EXPECT_EQ(view->Cards()[2]->Status(), LevelStatus::Completed);
    EXPECT_FALSE(view->_buttonClaim->Interactable());
    // The cast throws if the reward screen was given extras of another type. The result is a local
    // copy, so popping it leaves the recorded one alone.
    auto extras = std::any_cast<RewardViewExtras>(reward->Extras());
    ASSERT_EQ(extras.Rewards.size(), 2u);
    EXPECT_TRUE(extras.Rewards.top().IsKey());
    EXPECT_EQ(extras.Rewards.top().Reward, 2);
    extras.Rewards.pop();
    EXPECT_TRUE(extras.Rewards.top().IsChip());
    EXPECT_EQ(extras.Rewards.top().Reward, 1500);
}

TEST_F(XpViewTest, BackClosesTheScreenAfterItsExit)
{
    Open(150, json::array());
    ASSERT_TRUE(Tap("Close"));
    // The screen stays open during its exit, so the check has to wait.
    Settle();
    EXPECT_FALSE(rig.navigator->IsOpen(ViewKey::Xp));
}

class LevelUpViewTest : public ProgressionScreenTest {
protected:
    void SetUp() override
    {
        ProgressionScreenTest::SetUp();
        view = BuildLevelUpView(rig.popups);
        rig.navigator->AddView(view);
        Start();
        LevelManager::Instance()->UpdateLevels({ { "levels", Ladder(12) }, { "rewards", json::array() } });
    }
    // The level travels as the screen's extras, so the banner needs no XP to be set.
    void Open(int id) { rig.navigator->Show(ViewKey::LevelUp, LevelManager::Instance()->FindLevel(id)); }

    LevelUpView* view { nullptr };
};

TEST_F(LevelUpViewTest, TheBannerNamesTheLevelAndLeavesByItself)
{
    Open(7);
    Settle(1);
    EXPECT_EQ(view->_textMessage->GetText(), "YOU HAVE REACHED TO LEVEL 7");
    Shoot("level-up");
    // The banner is still open 3.2 after showing and gone by 3.8, so its own close falls between
    // the two.
    Settle(2.2);
    EXPECT_TRUE(rig.navigator->IsOpen(ViewKey::LevelUp));
    Settle(0.6);
    EXPECT_FALSE(rig.navigator->IsOpen(ViewKey::LevelUp));
}

TEST_F(LevelUpViewTest, ClosingByTheButtonCancelsTheAutomaticCloseOfThatBanner)
{
    Open(7);
    Settle(1);
    ASSERT_TRUE(Tap("Close"));
    Settle(1);
    EXPECT_FALSE(rig.navigator->IsOpen(ViewKey::LevelUp));
    Open(8);
    // By now 4.5 have passed since the first banner opened, but only 2.5 for the second, less than
    // the 3.2 a banner is known to stay. If it were closed here, the first banner's timer would be
    // to blame.
    Settle(2.5); // past the first banner's automatic close
    EXPECT_TRUE(rig.navigator->IsOpen(ViewKey::LevelUp));
    EXPECT_EQ(view->_textMessage->GetText(), "YOU HAVE REACHED TO LEVEL 8");
}

TEST_F(LevelUpViewTest, WithoutALevelTheBannerHidesAtOnce)
{
    rig.navigator->Show(ViewKey::LevelUp);
    // Two steps are far too few for the timed close, so the missing level itself must end the
    // banner.
    Step(2);
    EXPECT_FALSE(rig.navigator->IsOpen(ViewKey::LevelUp));
}

}
}
