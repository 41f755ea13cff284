/*
 * Feeds made-up profile replies to the real dispatcher and reads the resulting popup back by
 * object name. Profile builds the reply, Receive delivers it and lets the screen settle, and
 * Visible, Shown and Stat report what the player would see. Requests leaving the client are
 * recognised by their "S: " lines in the console. Whether a profile is the player's own depends on
 * its id matching the one given to UserManager in SetUp. Two smaller suites test the win ratio and
 * the reading of the JSON without any screen.
 */
#include "AccountScreenshot.h"
#include "account/AccountAnswers.h"
#include "account/ProfileView.h"
#include "account/UserManager.h"
#include "account/UserProfileData.h"
#include "engine/GameObject.h"
#include "engine/art/Art.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "net/AccountMessages.h"
#include "net/NetworkManager.h"
#include "net/UserActionDispatcher.h"
#include "support/EngineFixture.h"
#include "support/NavigatorRig.h"
#include "support/UiInput.h"
#include "ui/AlertView.h"
#include "ui/ToastView.h"
#include "ui/ViewManager.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <set>

namespace {

using json = nlohmann::json;
using qb::ViewKey;

// SetUp gives this id to the signed-in user; a reply with another id, such as 77, is shown as
// someone else's profile.
constexpr int Self = 1001;

// A complete reply that tests damage by erasing keys. With the default counts the win ratio is 18
// / 48 = 37.5%, a tie that is shown as 38%. The name also follows the id, so a mix-up between own
// and other profiles shows in the text.
json Profile(int id, int played = 48, int won = 18)
{
    return { { "pl_id", id }, { "fb_uid", nullptr }, { "name", id == Self ? "Guest 1001" : "Marguerite" }, { "xp", 1200 },
        { "chips", 125400 }, { "last_online_at", "2026-12-27 20:00:00" }, { "vip_points", 0 }, { "is_online", true },
        { "status", 0 }, { "is_guest", true }, { "user_tag", std::to_string(id) }, { "avatar_id", 3 },
        { "stats", { { "win_streak", 4 }, { "played", played }, { "won", won }, { "max_chips_won", 25000 },
                       { "highest_chips", 180250 }, { "num_friends", 7 } } },
        { "league_trophies", json::array({ { { "division_id", 1 }, { "count", 3 } }, { { "division_id", 4 }, { "count", 1 } } }) } };
}

// Answers the popup's questions about friends and divisions from two sets that a test fills before
// the reply arrives.
struct Neighbours final : qb::ProfileNeighbours {
    bool IsFriend(int32_t id) const override { return friends.contains(id); }
    bool HasPendingFriendRequestSent(int32_t id) const override { return pending.contains(id); }
    std::optional<std::string> DivisionLabel(int32_t id) const override
    {
        // Divisions run from 1 to 4; another id has no label.
        if (id < 1 || id > 4)
            return std::nullopt;
        // Repeats the letter once per step, so 4 gives "Silver IIII" and not "Silver IV".
        return std::string("Silver ") + std::string(static_cast<size_t>(id), 'I');
    }
    std::set<int> friends;
    std::set<int> pending;
};

// The profile popup over a navigator with the real alert and toast; get-profile replies
// reach it through the user dispatcher, as from the server.
class ProfileViewTest : public qb::test::EngineTest {
protected:
    // The seams and the user's identity are in place before the network components and the views
    // are created, so nothing built here starts with missing answers.
    void SetUp() override
    {
        EngineTest::SetUp();
        engine::Art::RegisterAll();
        qb::AccountChangesSeam.Install(std::make_shared<qb::AccountChangesAnswer>());
        qb::AccountSessionSeam.Install(std::make_shared<qb::AccountSessionAnswer>());
        qb::ProfileNeighboursSeam.Install(neighbours);
        auto* user = qb::UserManager::Instance();
        user->ProfileId = Self;
        user->Username = "Guest 1001";
        user->IsAuthorized = true;
        auto* systems = engine::GameObject::Create("Systems");
        systems->AddComponent<qb::NetworkManager>();
        dispatcher = systems->AddComponent<qb::UserActionDispatcher>();
        rig = qb::test::NavigatorRig::Create();
        {
            engine::BuildScope scope;
            view = qb::BuildProfileView(rig.popups);
            rig.navigator->AddView(view);
            rig.navigator->AddView(qb::BuildAlertView(rig.popups));
            rig.navigator->AddView(qb::BuildToastView(rig.popups));
        }
        Step();
    }

