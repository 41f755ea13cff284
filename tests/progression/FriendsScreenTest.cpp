// The friends screen driven by taps: the online count on its tab, where each friend is,
// the search, the requests, the recently met opponents with their add-friend button, and
// the invite-code tab that opens the referral screen.
#include "ProgressionScreenFixture.h"

#include "account/AccountAnswers.h"
#include "account/UserManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "lobby/LobbyManager.h"
#include "net/AccountSession.h"
#include "net/NetworkManager.h"
#include "progression/FriendManager.h"
#include "progression/FriendScreens.h"
#include "support/UiInput.h"
#include "ui/TabGroup.h"

namespace qb::test {
namespace {

using json = nlohmann::json;
constexpr int Me = 4040;

// The last-online time is a fixed date, so how long ago it was depends on the day of the run.
// Taking the id modulo 6 keeps avatar ids within 0 to 5.
json Friend(int id, const char* name)
{
    return { { "pl_id", id }, { "name", name }, { "avatar_id", id % 6 }, { "chips", 1250000 }, { "last_online_at", "2026-12-27 20:00:00.0" },
        { "ig", 0 } };
}

// Seeds user, saloons, friends, requests and recent opponents before the screen is shown, so its
// first drawing already has everything. The player is put in the online list on purpose, to show
// that the tab's count leaves them out.
class FriendsScreenTest : public ProgressionScreenTest {
protected:
    void SetUp() override
    {
        ProgressionScreenTest::SetUp();
        engine::GameObject::Create("Systems")->AddComponent<NetworkManager>();
        AccountSessionSeam.Install(std::make_shared<AccountSessionAnswer>());
        auto* user = UserManager::Instance();
        user->IsAuthorized = true;
        user->ProfileId = Me;
        const json saloons = json::array({ { { "id", 2 }, { "name", "Riverside Lounge" }, { "min_entry", 2500 }, { "table_min", 2500 },
            { "table_max", 25000 }, { "is_template_mode", true }, { "templates", json::array() } } });
        LobbyManager::Instance()->UpdateSaloons(&saloons);
        friends = FriendManager::Instance();
        json lists = { { "online", json::array({ Friend(2001, "Mabel"), Friend(2002, "Otto"), Friend(2004, "Felix"), Friend(Me, "Me") }) },
            { "offline", json::array({ Friend(2003, "Rosalind") }) } };
        friends->Authorized(lists, json::array());
        // These three calls set up the three online texts. State 3 reads as playing. State 1 with
        // saloon 2 finds the saloon loaded above and shows its name, while saloon 9 is not loaded
        // and falls back to the lobby.
        friends->FriendStatusUpdated(2001, 3, 2, 1250000, 17, 2500);
        friends->FriendStatusUpdated(2002, 1, 2, 1250000, -1, 0);
        friends->FriendStatusUpdated(2004, 1, 9, 1250000, -1, 0);
        friends->SetFriendRequests({ FriendRequestData::FromJson({ { "id", 31 }, { "from_pl_id", 2010 }, { "from_avatar_id", 2 }, { "from_name", "Jasper" } }) });
        // Taken from the manager's own clock, so the two meetings lie 600 and 7200 seconds back
        // whenever the test runs. Id 2003 is already a friend and 2011 is not, which the
        // add-friend test relies on.
        const int64_t now = friends->UnixNow();
        const json played = json::array({ { { "pl_id", 2003 }, { "name", "Rosalind" }, { "avatar_id", 3 }, { "played_at_ts", now - 600 } },
            { { "pl_id", 2011 }, { "name", "Imogen" }, { "avatar_id", 4 }, { "played_at_ts", now - 7200 } } });
        friends->SetRecentlyPlayedPlayers(&played);
        referral = StandIn(ViewKey::Referral);
        view = BuildFriendsView(rig.popups);
        rig.navigator->AddView(view);
        Start();
        rig.navigator->Show(ViewKey::Friends);
        Settle(1);
    }

