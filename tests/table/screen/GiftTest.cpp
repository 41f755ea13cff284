// The gift panel, the gifts' flight from seat to seat and the gift that stays on a seat.
#include "SeatFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "table/screen/Avatar.h"
#include "table/screen/GiftAnimationHandler.h"
#include "table/screen/GiftManager.h"
#include "table/screen/GiftView.h"
#include "table/screen/SeatBuilder.h"
#include "table/screen/TableGift.h"

namespace {

using qb::GiftView;

// Follows a gift from the pick in the panel through the tb_3 request and its confirmation to the
// seat where it lands. SetUp builds the panel, two seats and the flight layer, then fills the
// catalogue. OpenFor shows the panel for a receiver, Confirm plays the server's answer and Shown
// reads what a seat holds. The request and the flight are tested apart, so a test that wants a
// flight must call Confirm itself.
class GiftTest : public qb::test::SeatFixture {
protected:
    void SetUp() override
    {
        SeatFixture::SetUp();
        view = AddScreen(qb::BuildGiftView);
        std::tie(bottom, top, handler) = Build([this] {
            auto* bottom = qb::SeatBuilder::Build(board, true, { 0.5f, 0 }, { 0, 200 });
            auto* top = qb::SeatBuilder::Build(board, false, { 0.5f, 1 }, { 0, -200 });
            auto* flights = engine::RectTransform::CreateObject("Gift Flights", board);
            flights->Stretch();
            auto* handler = flights->Owner()->AddComponent<qb::GiftAnimationHandler>();
            qb::GiftAnimationHandler::RegisterTemplates();
            // The handler gets both seats inside the build, before the first frame runs.
            handler->avatarBottom = bottom;
            handler->avatarTop = top;
            return std::tuple { bottom, top, handler };
        });
        // These ids are the ones Confirm names as receiver and sender.
        bottom->SetPlayer(Player(MeId, "Me"));
        top->SetPlayer(Player(BotId, "Bot"));
        qb::GiftManager::Instance()->Authorized(qb::GiftData::FromJArray(Catalogue()));
        // Drops whatever the set-up sent, so SentCount counts from the start of the test.
        ClearSent();
    }

    static std::shared_ptr<qb::Player> Player(int id, const char* name)
    {
        auto player = std::make_shared<qb::Player>();
        player->Id = id;
        player->Name = name;
        return player;
    }
    static json Gift(int id, const char* name, const char* sprite, int price)
    {
        return { { "id", id }, { "name", name }, { "sprite_name", sprite }, { "price", price }, { "category", "c" } };
    }
    static json Catalogue()
    {
        // The third gift has a path for a sprite name and a price that needs a thousands
        // separator.
        return json::array({ Gift(1, "Rose", "rose", 50), Gift(2, "Cake", "cake", 250), Gift(3, "Odd", "../../secret", 1500) });
    }
    void OpenFor(std::shared_ptr<qb::Player> receiver)
    {
        // The receiver travels as the view's extras. The 0.6 s let the opening finish, and the
        // layout puts the items where a tap will aim.
        navigator->Show(qb::ViewKey::Gifts, std::move(receiver), true);
        Seconds(0.6);
        LayOut();
    }
    void Confirm(int giftId, int receiver, int sender)
    {
        Receive({ { "_c", "tb_3" }, { "result", 0 }, { "gift_id", giftId }, { "recv_pl_id", receiver }, { "send_pl_id", sender } });
    }
    static qb::TableGift* Shown(const qb::Avatar* seat)
    {
        // Null unless the seat holds exactly one child, so a seat that still has the old gift
        // beside the new one reads as null too.
        return seat->giftContainer->ChildCount() == 1 ? seat->giftContainer->Child(0)->GetComponent<qb::TableGift>() : nullptr;
    }

