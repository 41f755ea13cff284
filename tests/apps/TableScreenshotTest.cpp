// Pictures of the table page in each phase of a game, for a person to look at; the test
// checks only that each one was drawn and written.
#include "engine/WorldScene.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Screen.h"
#include "table/model/SortingHelper.h"
#include "table/screen/TableScreenFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qb::test {
namespace {

class TableScreenshotTest : public TableScreenFixture {
protected:
    void SetUp() override
    {
        recordingSeats = false;
        TableScreenFixture::SetUp();
        folder = std::filesystem::temp_directory_path() / "quillbrook-table";
        std::filesystem::create_directories(folder);
    }

    void Shoot(const std::string& phase)
    {
        engine::SdlRenderer renderer;
        ASSERT_TRUE(renderer.Ready());
        renderer.Draw(engine::WorldScene::BuildFrame());
        const auto file = folder / ("table-" + phase + ".png");
        ASSERT_TRUE(renderer.SavePng(file));
        EXPECT_GT(std::filesystem::file_size(file), 10000u);
    }

    std::filesystem::path folder;
};

TEST_F(TableScreenshotTest, EachPhaseOfAGameIsDrawn)
{
    JoinTable(false);
    Run(1.6);
    Shoot("waiting");
    Receive({ { "_c", "tb_12" }, { "player", PlayerJson(BotId, 1) } });
    Run(2.2);
    Shoot("ready-countdown");

    Receive(StartMessage(1, 0));
    Run(2.1);
    game->CheckGameReady();
    game->OnDeckReady();
    Run(0.5);
    Shoot("dealing");
    game->OnDealingCompleted();
    Run(2);
    Shoot("my-turn");

    game->SetCurrentPos(1);
    game->ChangeState(GameState::EnemyTurn);
    Run(1);
    Shoot("opponent-turn");

    game->SetCurrentPos(0);
    game->ChangeState(GameState::MyTurn);
    Receive({ { "_c", "g_11" }, { "pl_id", MeId }, { "extra_time", 10000 }, { "pos", 0 } });
    Run(1.2);
    Shoot("extra-time");

    game->ChangeState(GameState::MyThrow);
    SortingHelper::DeadwoodUpdated.Raise(14, 8);
    Run(0.5);
    Shoot("knock");
    SortingHelper::DeadwoodUpdated.Raise(9, 9);
    Run(0.5);
    Shoot("gin");

    auto ending = std::make_shared<EndingResponse>();
    ending->EndType = GameEndType::Player;
    game->Finish(ending);
    game->OnEndingAnimationEnded();
    Run(2);
    Shoot("between-hands");
}

}
}
