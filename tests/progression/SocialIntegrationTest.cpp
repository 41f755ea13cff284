// Two guests on the development server: the client and a second player on its own
// connection. The second sends a friend request that the client accepts from its banner,
// then invites the client to its table; the client joins from the invitation banner.
#include "ProgressionIntegrationFixture.h"
#include "RawGuest.h"

#include "engine/ui/Text.h"
#include "progression/FriendManager.h"
#include "progression/FriendScreens.h"
#include "progression/GameRequestView.h"

namespace qb::test {
namespace {

using json = nlohmann::json;

class SocialIntegrationTest : public ProgressionIntegrationTest {
protected:
    // Steps the client until the other guest has heard a message of that code.
    std::optional<json> OtherHears(RawGuest& other, const std::string& code)
    {
        std::optional<json> heard;
        StepUntil([&] {
            heard = other.WaitFor(code, std::chrono::milliseconds(5));
            return heard.has_value();
        });
        return heard;
    }
};

TEST_F(SocialIntegrationTest, AFriendRequestIsAcceptedAndAnInvitationIsJoined)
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
    clock.Advance(0.6);
    ASSERT_TRUE(banner->OnShow());
    EXPECT_EQ(banner->OnShow()->FromPlId, other.ProfileId());
    TapAt(ScreenCenterOf(banner->buttonConfirm->Owner()));
    ASSERT_TRUE(StepUntil([&] { return FriendManager::Instance()->IsFriend(other.ProfileId()); }));
    ASSERT_TRUE(StepUntil([&] { return server.CountReceived("us_25") >= 1 && FriendManager::Instance()->FriendRequestCount() == 0; }));

    other.Send({ { "_c", "dv_1" }, { "seed", 4 } });
    other.Send({ { "_c", "tb_11" }, { "pl_id", me } });
    ASSERT_TRUE(OtherHears(other, "tb_11"));
    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::GameRequest); }));
    auto* invitation = navigator->Find<GameRequestView>(ViewKey::GameRequest);
    clock.Advance(0.6);
    ASSERT_TRUE(invitation->OnShow());
    EXPECT_EQ(invitation->OnShow()->InviterPlId, other.ProfileId());
    const int tableId = invitation->OnShow()->Id;
    TapAt(ScreenCenterOf(invitation->buttonConfirm->Owner()));
    ASSERT_TRUE(StepUntil([&] { return server.CountReceived("lo_3") == 1; }));
    bool joinedThatTable = false;
    for (const auto& request : server.Received())
        if (request.value("_c", "") == "lo_3")
            joinedThatTable = request.value("table_id", 0) == tableId && request.value("sit", false);
    EXPECT_TRUE(joinedThatTable);

    // The new friend is listed on the friends screen, opened from the lobby.
    clock.Advance(1.5);
    CloseTheTableList();
    ASSERT_TRUE(Tap("Friends"));
    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::Friends); }));
    clock.Advance(1);
    auto* list = FindObject("FriendsPage")->GetComponent<FriendListView>();
    ASSERT_EQ(list->_friendItemsContainer->Owner()->ChildCount(), 1u);
}

}
}
