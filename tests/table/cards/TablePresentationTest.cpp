/*
 * Checks what the card table shows beyond the game's own rules: the saloon decorations, the joker
 * mark, the glow, the avatar places and the stock. Each test starts from a world built afresh by
 * BuildTableWorld, raises the game's events or changes its state, and then reads the scene
 * objects. Time is moved by hand, through Step for frames and ManualClock for animations, so a
 * check has to come after the call that lets the change happen.
 */
#include "table/cards/CardsFixture.h"

#include "engine/ManualClock.h"
#include "engine/SpriteRenderer.h"
#include "engine/WorldScene.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Helpers.h"
#include "table/cards/AvatarPositioner.h"
#include "table/cards/Deck.h"
#include "table/cards/TableEnvironmentController.h"
#include "table/cards/TableOutsideGlowAnimation.h"
#include "table/cards/TableSaloon.h"
#include "table/cards/TableWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace qb::test {
namespace {

using engine::Vector2;

// A saloon set by hand. Writing id notifies nobody, so a test has to raise Joined afterwards for
// the change to be noticed.
class FixedSaloon final : public TableSaloon {
public:
    std::optional<int32_t> CurrentSaloonId() const override { return id; }
    engine::Subscription WhenSaloonJoined(std::function<void()> joined) override { return Joined.Subscribe(std::move(joined)); }
    std::optional<int32_t> id;
    engine::Event<> Joined;
};

class TablePresentationTest : public CardsTest {
protected:
    void SetUp() override
    {
        CardsTest::SetUp();
        // The built world has a camera of its own, so the fixture's goes before the build.
        Destroy(camera->Owner());
        saloon = std::make_shared<FixedSaloon>();
        // Installed before the build, so that a lookup of the saloon during the build or the first
        // Step finds this one.
        TableSaloonSeam.Install(saloon);
        world = BuildTableWorld();
        Step();
    }

    // One flag per saloon graphic, in the order the environment holds them.
    std::vector<bool> Decorations() const
    {
        std::vector<bool> shown;
        for (auto* decoration : world.environment->saloonGraphics)
            shown.push_back(decoration->ActiveSelf());
        return shown;
    }

