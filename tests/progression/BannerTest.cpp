/*
 * Drives the friend-request and game-invitation banners through the navigator and checks what they
 * show, hold back and send. Friend requests are handed straight to the navigator, while
 * invitations enter as raw messages through the action dispatcher, so its filtering and parsing
 * run too. A banner shows one item at a time and keeps later ones queued until that one is done
 * with. Replies are read back from the console log, where the tests that tap a button look for
 * JSON fragments.
 */
#include "ProgressionScreenFixture.h"

#include "account/AccountAnswers.h"
#include "account/UserManager.h"
#include "engine/ui/Text.h"
#include "lobby/LobbyManager.h"
#include "net/AccountSession.h"
#include "net/NetworkManager.h"
#include "progression/FriendManager.h"
#include "progression/FriendScreens.h"
#include "progression/GameRequestView.h"
#include "support/UiInput.h"
#include "table/model/ActionDispatcher.h"

namespace qb::test {
namespace {

using json = nlohmann::json;

FriendRequestData Request(int id, const char* name)
{
    return FriendRequestData::FromJson({ { "id", id }, { "from_pl_id", 100 + id }, { "from_avatar_id", 1 }, { "from_name", name } });
}

class BannerTest : public ProgressionScreenTest {
protected:
    void SetUp() override
    {
        ProgressionScreenTest::SetUp();
        friendBanner = BuildFriendRequestView(rig.popups);
        rig.navigator->AddView(friendBanner);
        gameBanner = BuildGameRequestView(rig.popups);
        rig.navigator->AddView(gameBanner);
        // The invitation test opens and hides the table, so something must answer to that key
        // without building the real table view.
        StandIn(ViewKey::Table);
        auto* systems = engine::GameObject::Create("Systems");
        systems->AddComponent<NetworkManager>();
        dispatcher = systems->AddComponent<ActionDispatcher>();
        AccountSessionSeam.Install(std::make_shared<AccountSessionAnswer>());
        UserManager::Instance()->IsAuthorized = true;
        FriendManager::Instance();
        Start();
    }
    std::string Message() const { return friendBanner->textMessage->GetText(); }