    // A missing row gives a text no status can equal, so the comparison fails with a readable
    // message instead of a null access.
    std::string Status(int playerId)
    {
        auto* row = FindObject("Friend " + std::to_string(playerId));
        return row ? row->GetComponent<FriendItem>()->_playerLastOnline->GetText() : "(no row)";
    }
    FriendListView* List() { return FindObject("FriendsPage")->GetComponent<FriendListView>(); }

    FriendManager* friends { nullptr };
    FriendsView* view { nullptr };
    RecordingScreen* referral { nullptr };
};

TEST_F(FriendsScreenTest, TheTabCountsTheOnlineFriendsButThePlayerAndEachRowSaysWhereTheyAre)
{
    // Four online entries were signed in, but the player's own is not counted, which leaves 3.
    EXPECT_EQ(view->textFriendsActive->GetText(), "Friends (3)");
    EXPECT_EQ(Status(2001), "Playing");
    EXPECT_EQ(Status(2002), "In Riverside Lounge");
    EXPECT_EQ(Status(2004), "In Lobby");
    // With a start position of 0, rfind only tests whether the text begins with the prefix. The
    // rest changes with the current date and is left unchecked.
    EXPECT_EQ(Status(2003).rfind("Last seen: ", 0), 0u);
    Shoot("friends");

    // With every other friend offline the label loses its number altogether instead of showing a
    // zero, although the player's own entry is still in the list.
    friends->FriendStatusUpdated(2001, 0, 0, 1250000, -1, 0);
    friends->FriendStatusUpdated(2002, 0, 0, 1250000, -1, 0);
    friends->FriendStatusUpdated(2004, 0, 0, 1250000, -1, 0);
    Step(2);
    EXPECT_EQ(view->textFriendsActive->GetText(), "Friends");
}

TEST_F(FriendsScreenTest, TheSearchFiltersByNameAndSaysWhenNothingMatches)
{
    auto* list = List();
    // Lower-case "ma" finds "Mabel", so the match ignores case; no other seeded name contains it.
    list->_inputFieldSearch->SetText("ma");
    Step(2);
    EXPECT_EQ(list->_friendItemsContainer->Owner()->ChildCount(), 1u);
    EXPECT_FALSE(list->textNoFriends->Owner()->ActiveSelf());
    list->_inputFieldSearch->SetText("zz");
    Step(2);
    EXPECT_EQ(list->_friendItemsContainer->Owner()->ChildCount(), 0u);
    ASSERT_TRUE(list->textNoFriends->Owner()->ActiveSelf());
    EXPECT_EQ(list->textNoFriends->GetText(), "There are no friends matching 'zz'");
    Shoot("friends-no-match");
    list->_inputFieldSearch->SetText("");
    Step(2);
    // All five entries are back, the player's own included: unlike the tab's count, the list does
    // show it.
    EXPECT_EQ(list->_friendItemsContainer->Owner()->ChildCount(), 5u);
}

TEST_F(FriendsScreenTest, TheRequestsTabListsEachRequestWithItsButtons)
{
    ASSERT_TRUE(Tap("Tab Requests"));
    Settle(0.5);
    auto* row = FindObject("Request 31");
    ASSERT_TRUE(row && row->ActiveInHierarchy());
    EXPECT_EQ(row->GetComponent<FriendRequestItem>()->textName->GetText(), "Jasper");
    Shoot("friends-requests");
    // Taps the button of this very row by its position on screen, so the request id in the message
    // must come from the row that was looked up.
    TapAt(ScreenCenterOf(row->GetComponent<FriendRequestItem>()->buttonConfirm->Owner()));
    EXPECT_TRUE(Console().ContainsText(R"(S: {"_c":"us_23","request_id":31})"));
}

// Follows one opponent through the three states of the button: shown and enabled for a stranger,
// shown but disabled while a request is pending, and hidden once they are a friend.
TEST_F(FriendsScreenTest, AddingARecentOpponentDisablesTheButtonUntilTheyAreAFriend)
{
    ASSERT_TRUE(Tap("Tab Recently Played"));
    Settle(0.5);
    auto* stranger = FindObject("Played 2011")->GetComponent<RecentlyPlayedPlayerItem>();
    auto* known = FindObject("Played 2003")->GetComponent<RecentlyPlayedPlayerItem>();
    EXPECT_FALSE(known->btnAddFriend->Owner()->ActiveSelf()) << "already a friend";
    ASSERT_TRUE(stranger->btnAddFriend->Owner()->ActiveSelf());
    ASSERT_TRUE(stranger->btnAddFriend->IsInteractable());
    Shoot("friends-recent");
    TapAt(ScreenCenterOf(stranger->btnAddFriend->Owner()));
    EXPECT_TRUE(Console().ContainsText(R"(S: {"_c":"us_6","pl_id":2011})"));
    // The button is disabled right after the tap, before any answer arrives, so a second tap
    // cannot send the request twice.
    EXPECT_FALSE(stranger->btnAddFriend->IsInteractable());

    // From here the pending state comes from the manager and no longer from the tap: the event
    // makes the tab refresh, and the button must still be disabled afterwards.
    friends->AddToPendingFriendRequests(2011);
    FriendManager::OnRecentlyPlayedPlayersUpdated.Raise();
    Step(2);
    // Looked up again because a refresh may replace the rows, which would leave the earlier
    // pointer aimed at an old one.
    stranger = FindObject("Played 2011")->GetComponent<RecentlyPlayedPlayerItem>();
    EXPECT_TRUE(stranger->btnAddFriend->Owner()->ActiveSelf());
    EXPECT_FALSE(stranger->btnAddFriend->IsInteractable());
    friends->AddFriend({ { "pl_id", 2011 }, { "name", "Imogen" }, { "chips", 900 } });
    FriendManager::OnRecentlyPlayedPlayersUpdated.Raise();
    Step(2);
    EXPECT_FALSE(FindObject("Played 2011")->GetComponent<RecentlyPlayedPlayerItem>()->btnAddFriend->Owner()->ActiveSelf());
}

TEST_F(FriendsScreenTest, TheInviteCodeTabOpensTheReferralScreenAndKeepsThePreviousTab)
{
    // Moves away from the opening tab first. Index 1 at the end then shows that the selection
    // stayed on the requests, and did not jump to the invite tab or back to the first one.
    ASSERT_TRUE(Tap("Tab Requests"));
    Settle(0.5);
    ASSERT_TRUE(Tap("Tab Invite Code"));
    Step(2);
    EXPECT_TRUE(rig.navigator->IsOpen(ViewKey::Referral));
    EXPECT_EQ(view->_tabGroup->SelectedIndex(), 1);
}

TEST_F(FriendsScreenTest, AListLongerThanThePageScrollsInsideIt)
{
    json offline = json::array();
    for (int id = 3001; id <= 3009; ++id)
        offline.push_back(Friend(id, "Guest"));
    // A new sign-in replaces the earlier friends, so exactly nine rows are expected and none of
    // the seeded ones. The event is raised by hand to make the open list redraw.
    friends->Authorized({ { "online", json::array() }, { "offline", offline } }, json::array());
    FriendManager::OnFriendsUpdated.Raise();
    Step(2);
    auto* container = List()->_friendItemsContainer;
    ASSERT_EQ(container->Owner()->ChildCount(), 9u);
    auto* viewport = engine::RectTransform::Of(container->Owner()->Parent());
    // Guards the rest of the test: if the rows fitted into the viewport there would be nothing to
    // scroll, and the drag would prove nothing.
    EXPECT_GT(container->WorldRect().height, viewport->WorldRect().height);
    const auto top = container->AnchoredPosition().y;
    const auto centre = ScreenCenterOf(viewport->Owner());
    // Starts in the middle of the viewport so that the list receives the drag. Only a change of
    // position is checked afterwards, not its direction or distance.
    Drag(centre, { centre.x, centre.y + 300 }, 10);
    Step(2);
    EXPECT_NE(container->AnchoredPosition().y, top) << "the rows move under the finger";
    Shoot("friends-scrolled");
}

}
}