    TableWorld world;
    std::shared_ptr<FixedSaloon> saloon;
};

TEST_F(TablePresentationTest, TheSaloonsDecorationAloneShowsAndTheJokerMarkFollowsTheTable)
{
    // Ids count from 1: id 3 shows the graphic at index 2. Id 9 is past the five graphics, so all
    // go dark instead of the third one staying.
    saloon->id = 3;
    saloon->Joined.Raise();
    EXPECT_EQ(Decorations(), (std::vector<bool> { false, false, true, false, false }));
    saloon->id = 9;
    saloon->Joined.Raise();
    EXPECT_EQ(Decorations(), (std::vector<bool> { false, false, false, false, false }));
    // Shows the second graphic first, so that the case without a saloon has something to keep;
    // from an all-dark row, "unchanged" and "switched off" would look the same.
    saloon->id = 2;
    saloon->Joined.Raise();
    saloon->id.reset();
    saloon->Joined.Raise();   // without a saloon the decorations stay as they are
    EXPECT_EQ(Decorations(), (std::vector<bool> { false, true, false, false, false }));

    EXPECT_FALSE(world.environment->jokerIcon->ActiveSelf());
    TableData table;
    table.HasJokers = true;
    // The joker flag is read from the session, not from the event, which carries a stock count
    // here. It must be staged before the raise.
    game->StageSession([&](TableSession& session) { session.CurrentTableData = table; });
    GameManager::OnTableSynced.Raise({ .StockCount = 20 });
    EXPECT_TRUE(world.environment->jokerIcon->ActiveSelf());
}

TEST_F(TablePresentationTest, TheGlowSwellsWhileShownAndGoesOutWhenHidden)
{
    // Held by reference, so each later read gives the material's current values.
    auto& material = world.glow->Owner()->GetComponent<engine::SpriteRenderer>()->GetMaterial();
    engine::ManualClock().Advance(1.5);
    float glow = material.GetFloat(TableOutsideGlowAnimation::ShineGlow);
    EXPECT_GT(glow, 0.05f);
    EXPECT_LE(glow, 0.25f + 1e-4f);
    engine::ManualClock().Advance(10);   // there and back once, then it rests and frames stay unchanged
    EXPECT_EQ(material.GetFloat(TableOutsideGlowAnimation::ShineGlow), 0);
    EXPECT_FALSE(engine::Tweens::IsTweening(world.glow->Owner()->GetComponent<engine::SpriteRenderer>()));
    world.glow->Owner()->SetActive(false);
    EXPECT_EQ(material.GetFloat(TableOutsideGlowAnimation::ShineGlow), 0);
    EXPECT_EQ(material.GetFloat(TableOutsideGlowAnimation::ShineLocation), 0);
    // The glow had come to rest at 0, so a value above 0.05 one second later means that showing
    // the object started a new swell.
    world.glow->Owner()->SetActive(true);
    engine::ManualClock().Advance(1.0);
    EXPECT_GT(material.GetFloat(TableOutsideGlowAnimation::ShineGlow), 0.05f);
}

TEST_F(TablePresentationTest, TheAvatarsWaitInTheMiddleAndTakeTheirSeatsForPlay)
{
    auto* canvas = engine::RectTransform::CreateObject("Seats");
    canvas->Owner()->AddComponent<engine::Canvas>();
    auto* player = engine::RectTransform::CreateObject("Player Avatar", canvas);
    auto* enemy = engine::RectTransform::CreateObject("Enemy Avatar", canvas);
    // The component's places and avatars are filled in before the Step that runs its first frame.
    auto* positioner = world.root->AddComponent<AvatarPositioner>();
    positioner->playerAvatarPosition = world.playerAvatarPosition;
    positioner->playerWaitingPosition = world.playerWaitingPosition;
    positioner->enemyAvatarPosition = world.enemyAvatarPosition;
    positioner->avatarPlayer = player;
    positioner->avatarEnemy = enemy;
    Step();
    auto at = [](engine::RectTransform* avatar) { return avatar->Position().XY(); };
    // The avatars live on the canvas and the places in the world, so the places are turned into
    // screen points before the two are compared.
    auto screenOf = [](engine::Transform* point) { return Helpers::GetScreenPosFromWorld(point); };
    EXPECT_EQ(at(player), screenOf(world.playerWaitingPosition));
    // The positioner is given no waiting place for the enemy, who is at the seat from the first
    // frame.
    EXPECT_EQ(at(enemy), screenOf(world.enemyAvatarPosition));

    game->ChangeState(GameState::EnemyTurn);
    EXPECT_EQ(at(player), screenOf(world.playerAvatarPosition));
    game->ChangeState(GameState::BetweenRounds);
    EXPECT_EQ(at(player), screenOf(world.playerAvatarPosition));   // stays
    game->ChangeState(GameState::Unstated);
    EXPECT_EQ(at(player), screenOf(world.playerWaitingPosition));
    // No ChangeState goes with this event: it moves the player from the waiting place to the seat
    // by itself.
    GameManager::OnGameStarted.Raise();
    EXPECT_EQ(at(player), screenOf(world.playerAvatarPosition));
}

// Two cards side by side, one face up and one face down, and the stock behind them.
TEST_F(TablePresentationTest, ACardFaceUpAndFaceDownAndTheStock)
{
    game->SetCardsInDeck(31);
    GameManager::OnGameStarted.Raise();
    engine::ManualClock().Advance(3);
    Card* up = CardTemplate::Instantiate(nullptr, { -1.8f, -4, 0 });
    // Ids run through the suits in thirteens, ace first: 38 is 26 + 12, the king of diamonds, and
    // 12 is the king of hearts.
    up->SetData(CardData(38));
    Card* down = CardTemplate::Instantiate(nullptr, { 1.8f, -4, 0 });
    down->SetData(CardData(12));
    down->StartFlipped = true;
    Step(2);
    ASSERT_TRUE(down->IsFlipped());
    engine::SdlRenderer renderer;
    ASSERT_TRUE(renderer.Ready());
    renderer.Draw(engine::WorldScene::BuildFrame());
    auto folder = std::filesystem::temp_directory_path() / "quillbrook-cards";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(renderer.SavePng(folder / "cards-and-stock.png"));
    // Both cards were made from the template and not taken off the deck, so its count is untouched
    // by them.
    EXPECT_EQ(world.deck->Count(), 52u);
}

}
}
