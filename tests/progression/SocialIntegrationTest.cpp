// Two guests on the development server: the client and a second player on its own
// connection. The second sends a friend request that the client accepts from its banner,
// then invites the client to the table where it waits; the client joins from the
// invitation banner, and at that table each sends the other a gift.
#include "ProgressionIntegrationFixture.h"
#include "RawGuest.h"
#include "net/LobbyServices.h"

#include "net/TableServices.h"
#include "table/screen/GiftManager.h"

#include "engine/ui/Text.h"
#include "progression/FriendManager.h"
#include "progression/FriendScreens.h"
#include "progression/GameRequestView.h"

namespace qb::test {
namespace {

using json = nlohmann::json;

class SocialIntegrationTest : public ProgressionIntegrationTest {
protected:
    // Waits until the other guest has heard a message of that code; the client's clock
    // stays still meanwhile.
    std::optional<json> OtherHears(RawGuest& other, const std::string& code) { return other.WaitFor(code); }
};

TEST_F(SocialIntegrationTest, AFriendRequestIsAcceptedAnInvitationJoinedAndGiftsExchangedAtThatTable)
{
    SignInToTheLobby();
    const int me = UserManager::Instance()->ProfileId;
    RawGuest other(server.Port(), "second-device");
    ASSERT_TRUE(other.SignIn(std::string(NetworkSettings::DevelopmentProofKey)));

    other.Send({ { "_c", "us_6" }, { "pl_id", me } });
    ASSERT_TRUE(OtherHears(other, "us_6"));
    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::FriendRequest); }));
    EXPECT_EQ(FriendManager::Instance()->FriendRequestCount(), 1);
    auto* banner = navigator->Find<FriendRequestView>(ViewKey::FriendRequest);
    run.RunFor(0.6);
    ASSERT_TRUE(banner->OnShow());
    EXPECT_EQ(banner->OnShow()->FromPlId, other.ProfileId());
    TapAt(ScreenCenterOf(banner->buttonConfirm->Owner()));
    ASSERT_TRUE(StepUntil([&] { return FriendManager::Instance()->IsFriend(other.ProfileId()); }));
    ASSERT_TRUE(StepUntil([&] { return server.CountReceived("us_25") >= 1 && FriendManager::Instance()->FriendRequestCount() == 0; }));

    // The new friend is listed on the friends screen, opened from the lobby.
    run.RunFor(1.5);
    CloseTheTableList();
    ASSERT_TRUE(Tap("Friends"));
    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::Friends); }));
    run.RunFor(1);
    auto* list = FindObject("FriendsPage")->GetComponent<FriendListView>();
    ASSERT_EQ(list->_friendItemsContainer->Owner()->ChildCount(), 1u);
    TapAt(ScreenCenterOf(navigator->Find<FriendsView>(ViewKey::Friends)->_btnClose->Owner()));
    run.RunFor(1);

    // The friend sits down alone at a table and invites the client to it.
    other.Send({ { "_c", "lo_8" } });
    ASSERT_TRUE(OtherHears(other, "lo_3")) << "seated alone";
    other.Send({ { "_c", "tb_11" }, { "pl_id", me } });
    ASSERT_TRUE(OtherHears(other, "tb_11"));
    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::GameRequest); }));
    auto* invitation = navigator->Find<GameRequestView>(ViewKey::GameRequest);
    run.RunFor(0.6);
    ASSERT_TRUE(invitation->OnShow());
    EXPECT_EQ(invitation->OnShow()->InviterPlId, other.ProfileId());
    const int tableId = invitation->OnShow()->Id;
    TapAt(ScreenCenterOf(invitation->buttonConfirm->Owner()));
    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::Table); }));
    const auto sat = OtherHears(other, "tb_12");
    ASSERT_TRUE(sat);
    EXPECT_EQ(sat->at("player").value("id", 0), me);
    EXPECT_EQ(GameManager::Instance()->Session().TableId, tableId);

    // A gift each way: both hear each confirmation, and only its sender asks for its chips.
    std::vector<std::pair<int, int>> gifts;
    auto heard = GiftManager::OnGiftSent.Subscribe([&](const GiftData&, int receiver, int sender) { gifts.emplace_back(receiver, sender); });
    other.Send({ { "_c", "tb_3" }, { "pl_id", me }, { "gift_id", 1 } });
    ASSERT_TRUE(StepUntil([&] { return gifts.size() == 1; }));
    EXPECT_EQ(gifts[0], std::make_pair(me, other.ProfileId()));
    EXPECT_EQ(server.CountReceived("us_3"), 0u);
    TableServices::SendGift(other.ProfileId(), 2);
    ASSERT_TRUE(StepUntil([&] { return gifts.size() == 2; }));
    EXPECT_EQ(gifts[1], std::make_pair(other.ProfileId(), me));
    ASSERT_TRUE(StepUntil([&] { return server.CountReceived("us_3") == 1; }));
    const auto own = OtherHears(other, "tb_3");
    ASSERT_TRUE(own);
    EXPECT_EQ(own->value("send_pl_id", 0), other.ProfileId());
    const auto received = OtherHears(other, "tb_3");
    ASSERT_TRUE(received);
    EXPECT_EQ(received->value("send_pl_id", 0), me);
}


