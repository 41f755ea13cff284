/*
 * Checks the whole table world on a wide and on a narrower screen: how far each camera sees,
 * whether the piles are in view, and which camera is live as a hand ends. Every test runs once per
 * ScreenShape. The screen size is set before the world is built, so the lens sizes read afterwards
 * belong to that shape. One test also deals a full table and saves a picture of it for each shape.
 */
#include "table/cards/CardsFixture.h"

#include "engine/ManualClock.h"
#include "engine/VirtualCamera.h"
#include "engine/WorldScene.h"
#include "engine/render/SdlRenderer.h"
#include "table/cards/CameraManager.h"
#include "table/cards/Deck.h"
#include "table/cards/FinishingThrowAnimation.h"
#include "table/cards/TableWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>

namespace qb::test {
namespace {

using engine::Vector3;

// One run's screen. The lens is the default camera's expected orthographic size, and the name ends
// up in the picture's file name.
struct ScreenShape {
    std::string name;
    int width;
    int height;
    float lens;
};

// The table's world on a screen of a given shape: a stock being played from, a fan of
// ten cards, an opening card on the discard pile.
class TableWorldTest : public CardsTest, public testing::WithParamInterface<ScreenShape> {
protected:
    void SetUp() override
    {
        CardsTest::SetUp();
        Destroy(camera->Owner());
        // Has to come before BuildTableWorld, since the tests expect lenses that fit this size
        // right after the build.
        engine::Screen::SetSize(GetParam().width, GetParam().height);
        world = BuildTableWorld();
        Step();
    }

    void DealATable()
    {
        game->SetCardsInDeck(31);
        GameManager::OnGameStarted.Raise();
        engine::ManualClock().Advance(3);
        // Starting the game puts 52 cards in the deck, so taking 21 off the top leaves the 31 set
        // above.
        for (int i = 0; i < 21; ++i)
            world.deck->RemoveFromTop();
        // A fan as the hand lays one out: ten slots 1.25 degrees apart on a wide arc.
        for (int i = 0; i < 10; ++i) {
            // Slot 0 gives 4.5 / 12 * 15 = 5.625 degrees and slot 9 gives -5.625. On a circle of
            // radius 40 whose centre is 40 below the hand, slot 0 lies about 3.92 to the left and
            // 0.19 down, so the fan is symmetric about the hand.
            float angle = -(float(i) - 4.5f) / 12 * 15;
            float radians = angle * 3.14159265f / 180;
            Vector3 slot = world.hand->Position() + Vector3 { -40 * std::sin(radians), 40 * std::cos(radians) - 40, 0 };
            Card* card = CardTemplate::Instantiate(world.hand->Owner(), slot, { 0, 0, angle });
            // Ace to three of hearts, three fours, three tens, then 52, which is past the four
            // suits. The first two threes get group ids 0 and 1 below; the tens and the last card
            // stay ungrouped with -1.
            card->SetData(CardData(std::array { 0, 1, 2, 16, 29, 42, 9, 22, 35, 52 }[i]));
            card->SetSortingOrderId(i);
            card->SetIsFullCollider(i == 9);
            card->SetGroupId(i < 3 ? 0 : (i < 6 ? 1 : -1));
        }
        Card* open = CardTemplate::Instantiate(world.discardContainer->Owner(), world.discardContainer->Position(), { 0, 0, 3 });
        open->SetData(CardData(11));
        open->InDiscard = true;
        open->SetIsDraggable(false);
        Step(2);
    }

    // The shape's name keeps the pictures of the two screens apart, as in table-1920x1080.png. A
    // failed ASSERT leaves only this function, and the calling test carries on.
    void Shoot(const std::string& name)
    {
        engine::SdlRenderer renderer;
        ASSERT_TRUE(renderer.Ready());
        renderer.Draw(engine::WorldScene::BuildFrame());
        auto folder = std::filesystem::temp_directory_path() / "quillbrook-cards";
        std::filesystem::create_directories(folder);
        auto file = folder / (name + "-" + GetParam().name + ".png");
        ASSERT_TRUE(renderer.SavePng(file));
        EXPECT_GT(std::filesystem::file_size(file), 10000u);
    }

    TableWorld world;
};

TEST_P(TableWorldTest, TheLensWidensOnNarrowScreensAndEveryPileIsInView)
{
    EXPECT_FLOAT_EQ(world.cameras->vCamDefault->OrthographicSize(), GetParam().lens);
    // The other two lenses keep a fixed distance from the default: 10 gives 8.5 zoomed and 9
    // throwing, 12 gives 10.5 and 11.
    EXPECT_FLOAT_EQ(world.cameras->vCamZoomed->OrthographicSize(), GetParam().lens - 1.5f);
    EXPECT_FLOAT_EQ(world.cameras->vCamThrowing->OrthographicSize(), GetParam().lens - 1);
    EXPECT_EQ(engine::VirtualCamera::Live(), world.cameras->vCamDefault);
    EXPECT_FLOAT_EQ(world.camera->OrthographicSize(), GetParam().lens);
    DealATable();
    auto view = world.camera->ViewBounds();
    // Only the centre point of each place is tested, not the full extent of its cards.
    for (auto* place : { world.deck->CardContainer(), world.discardContainer, world.hand, world.enemyAvatarPosition })
        EXPECT_TRUE(view.Contains(place->Position().XY())) << place->Owner()->Name();
    Shoot("table");
}

TEST_P(TableWorldTest, TheCameraFollowsTheFinishingThrowTheRevealAndAReset)
{
    auto response = std::make_shared<EndingResponse>();
    Card::OnFinishingThrowStarted.Raise(nullptr, response);
    EXPECT_EQ(world.cameras->CurrentState(), CameraState::Throwing);
    EXPECT_EQ(engine::VirtualCamera::Live(), world.cameras->vCamThrowing);
    FinishingThrowAnimation::OnTextAnimationCompleted.Raise();
    EXPECT_EQ(engine::VirtualCamera::Live(), world.cameras->vCamZoomed);
    game->ChangeState(GameState::BetweenRounds);
    EXPECT_EQ(world.cameras->CurrentState(), CameraState::Default);
    // A second throw moves the camera away from the default again; without it the reset would have
    // nothing to undo.
    Card::OnFinishingThrowStarted.Raise(nullptr, response);
    GameManager::OnGameReset.Raise();
    EXPECT_EQ(engine::VirtualCamera::Live(), world.cameras->vCamDefault);
}

// Test names must be unique within the suite and are made from the width alone, so a further shape
// needs a width not used yet.
INSTANTIATE_TEST_SUITE_P(Cards, TableWorldTest,
    testing::Values(ScreenShape { "1920x1080", 1920, 1080, 10 }, ScreenShape { "1440x1080", 1440, 1080, 12 }),
    [](const testing::TestParamInfo<ScreenShape>& info) { return "Screen" + std::to_string(info.param.width); });

}
}