    FriendRequestView* friendBanner { nullptr };
    GameRequestView* gameBanner { nullptr };
    ActionDispatcher* dispatcher { nullptr };
};

TEST_F(BannerTest, ASecondRequestWaitsForTheFirstAndTheBannerClosesAfterTheLast)
{
    rig.navigator->Show(ViewKey::FriendRequest, Request(1, "Ann"));
    Settle(1);
    rig.navigator->Show(ViewKey::FriendRequest, Request(2, "Bob"));
    EXPECT_EQ(Message(), "Ann");
    EXPECT_EQ(friendBanner->Queued(), 1u);
    Shoot("friend-request");
    ASSERT_TRUE(Tap("Confirm"));
    EXPECT_TRUE(Console().ContainsText("\"_c\":\"us_23\",\"request_id\":1"));
    Settle(1);
    EXPECT_EQ(Message(), "Bob");
    // The second request is left untouched. With the Settle(1) above, 1 + 9.8 = 10.8 after the tap
    // the banner must still be open, and at 12.3 it must have closed by itself.
    Settle(9.8);
    EXPECT_TRUE(rig.navigator->IsOpen(ViewKey::FriendRequest));
    Settle(1.5);
    EXPECT_FALSE(rig.navigator->IsOpen(ViewKey::FriendRequest));
}

TEST_F(BannerTest, DenySendsTheRefusalAndClosesTheBanner)
{
    rig.navigator->Show(ViewKey::FriendRequest, Request(3, "Cy"));
    Settle(1);
    ASSERT_TRUE(Tap("Deny"));
    EXPECT_TRUE(Console().ContainsText("\"_c\":\"us_24\",\"request_id\":3"));
    Settle(1.2);
    EXPECT_FALSE(rig.navigator->IsOpen(ViewKey::FriendRequest));
}

json Invitation(int tableId, int64_t cost, std::optional<int> saloon = std::nullopt)
{
    json message { { "_c", "tb_5" }, { "id", tableId }, { "inv_pl_id", 77 }, { "inv_name", "Mabel" }, { "inv_avatar_id", 2 }, { "cost", cost } };
    // The key is left out altogether, not sent as null, when no saloon is given; that absence is
    // what makes the receiver look the saloon up by cost.
    if (saloon)
        message["saloon_id"] = *saloon;
    return message;
}

TEST_F(BannerTest, AnInvitationShowsOnlyWhenWelcomeAndAwayFromTheTable)
{
    // One condition changes per stage: requests switched off, then switched on with the table
    // open, then the table hidden. The same message is sent each time, so only the changed
    // condition can explain the result.
    UserManager::Instance()->IsGameRequestsEnabled = false;
    dispatcher->OnReadMessage(Invitation(30, 500));
    Step(2);
    EXPECT_FALSE(rig.navigator->IsOpen(ViewKey::GameRequest));
    UserManager::Instance()->IsGameRequestsEnabled = true;
    rig.navigator->Show(ViewKey::Table);
    dispatcher->OnReadMessage(Invitation(30, 500));
    Step(2);
    EXPECT_FALSE(rig.navigator->IsOpen(ViewKey::GameRequest));
    rig.navigator->Hide(ViewKey::Table);
    dispatcher->OnReadMessage(Invitation(30, 500));
    Step(2);
    EXPECT_TRUE(rig.navigator->IsOpen(ViewKey::GameRequest));
    EXPECT_EQ(gameBanner->textInviter->GetText(), "Mabel");
}

TEST_F(BannerTest, AnInvitationWithoutSaloonTakesTheSaloonOfItsCostAndJoinSitsAtTheTable)
{
    // The saloon must be loaded before the message arrives. Cost 500 equals the cost of its one
    // template, which gives saloon 3; the table id 30 plays no part in the match.
    const json saloons = json::array({ { { "id", 3 }, { "name", "Velvet" }, { "min_entry", 0 }, { "table_min", 100 }, { "table_max", 900 },
        { "is_template_mode", true },
        { "templates", json::array({ { { "id", 31 }, { "cost", 500 }, { "target_points", 50 }, { "tier", 1 }, { "point_gap_modifier_id", 1 },
                           { "has_jokers", false } } }) } } });
    LobbyManager::Instance()->UpdateSaloons(&saloons);
    UserManager::Instance()->IsGameRequestsEnabled = true;
    dispatcher->OnReadMessage(Invitation(30, 500));
    Settle(1);
    ASSERT_TRUE(gameBanner->OnShow());
    EXPECT_EQ(gameBanner->OnShow()->SaloonId, 3);
    // Table 31 shares its number with the template id, and 777 lies between table_min 100 and
    // table_max 900, yet no template costs 777. The saloon therefore stays -1, as checked once
    // this invitation comes up.
    dispatcher->OnReadMessage(Invitation(31, 777));
    EXPECT_EQ(gameBanner->Queued(), 1u);
    Shoot("game-request");
    ASSERT_TRUE(Tap("Join"));
    EXPECT_TRUE(Console().ContainsText("\"_c\":\"lo_3\",\"table_id\":30,\"sit\":true"));
    Settle(1);
    ASSERT_TRUE(gameBanner->OnShow());
    EXPECT_EQ(gameBanner->OnShow()->SaloonId, -1);
    ASSERT_TRUE(Tap("Decline"));
    // The incoming message names the table as "id", so "table_id":31 could only come from a join
    // request.
    EXPECT_FALSE(Console().ContainsText("\"table_id\":31"));
}

TEST_F(BannerTest, AnInvitationMissingAKeyIsLoggedAndNotShown)
{
    UserManager::Instance()->IsGameRequestsEnabled = true;
    json broken = Invitation(30, 500);
    // One required key is enough to reject the whole invitation: an exception is logged and no
    // half-filled banner opens.
    broken.erase("inv_name");
    dispatcher->OnReadMessage(broken);
    Step(2);
    EXPECT_FALSE(rig.navigator->IsOpen(ViewKey::GameRequest));
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Exception, "invitation"));
}

}
}