    GiftView* view { nullptr };
    qb::Avatar* bottom { nullptr };
    qb::Avatar* top { nullptr };
    qb::GiftAnimationHandler* handler { nullptr };
};

TEST_F(GiftTest, PickingOneGiftDeselectsTheOthersAndOnlyASelectionShowsTheSendButton)
{
    OpenFor(top->GetPlayer());
    ASSERT_EQ(view->Items().size(), 3u);
    EXPECT_EQ(view->Items()[1]->textCost->GetText(), "250");
    EXPECT_EQ(view->Items()[2]->textCost->GetText(), "1,500");
    EXPECT_FALSE(view->buttonContainer->ActiveSelf());

    view->Items()[0]->buttonBg->OnClick.Raise();
    EXPECT_EQ(view->SelectedGift(), view->Items()[0]);
    EXPECT_TRUE(view->buttonContainer->ActiveSelf());
    view->Items()[1]->buttonBg->OnClick.Raise();
    EXPECT_EQ(view->SelectedGift(), view->Items()[1]);
    EXPECT_FALSE(view->Items()[0]->IsSelected());
    EXPECT_FALSE(view->Items()[0]->selectedHighlight->ActiveSelf());
    // A second tap on the selected gift keeps it: the selection moves but does not toggle off.
    view->Items()[1]->buttonBg->OnClick.Raise();
    EXPECT_EQ(view->SelectedGift(), view->Items()[1]);
    EXPECT_TRUE(view->Items()[1]->IsSelected());
}

TEST_F(GiftTest, TheGiftLeavesOnlyAfterThePanelHasSlidAway)
{
    OpenFor(top->GetPlayer());
    ASSERT_TRUE(qb::test::Tap("Gift Item"));
    ASSERT_TRUE(qb::test::Tap("Send"));
    // Halfway through the slide nothing may have been sent; at 0.6 s the panel is closed and one
    // request is out.
    Seconds(0.3);
    EXPECT_EQ(SentCount("tb_3"), 0u);
    Seconds(0.3);
    ASSERT_EQ(SentCount("tb_3"), 1u);
    EXPECT_EQ(Sent().back()["pl_id"], BotId);
    EXPECT_EQ(Sent().back()["gift_id"], 1);
    EXPECT_FALSE(navigator->IsOpen(qb::ViewKey::Gifts));
}

TEST_F(GiftTest, WithoutAReceiverOrASelectionNothingIsSent)
{
    // First half: a gift is picked but there is no receiver.
    OpenFor(nullptr);
    ASSERT_TRUE(qb::test::Tap("Gift Item"));
    ASSERT_TRUE(qb::test::Tap("Send"));
    Seconds(0.6);
    OpenFor(top->GetPlayer());
    // Second half: a receiver but no pick. The send button is hidden then, so its handler is
    // called directly. The pick made in the first half must not outlive the second opening.
    engine::FireAndForget(view->OnClickSend());
    Seconds(0.6);
    EXPECT_EQ(SentCount("tb_3"), 0u);
}

TEST_F(GiftTest, AnEmptyCatalogueShowsAnEmptyList)
{
    // Replaces the three gifts of SetUp before the panel opens.
    qb::GiftManager::Instance()->Authorized({});
    OpenFor(top->GetPlayer());
    EXPECT_TRUE(view->Items().empty());
    EXPECT_EQ(view->giftContainer->ChildCount(), 0u);
}

TEST_F(GiftTest, AGiftFromTheServerWithAPathForASpriteNameShowsTheUnknownGift)
{
    OpenFor(top->GetPlayer());
#ifdef QB_HAVE_ART
    ASSERT_NE(view->Items()[2]->imageGift->GetSprite(), nullptr);
    // The server's name must not end up in a path: "../../secret" falls back to the unknown gift,
    // while "rose" is looked up in the gifts folder.
    EXPECT_EQ(view->Items()[2]->imageGift->GetSprite()->path, qb::GiftData::UnknownGiftPath);
    EXPECT_EQ(view->Items()[0]->imageGift->GetSprite()->path, "Sprites/Gifts/Items/rose@0,5x");
#endif
    EXPECT_FALSE(Console().ContainsText("secret"));
}

TEST_F(GiftTest, AConfirmedGiftFliesToTheReceiverAndStaysThereUntilTheNextOne)
{
    Confirm(1, BotId, MeId);
    // One frame later the gift is still on its way, so the seat holds nothing yet.
    Step();
    EXPECT_EQ(Shown(top), nullptr);
    Seconds(1.1);
    ASSERT_NE(Shown(top), nullptr);
    EXPECT_EQ(Shown(top)->Data->Id, 1);
    EXPECT_EQ(Shown(bottom), nullptr);
    EXPECT_FALSE(top->buttonGift->Owner()->ActiveSelf());
    EXPECT_TRUE(top->buttonGiftContainer->Owner()->ActiveSelf());
    EXPECT_TRUE(Console().ContainsText("Gift Rose added to avatar!"));
    const auto landed = engine::RectTransform::Of(Shown(top)->Owner())->Position();
    const auto place = engine::RectTransform::Of(top->giftContainer)->Position();
    EXPECT_NEAR(landed.x, place.x, 1);
    EXPECT_NEAR(landed.y, place.y, 1);

    Confirm(2, BotId, MeId);
    Seconds(1.1);
    // The extra frame lets the replaced gift go; Shown needs the new one to be alone.
    Step();
    ASSERT_NE(Shown(top), nullptr);
    EXPECT_EQ(Shown(top)->Data->Id, 2);
    EXPECT_FALSE(top->buttonGift->Owner()->ActiveSelf());
}

TEST_F(GiftTest, AGiftToTheOwnSeatLandsAtTheBottomAndOneForAStrangerAtTheTop)
{
    Confirm(2, MeId, BotId);
    Seconds(1.1);
    ASSERT_NE(Shown(bottom), nullptr);
    // No seat holds 4242; a receiver who is not the player lands at the top.
    Confirm(1, 4242, BotId);
    Seconds(1.1);
    ASSERT_NE(Shown(top), nullptr);
    EXPECT_EQ(Shown(top)->Data->Id, 1);
    EXPECT_EQ(SentCount("us_3"), 0u);
}

TEST_F(GiftTest, AResetSeatDropsItsGift)
{
    Confirm(1, BotId, MeId);
    Seconds(1.1);
    top->Reset();
    Step();
    EXPECT_EQ(top->giftContainer->ChildCount(), 0u);
}

}
