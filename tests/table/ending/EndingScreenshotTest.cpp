// Pictures of the end-of-match panel and the point-gap popup for a person to look at; the
// test checks only that each was drawn and written.
#include "EndingFixture.h"

#include "engine/render/SdlRenderer.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiTree.h"
#include "table/ending/PointGapDisplays.h"
#include "table/ending/PostGame.h"
#include "table/ending/PostGameScreen.h"

#include <filesystem>

namespace {

// The screen size is static state set around each picture: SetUp fixes 1920 by 1080 before the
// panels are built, and TearDown resets it so that later tests don't inherit it.
class EndingScreenshotTest : public qb::test::EndingFixture {
protected:
    void SetUp() override
    {
        engine::Screen::SetSize(1920, 1080);
        EndingFixture::SetUp();
        folder = std::filesystem::temp_directory_path() / "quillbrook-ending";
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        engine::Screen::Reset();
        EndingFixture::TearDown();
    }
    // An ASSERT in this helper ends only the helper, so a picture that fails is reported and the
    // test goes on to the next stage.
    void Shoot(const std::string& name)
    {
        engine::SdlRenderer renderer;
        ASSERT_TRUE(renderer.Ready());
        renderer.Draw(engine::UiTree::BuildDrawList());
        const auto file = folder / (name + ".png");
        ASSERT_TRUE(renderer.SavePng(file));
        // A frame of one flat colour compresses to very little, so the size floor catches a
        // picture on which nothing was drawn.
        EXPECT_GT(std::filesystem::file_size(file), 10000u);
    }
    std::filesystem::path folder;
};

TEST_F(EndingScreenshotTest, ThePostGamePanelAtEachStage)
{
    auto* post = qb::BuildPostGame(canvas);
    auto result = FinishedMatch(120, 85, MeId);
    result->StreakXp = 5;
    result->ChestDropResult = qb::ChestDropResultData { true, -1 };
    game->Me()->SetWins(3);
    game->Opponent()->SetWins(2);
    auto shown = post->Show();
    Step();
    // The waits add up from the one Show: the shots fall about 0.6, 1.7, 3.2, 4.8 and 24.8 seconds
    // after it.
    Advance(0.6);
    Shoot("postgame-counting");
    Advance(1.1);
    Shoot("postgame-gap");
    Advance(1.5);
    Shoot("postgame-bar");
    Advance(1.6);
    Shoot("postgame-badge");
    Advance(20);
    Shoot("postgame-end");
    game->PlayerLeft(OpponentId, {});
    Advance(0.5);
    Shoot("postgame-opponent-left");
}

TEST_F(EndingScreenshotTest, ThePointGapPopup)
{
    auto* popup = qb::BuildPointGapPopup(canvas);
    Step(2);
    // The points are set before Show, because the popup works out the gap (here 42 - 12 = 30) when
    // it opens.
    game->Me()->Points = 42;
    game->Opponent()->Points = 12;
    popup->Show();
    Advance(1.2);
    Shoot("pointgap-popup");
}

}