    // Wraps the user record in a us_4 reply. Result 0 means success and the tests use 1 for a
    // failure. The second of stepping afterwards lets the popup finish appearing before a test
    // reads or taps it.
    void Receive(const json& user, int result = 0)
    {
        dispatcher->OnReadMessage({ { "_c", "us_4" }, { "result", result }, { "user", user } });
        Seconds(1);
    }
    // Counts 60 steps to a second and drops the fraction, so 0.5 becomes 30 steps.
    void Seconds(double seconds) { Step(static_cast<int>(seconds * 60)); }

    // An object that does not exist counts as hidden, so false does not tell the two apart.
    bool Visible(const char* name)
    {
        auto* object = qb::test::FindObject(name);
        return object && object->ActiveInHierarchy();
    }
    // Takes the first text found under the object, which also works for a button whose caption is
    // a child. A missing object or text gives an empty string.
    std::string Shown(const char* name)
    {
        auto* object = qb::test::FindObject(name);
        auto* text = object ? object->GetComponentInChildren<engine::Text>() : nullptr;
        return text ? text->GetText() : "";
    }
    // Goes through the row's item to its value text, so other texts in the row cannot be picked up
    // by mistake.
    std::string Stat(const char* row)
    {
        auto* object = qb::test::FindObject(row);
        auto* item = object ? object->GetComponent<qb::ProfileStatItem>() : nullptr;
        return item && item->value ? item->value->GetText() : "";
    }

    void Shoot(const std::string& name) { qb::test::ShootAccountScreen(name); }

