/*
 * Raises the player's XP at and away from the table and steps the clock to see whether and when
 * the level-up banner opens. SetUp installs the ladder, fills it with levels and gives a starting
 * XP, so that each test's single SetXp call is a rise across levels. The first test also saves a
 * picture of the banner over the table.
 */
#include "account/LevelLadder.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "progression/LevelManager.h"
#include "progression/LevelScreens.h"
#include "progression/ProgressionAnswers.h"
#include "table/screen/TableScreenFixture.h"

#include <filesystem>

namespace qb::test {
namespace {

// A level rise while the player sits at the table drops the level-up banner over it five
// seconds later; away from the table it opens nothing.
class TableLevelUpTest : public TableScreenFixture {
protected:
    void SetUp() override
    {
        recordingSeats = false;
        TableScreenFixture::SetUp();
        LevelLadderSeam.Install(std::make_shared<LevelManagerLadder>());
        json levels = json::array();
        // Level n runs from 100 * (n - 1) to 100 * n XP: the starting 150 lies in level 2, and the
        // tests' 420 lies between 400 and 500, in level 5.
        for (int id = 1; id <= 6; ++id)
            levels.push_back({ { "id", id }, { "reward_type", "chip" }, { "reward", 250 }, { "min_xp", 100 * (id - 1) }, { "next_xp", 100 * id } });
        LevelManager::Instance()->UpdateLevels({ { "levels", levels }, { "rewards", json::array() } });
        UserManager::Instance()->SetXp(150);
    }

    void AddScreens() override
    {
        banner = BuildLevelUpView(rig.popups);
        rig.navigator->AddView(banner);
    }

    LevelUpView* banner { nullptr };
};

TEST_F(TableLevelUpTest, ARiseAtTheTableShowsTheNewLevel)
{
    JoinTable(true);
    ASSERT_TRUE(rig.navigator->IsOpen(ViewKey::Table));
    UserManager::Instance()->SetXp(420);
    // Stops short of the five-second delay; the next step passes it, at 5.5 seconds after the
    // rise.
    Run(4.5);
    EXPECT_FALSE(rig.navigator->IsOpen(ViewKey::LevelUp));
    Run(1);
    ASSERT_TRUE(rig.navigator->IsOpen(ViewKey::LevelUp));
    EXPECT_EQ(banner->_textMessage->GetText(), "YOU HAVE REACHED TO LEVEL 5");
    Run(0.6);
    const auto folder = std::filesystem::temp_directory_path() / "quillbrook-progression";
    std::filesystem::create_directories(folder);
    engine::SdlRenderer renderer;
    ASSERT_TRUE(renderer.Ready());
    renderer.Draw(engine::UiTree::BuildDrawList());
    ASSERT_TRUE(renderer.SavePng(folder / "table-level-up.png"));
    // Nothing is tapped here, so the banner has to leave by itself.
    Run(4);
    EXPECT_FALSE(rig.navigator->IsOpen(ViewKey::LevelUp));
}

TEST_F(TableLevelUpTest, ARiseAwayFromTheTableOpensNoBanner)
{
    UserManager::Instance()->SetXp(420);
    // Runs past the five seconds, so a banner that was merely delayed would have opened by now.
    Run(6);
    EXPECT_FALSE(rig.navigator->IsOpen(ViewKey::LevelUp));
}

}
}
