// Pictures of the client's table page in each phase of a game, for a person to look at:
// waiting alone, the ready countdown, the deal, the player's turn, the opponent's, the
// player's extra time, the Knock button and the knock's moment. The server's
// side is played by messages; the player's by pointer. The test checks that the moves
// reached the table and that each picture was written.
#include "ClientTableFixture.h"

#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "table/cards/Card.h"
#include "table/cards/Deck.h"
#include "table/cards/DiscardArea.h"
#include "table/cards/Hand.h"
#include "table/screen/TableControls.h"
#include "ui/ToastView.h"

namespace qb::test {
namespace {

class TableScreenshotTest : public ClientTableFixture {
protected:
    // The toasts are the client's own, where they drop in is part of the picture.
    void SetUp() override
    {
        std::erase(popupStandIns, ViewKey::Toast);
        ClientTableFixture::SetUp();
    }
    TableView* BuildPage(const TablePageParts& parts) override
    {
        rig.navigator->AddView(BuildToastView(rig.popups));
        return ClientTableFixture::BuildPage(parts);
    }
    static json BothReady(json message)
    {
        message["ps"] = json::array({ PlayerJson(MeId, 0, 0, true), PlayerJson(BotId, 1, 0, true) });
        return message;
    }
    static json Passed(int32_t seat, json passable, json hand, int32_t nextCard = -1)
    {
        return { { "_c", "g_3" }, { "result", 0 }, { "cur_pos", seat }, { "passable", std::move(passable) }, { "hand", std::move(hand) },
            { "nc", nextCard < 0 ? -1 : nextCard ^ GameManager::HashXor } };
    }
    static engine::Vector3 At(const Card* card) { return engine::Transform::Of(card->Owner())->Position(); }

    // The player draws the stock's top card by pointer and the server confirms it.
    void DrawFromStock(json hand, int32_t card)
    {
        ASSERT_NE(game->Deck()->TopCard(), nullptr);
        DragAlongWorldPath({ At(game->Deck()->TopCard()), TheHand()->Fan().Position(11, 5) }, 30);
        ASSERT_EQ(game->State(), GameState::Taking);
        hand.push_back(card);
        Receive({ { "_c", "g_5" }, { "result", 0 }, { "card_id", card }, { "cards_left", game->CardsInDeck() - 1 }, { "pos", 0 },
            { "hand", hand } });
        ASSERT_TRUE(RunUntil(GameState::MyThrow, 5));
        Run(1);
    }

    bool Offered(const engine::Handle<engine::Button>& button) const { return button && button->Owner()->ActiveInHierarchy(); }
};

TEST_F(TableScreenshotTest, EachPhaseOfAGameIsDrawn)
{
    rig.navigator->Show(ViewKey::Table);
    JoinTable(false);
    Run(1.6);
    Shoot("table-waiting");
    Receive({ { "_c", "tb_12" }, { "player", PlayerJson(BotId, 1) } });
    Run(2.2);
    Shoot("table-ready-countdown");

    // Hearts 0-12, spades 13-25, diamonds 26-38, clubs 39-51.
    Receive(BothReady(StartMessage(1, 0, HandOfTen())));
    ASSERT_TRUE(RunUntil(GameState::DealingCards, 10));
    Run(0.8);
    Shoot("table-dealing");
    ASSERT_TRUE(RunUntil(GameState::MyTurn, 20));
    Run(1);
    Shoot("table-my-turn");

    ASSERT_TRUE(Tap("Pass"));
    Receive(Passed(0, { 1 }, HandOfTen()));
    ASSERT_TRUE(RunUntil(GameState::EnemyTurn, 2));
    Run(1);
    Shoot("table-opponent-turn");
    Receive(Passed(1, json::array(), HandOfTen(), 29));
    ASSERT_TRUE(RunUntil(GameState::MyTurn, 5));
    Receive({ { "_c", "g_11" }, { "pl_id", MeId }, { "extra_time", 10000 }, { "pos", 0 } });
    Run(1.2);
    Shoot("table-extra-time");

    // The 4 of diamonds, dropped amid the spades: melded with the 5 and 6 of diamonds it
    // leaves the 6 and king of clubs, Knock at 6, before any sort.
    DrawFromStock(HandOfTen(), 29);
    auto* controls = view->tableControls.Get();
    EXPECT_TRUE(Offered(controls->buttonKnock)) << "Knock follows the hand as the card arrives";
    EXPECT_FALSE(Offered(controls->buttonGin));
    EXPECT_EQ(view->_labelKnockValue->GetText(), "6");
    Shoot("table-knock-after-take");
    // Sort puts the new card with the 5 and 6 of diamonds.
    ASSERT_TRUE(Tap("Sort"));
    Run(1);
    ASSERT_TRUE(Offered(controls->buttonKnock));
    EXPECT_FALSE(Offered(controls->buttonGin));
    EXPECT_EQ(view->_labelKnockValue->GetText(), "6");
    Shoot("table-knock");

    ASSERT_TRUE(Tap("Knock"));
    Run(0.3);
    ASSERT_EQ(SentCount("g_8"), 1u);
    Receive(json::parse(R"({"_c": "g_8", "result": 0, "pos": 0,
        "groups": [{"id": 0, "cards": [0, 1, 2]}, {"id": 1, "cards": [16, 17, 18]}, {"id": 2, "cards": [29, 30, 31]}],
        "deadwood": [44], "opponent_groups": [{"id": 0, "cards": [7, 8, 9]}, {"id": 1, "cards": [45, 46, 47]}],
        "opponent_deadwood": [13, 22, 36, 25], "thrown": 51, "points_won": 26,
        "is_gin": false, "is_undercut": false, "is_completed": false})"));
    Run(0.7);
    Shoot("table-knock-moment");
}

// The warning drops in over the felt between the piles and the hand: the seats, the piles
// and the player's cards stay in sight.
TEST_F(TableScreenshotTest, TheExtraTimeWarningLeavesTheSeatsThePilesAndTheHandInSight)
{
    rig.navigator->Show(ViewKey::Table);
    JoinTable(true, true);
    DealHand(2, HandOfTen());
    Receive({ { "_c", "g_11" }, { "pl_id", MeId }, { "extra_time", 10000 }, { "pos", 0 } });
    Run(1.2);
    Shoot("table-extra-time-warning");
    ASSERT_TRUE(rig.navigator->IsOpen(ViewKey::Toast)) << "the player is warned as the extra time begins";

    const auto toast = engine::RectTransform::Of(FindObject(FindObject("Toast"), "Container"))->WorldRect();
    for (const char* seat : { "Seat Top", "Seat Bottom" })
        EXPECT_EQ(toast.Intersect(engine::RectTransform::Of(FindObject(seat))->WorldRect()).Size(), (engine::Vector2 { 0, 0 })) << seat;
    std::vector<const Card*> cards { game->Deck()->TopCard(), game->DiscardArea()->TopCard() };
    for (const Card* card : TheHand()->Cards())
        cards.push_back(card);
    for (const Card* card : cards) {
        ASSERT_NE(card, nullptr);
        EXPECT_FALSE(toast.Contains(ScreenPointOfWorld(At(card)))) << "card " << card->Id();
    }
}

}
}