    // Shared with the seam, so ids inserted after SetUp are seen by the popup.
    std::shared_ptr<Neighbours> neighbours { std::make_shared<Neighbours>() };
    // The object created in SetUp owns this component; the fixture only borrows it, as it does the
    // view.
    qb::UserActionDispatcher* dispatcher { nullptr };
    qb::test::NavigatorRig rig;
    qb::ProfileView* view { nullptr };
};

struct RatioCase {
    int played;
    int won;
    const char* shown;
};

class WinRatioTest : public testing::TestWithParam<RatioCase> {};

// The cast to int drops any fraction, so the expected text holds only if WinRatio has rounded
// already: without that, 37.5 would print as 37%.
TEST_P(WinRatioTest, IsAWholePercentageWithTiesToEven)
{
    qb::UserStatsData stats;
    stats.TablesPlayed = GetParam().played;
    stats.TablesWon = GetParam().won;
    EXPECT_EQ(std::to_string(static_cast<int>(stats.WinRatio())) + "%", GetParam().shown);
}

// Both ties go to the even neighbour: 1 / 8 = 12.5 becomes 12 and 3 / 8 = 37.5 becomes 38.
// Rounding halves up would give 13 for the first. With no tables played the answer is 0, not a
// division by zero.
INSTANTIATE_TEST_SUITE_P(Profile, WinRatioTest,
    testing::Values(RatioCase { 0, 0, "0%" }, RatioCase { 3, 1, "33%" }, RatioCase { 8, 1, "12%" }, RatioCase { 8, 3, "38%" },
        RatioCase { 4, 4, "100%" }));

// The id is read before the erased key and the statistics after it, which is why one is kept and
// the other stays unset. The missing key is named in the log.
TEST(UserProfileDataTest, AMissingStrictKeyEndsTheReadingAndKeepsWhatWasRead)
{
    engine::ConsoleCapture console;
    json user = Profile(77);
    user.erase("is_online");
    const auto profile = qb::UserProfileData::FromJson(user);
    EXPECT_EQ(profile.PlId, 77);
    EXPECT_EQ(profile.VipPoints, 0);
    EXPECT_FALSE(profile.Stats.has_value());
    EXPECT_TRUE(console.ContainsText("is_online"));
    // Counts beyond single precision stay exact.
    user = Profile(77);
    // This is 2^24 + 1, the first whole number a float cannot hold; passing through one would turn
    // it into 16777216.
    user["chips"] = 16777217;
    EXPECT_EQ(qb::UserProfileData::FromJson(user).Chips, 16777217);
    EXPECT_FALSE(qb::UserProfileData::FromJson(user).LeagueTrophies->empty());
}

TEST_F(ProfileViewTest, TheOwnProfileOffersItsOwnButtonsAndFillsEveryField)
{
    Receive(Profile(Self));
    ASSERT_TRUE(rig.navigator->IsOpen(ViewKey::Profile));
    EXPECT_TRUE(Visible("Select Avatar"));
    EXPECT_TRUE(Visible("Change Name"));
    EXPECT_TRUE(Visible("Level"));
    // The own name is the caption of the rename button, so the plain name label is hidden.
    EXPECT_FALSE(Visible("Name"));
    EXPECT_FALSE(Visible("Add Friend"));
    EXPECT_TRUE(Visible("Save Progress")) << "a guest's progress is not saved";
    EXPECT_EQ(Shown("Change Name"), "Guest 1001");
    EXPECT_EQ(Shown("Chips Value"), "125,400");
    EXPECT_EQ(Shown("Tag"), "#1001");
    EXPECT_EQ(Shown("Buddies"), "7 buddies");
    EXPECT_EQ(Stat("Games Played"), "48");
    // 18 wins in 48 games are 37.5%, rounded to the even 38.
    EXPECT_EQ(Stat("Win Ratio"), "38%");
    EXPECT_EQ(Stat("Highest Chips"), "180,250");
    EXPECT_EQ(Stat("Best Streak"), "4");
    // The highest trophy's division, and one item per trophy.
    EXPECT_EQ(view->leagueTab->Owner()->GetComponent<qb::ProfileLeagueTab>()->highestLeagueBadge->label->GetText(), "Silver IIII");
    EXPECT_NE(qb::test::FindObject("Trophy 1"), nullptr);
    Shoot("profile-own");
}

// One friendship state and what the add button must look like in it. Visibility and
// interactability are separate, because a pending request leaves the button on screen but
// disabled.
struct OtherCase {
    bool isFriend;
    bool pending;
    bool addVisible;
    bool addInteractable;
};

class OtherProfileTest : public ProfileViewTest, public testing::WithParamInterface<OtherCase> {};

TEST_P(OtherProfileTest, TheAddBuddyButtonFollowsTheFriendship)
{
    // The sets are filled before the reply, so the popup already finds them when it opens.
    if (GetParam().isFriend)
        neighbours->friends.insert(77);
    if (GetParam().pending)
        neighbours->pending.insert(77);
    Receive(Profile(77));
    EXPECT_FALSE(Visible("Select Avatar"));
    EXPECT_FALSE(Visible("Change Name"));
    EXPECT_FALSE(Visible("Save Progress"));
    EXPECT_TRUE(Visible("Name"));
    EXPECT_EQ(Visible("Add Friend"), GetParam().addVisible);
    EXPECT_EQ(view->buttonAddFriend->IsInteractable(), GetParam().addInteractable);
    // Only the case with neither friendship nor pending request goes on to the tapping part.
    if (!GetParam().addVisible || !GetParam().addInteractable)
        return;
    ASSERT_TRUE(qb::test::Tap("Add Friend"));
    EXPECT_TRUE(Console().ContainsText(R"(S: {"_c":"us_6","pl_id":77})"));
    // Sent once: the button waits for the request's answer.
    EXPECT_FALSE(view->buttonAddFriend->IsInteractable());
    // Without clearing, the search below would find the first request again.
    Console().Clear();
    // The result of the tap is ignored on purpose: what counts is that no second request appears,
    // whether or not a disabled button takes the tap.
    qb::test::Tap("Add Friend");
    EXPECT_FALSE(Console().ContainsText(R"("_c":"us_6")"));
    Shoot("profile-other");
}

// A stranger can be added, a friend has no button at all, and a pending request shows the button
// disabled. For the friend the button is hidden yet still counts as interactable.
INSTANTIATE_TEST_SUITE_P(Profile, OtherProfileTest,
    testing::Values(OtherCase { false, false, true, true }, OtherCase { true, false, false, true },
        OtherCase { false, true, true, false }));

// The failed reply comes first, while the popup has not yet been opened, so IsOpen can only be
// false if that reply was ignored.
TEST_F(ProfileViewTest, AFailedReplyOpensNothingAndABrokenStatsRecordStillOpensWhatWasRead)
{
    Receive(Profile(77), 1);
    EXPECT_FALSE(rig.navigator->IsOpen(ViewKey::Profile));
    json broken = Profile(77);
    // The games played are read before the missing friend count and survive, while the count falls
    // back to 0. Without trophies there is no highest division, and the badge shows a question
    // mark.
    broken["stats"].erase("num_friends");
    broken.erase("league_trophies");
    Receive(broken);
    ASSERT_TRUE(rig.navigator->IsOpen(ViewKey::Profile));
    EXPECT_EQ(Stat("Games Played"), "48");
    EXPECT_EQ(Shown("Buddies"), "0 buddies");
    EXPECT_EQ(view->leagueTab->Owner()->GetComponent<qb::ProfileLeagueTab>()->highestLeagueBadge->label->GetText(), "?");
}

TEST_F(ProfileViewTest, OneTabAtATimeAndClosingFadesTheTabBeforeThePopupLeaves)
{
    Receive(Profile(Self));
    ASSERT_TRUE(qb::test::Tap("Stats"));
    Seconds(0.5);
    EXPECT_EQ(view->CurrentTab(), qb::ProfileTab::Stats);
    EXPECT_TRUE(view->statsTab->Owner()->ActiveInHierarchy());
    Shoot("profile-stats");
    // Tapping the open tab's button again leaves it open; it is not a toggle.
    ASSERT_TRUE(qb::test::Tap("Stats"));
    EXPECT_EQ(view->CurrentTab(), qb::ProfileTab::Stats);
    ASSERT_TRUE(qb::test::Tap("Close Stats"));
    // Two steps are enough to start the fade but not to end it. The tab object must stay active
    // meanwhile, or it would vanish at once.
    Step(2);
    EXPECT_TRUE(view->statsTab->Owner()->ActiveInHierarchy()) << "the tab fades out first";
    Seconds(0.5);
    EXPECT_EQ(view->CurrentTab(), qb::ProfileTab::None);
    EXPECT_FALSE(view->statsTab->Owner()->ActiveInHierarchy());

    ASSERT_TRUE(qb::test::Tap("League"));
    Seconds(0.5);
    EXPECT_TRUE(view->leagueTab->Owner()->ActiveInHierarchy());
    Shoot("profile-leagues");
    ASSERT_TRUE(qb::test::Tap("Close Profile"));
    // Six steps are a tenth of a second. The popup is still open then because the League tab has
    // to fade first; after another 1.5 seconds both are gone and the current tab is reset for the
    // next opening.
    Step(6);
    EXPECT_TRUE(rig.navigator->IsOpen(ViewKey::Profile));
    Seconds(1.5);
    EXPECT_FALSE(rig.navigator->IsOpen(ViewKey::Profile));
    EXPECT_EQ(view->CurrentTab(), qb::ProfileTab::None);
}

TEST_F(ProfileViewTest, AReportIsOnlyThankedForAndSendsNothing)
{
    Receive(Profile(77));
    ASSERT_TRUE(qb::test::Tap("Report Abuse"));
    Seconds(1);
    Shoot("profile-report");
    ASSERT_TRUE(qb::test::Tap("Submit Report"));
    Step(2);
    EXPECT_TRUE(rig.navigator->IsOpen(ViewKey::Toast));
    Seconds(1);
    EXPECT_FALSE(Visible("Report Panel"));
    // Looks through the whole log since the start of the test, so it holds only while neither
    // SetUp nor opening the profile sends a request.
    EXPECT_FALSE(Console().ContainsText("S: {"));
}

// Two replies change the account while the popup is open. The new avatar has to reach both the
// user manager and the profile held by the view, and the new name has to reach the button's
// caption without another get-profile reply.
TEST_F(ProfileViewTest, TheOwnProfileFollowsTheAvatarAndNameReplies)
{
    Receive(Profile(Self));
    // Given straight to the dispatcher, since Receive can only build get-profile replies.
    dispatcher->OnReadMessage({ { "_c", "us_30" }, { "result", 0 }, { "avatar_id", 5 } });
    dispatcher->OnReadMessage({ { "_c", "re_6" }, { "result", 0 }, { "username", "Rosalind" }, { "username_update_cost", 20 } });
    Step();
    EXPECT_EQ(qb::UserManager::Instance()->AvatarId(), 5);
    EXPECT_EQ(view->Profile()->AvatarId, 5);
    EXPECT_EQ(Shown("Change Name"), "Rosalind");
    EXPECT_EQ(qb::UserManager::Instance()->UsernameUpdateCost, 20);
    EXPECT_TRUE(Console().ContainsText(R"(S: {"_c":"us_5"})")) << "a rename refreshes the gems";
}

}
