/*
 * Builds the lobby's XP bar on top of LevelManager and UserManager and checks that its label, fill
 * width and reward badge follow their changes. The progress seam, ladder, rewards and XP are set
 * before the bar is built, so it has to pick up existing state as well as later updates. The fill
 * takes time to reach its width, so the tests settle before they measure it.
 */
#include "ProgressionScreenFixture.h"

#include "account/UserManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "lobby/LobbyXpBar.h"
#include "progression/LevelManager.h"
#include "ui/BadgeNotification.h"

namespace qb::test {
namespace {

using json = nlohmann::json;

// Levels of 100 XP each from 0; the last is the top.
json Ladder()
{
    json levels = json::array();
    for (int id = 1; id <= 5; ++id) {
        json level = { { "id", id }, { "reward_type", "chip" }, { "reward", 100 }, { "min_xp", 100 * (id - 1) } };
        if (id < 5)
            level["next_xp"] = 100 * id;
        else
            level["is_max"] = true;
        levels.push_back(level);
    }
    return levels;
}

json Reward(int levelId) { return { { "reward_type", "chip" }, { "reward", 100 }, { "level_id", levelId } }; }

class LobbyXpBarTest : public ProgressionScreenTest {
protected:
    void SetUp() override
    {
        ProgressionScreenTest::SetUp();
        LobbyLevelProgressSeam.Install(std::make_shared<LevelManagerLobbyProgress>());
        LevelManager::Instance()->UpdateLevels({ { "levels", Ladder() }, { "rewards", json::array({ Reward(1), Reward(2) }) } });
        // Level 3 runs from 200 to 300, so 250 XP is half way: the 0.5 the tests start from.
        UserManager::Instance()->SetXp(250);
        bar = BuildLobbyXpBar(rig.pages, { 0.5f, 0.5f }, { 0, 0 }, { 240, 32 });
        Step(2);
    }
    float FillWidth() const { return bar->fill->SizeDelta().x; }

    LobbyXpBar* bar { nullptr };
};

TEST_F(LobbyXpBarTest, TheBarFillsToTheProgressThroughTheLevelAndCountsTheWaitingRewards)
{
    Settle(1.2);
    EXPECT_FLOAT_EQ(FillWidth(), 0.5f * bar->_maxFillWidth);
    EXPECT_EQ(bar->textLevel->GetText(), "Level 3");
    EXPECT_EQ(bar->levelRewardNotification->Count(), 2);
    Shoot("lobby-xp-bar");

    UserManager::Instance()->SetXp(275);
    Settle(1.2);
    EXPECT_FLOAT_EQ(FillWidth(), 0.75f * bar->_maxFillWidth);
    LevelManager::Instance()->UpdateUnclaimedLevelRewards(json::array({ Reward(1), Reward(2), Reward(3) }));
    // Read without settling: the badge changes with the update itself, unlike the fill.
    EXPECT_EQ(bar->levelRewardNotification->Count(), 3);
    // Granting nothing still empties the waiting list, and at zero the badge's object is switched
    // off.
    LevelManager::Instance()->ClaimLevelRewards(json::array());
    EXPECT_EQ(bar->levelRewardNotification->Count(), 0);
    EXPECT_FALSE(bar->levelRewardNotification->Owner()->ActiveSelf());

    // A rise: the bar shows the new level at once, not the old one past its end.
    UserManager::Instance()->SetXp(350);
    Settle(1.2);
    EXPECT_EQ(bar->textLevel->GetText(), "Level 4");
    EXPECT_FLOAT_EQ(FillWidth(), 0.5f * bar->_maxFillWidth);

    // Level 5 starts at 400 and has no next_xp. As the top level it counts as complete, so 900 XP
    // fills the bar exactly and doesn't push it past its end.
    UserManager::Instance()->SetXp(900);
    Settle(1.2);
    EXPECT_EQ(bar->textLevel->GetText(), "Level 5");
    EXPECT_FLOAT_EQ(FillWidth(), bar->_maxFillWidth);
}

TEST_F(LobbyXpBarTest, WithoutALevelTheBarStaysAsItWas)
{
    // The fill must first reach its half width; otherwise the last check couldn't tell a bar left
    // alone from one still moving.
    Settle(1.2);
    // With an empty ladder, 10 XP finds no level, and the bar keeps its old label and width
    // instead of clearing them.
    LevelManager::Instance()->UpdateLevels({ { "levels", json::array() }, { "rewards", json::array() } });
    UserManager::Instance()->SetXp(10);
    Settle(1.2);
    EXPECT_EQ(bar->textLevel->GetText(), "Level 3");
    EXPECT_FLOAT_EQ(FillWidth(), 0.5f * bar->_maxFillWidth);
}

}
}