// Two guests at one table: once both are ready each is dealt its own ten cards, and the
// other's moves reach each of them.
TEST_F(SocialIntegrationTest, TwoGuestsAtOneTableAreEachDealtTheirOwnHandAndHearTheOthersMoves)
{
    SignInToTheLobby();
    const int me = UserManager::Instance()->ProfileId;
    RawGuest other(server.Port(), "second-device");
    ASSERT_TRUE(other.SignIn(std::string(NetworkSettings::DevelopmentProofKey)));
    other.Send({ { "_c", "lo_8" } });
    ASSERT_TRUE(OtherHears(other, "lo_3")) << "seated alone";
    other.Send({ { "_c", "tb_11" }, { "pl_id", me } });
    ASSERT_TRUE(OtherHears(other, "tb_11"));
    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::GameRequest); }));
    run.RunFor(0.6);
    TapAt(ScreenCenterOf(navigator->Find<GameRequestView>(ViewKey::GameRequest)->buttonConfirm->Owner()));
    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::Table); }));
    ASSERT_TRUE(OtherHears(other, "tb_12"));

    auto* game = GameManager::Instance();
    other.Send({ { "_c", "lo_15" } });
    LobbyServices::PlayerReady();
    ASSERT_TRUE(StepUntil([&] { return game->Cards().size() == 10; })) << "the client is dealt";
    const auto dealt = OtherHears(other, "g_1");
    ASSERT_TRUE(dealt) << "and so is the other guest";
    auto theirs = dealt->at("hand").get<std::vector<int>>();
    ASSERT_EQ(theirs.size(), 10u);
    for (const auto& card : game->Cards())
        EXPECT_EQ(std::count(theirs.begin(), theirs.end(), card.Id()), 0) << "one deck, two hands";
    EXPECT_FALSE(dealt->contains("__guest_hand"));

    // The other guest sits at seat 0 and opens: its pass reaches the client with the
    // client's own hand, and nobody plays the client's turn for it.
    std::vector<json> heard;
    auto listening = NetworkManager::OnReadMessage.Subscribe([&](const json& message) { heard.push_back(message); });
    other.Send({ { "_c", "g_3" } });
    const auto passed = OtherHears(other, "g_3");
    ASSERT_TRUE(passed);
    EXPECT_EQ(passed->value("result", -1), 0);
    ASSERT_TRUE(StepUntil([&] { return !heard.empty() && heard.back().value("_c", "") == "g_3"; }));
    std::vector<int> mine;
    for (const auto& card : game->Cards())
        mine.push_back(card.Id());
    EXPECT_EQ(heard.back().at("hand").get<std::vector<int>>(), mine);
    EXPECT_EQ(heard.back().value("cur_pos", -1), 0);
    run.RunFor(1);
    EXPECT_EQ(heard.size(), 1u);
}
}
}
