/*
 * Walks the fixture's game from the start message through the deal into the opponent's turn, and
 * checks that the table controls follow it. The widgets are handed over before the first message,
 * so the buttons and labels are read as they stand after each step. A separate test parses an
 * end-of-game result from whole and from cut-off JSON.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "table/model/GameEndResult.h"
#include "table/model/TableFixture.h"
#include "table/model/TableTestControls.h"

namespace qb::test {
namespace {

class TableTestControlsTest : public TableFixture {
public:
    engine::Button* MakeButton(const char* name) { return engine::GameObject::Create(name)->AddComponent<engine::Button>(); }
    engine::Text* MakeText(const char* name) { return engine::GameObject::Create(name)->AddComponent<engine::Text>(); }
};

TEST_F(TableTestControlsTest, FollowsTheTableState)
{
    TableTestControls::Widgets widgets;
    auto* pass = MakeButton("Pass");
    auto* takeOpen = MakeButton("TakeOpen");
    auto* enemyThrow = MakeButton("Throw");
    auto* reset = MakeButton("Reset");
    auto* current = MakeText("Current");
    auto* previous = MakeText("Previous");
    widgets.buttonTestEnemyPass = pass;
    widgets.buttonTestEnemyTakeOpen = takeOpen;
    widgets.buttonTestEnemyThrow = enemyThrow;
    widgets.buttonTestServerReset = reset;
    widgets.labelCurrentState = current;
    widgets.labelPrevState = previous;
    engine::GameObject::Create("Controls")->AddComponent<TableTestControls>()->SetWidgets(widgets);

    Receive(StartMessage(2, 1));
    EXPECT_EQ(current->GetText(), "Starting");
    EXPECT_FALSE(reset->Interactable());
    game->CheckGameReady();
    game->OnDeckReady();
    game->OnDealingCompleted();
    // Game time has to pass here before the labels are read: by then the state has gone through
    // DealingFinished, which the previous label shows, into EnemyTurn.
    Run(0.3);
    EXPECT_EQ(current->GetText(), "EnemyTurn");
    EXPECT_EQ(previous->GetText(), "DealingFinished");
    EXPECT_TRUE(pass->Interactable()) << "the open card is still on offer";
    EXPECT_TRUE(takeOpen->Interactable());
    EXPECT_FALSE(enemyThrow->Interactable());
    EXPECT_TRUE(reset->Interactable());
    // Seat 1 takes, so throwing opens and passing closes. No time is run before the checks, so the
    // controls must update within this call.
    game->PlayerTakeStack({ .StockCount = 30, .Pos = 1, .Hand = Ids(HandOfTen()) });
    EXPECT_TRUE(enemyThrow->Interactable());
    EXPECT_FALSE(pass->Interactable());
}

TEST(GameEndResultTest, KeepsWhatWasReadBeforeAFailure)
{
    engine::ConsoleCapture console;
    const auto complete = GameEndResult::FromJson(nlohmann::json::parse(R"({"state": "done", "point_gap": 40, "pot_multiplier": 2,
        "total_pot": 1000, "is_idle": false, "is_completed": true, "winner_pl_id": 7, "wins": [{"pos": 0, "wins": 1}, {"pos": 1, "wins": 0}]})"));
    EXPECT_EQ(complete.WinnerPlId, 7);
    EXPECT_EQ(complete.WinSummaryData.at(0), 1);
    // The text ends after point_gap. FromJson must not throw: it keeps the 40 already read, leaves
    // WinnerPlId at 0 and logs an exception naming the type.
    const auto partial = GameEndResult::FromJson(nlohmann::json::parse(R"({"state": "done", "point_gap": 40})"));
    EXPECT_EQ(partial.PointGap, 40);
    EXPECT_EQ(partial.WinnerPlId, 0);
    EXPECT_TRUE(console.Contains(engine::LogLevel::Exception, "GameEndResult"));
}

}
}
