/*
 * Feeds UserManager account records and login data directly and checks the fields it keeps and the
 * events it raises. The tests reach the single instance through User(), while the events are
 * static members of the class. Authorized is the central call: it copies a record into the
 * manager, and the tests for linking, reset and daily bonus build on the state it leaves. Handlers
 * are subscribed just before the call under test, so that events from the preparation are not
 * counted.
 */
#include "AccountFixture.h"

#include "account/AccountTypes.h"

namespace {

using qb::UserManager;

class UserManagerTest : public qb::test::AccountFixture {
protected:
    UserManager& User() { return *UserManager::Instance(); }

    // The default settings value 63 is 1 + 2 + 4 + 8 + 16 + 32, all six flags on. The other fields
    // are non-empty or non-zero so that a test can tell a cleared field from one that was never
    // filled.
    static qb::AuthorizedAccount Account(int authType = qb::AuthType::Guest, int settings = 63)
    {
        qb::AuthorizedAccount account;
        account.AuthType = authType;
        account.Chips = 5000;
        account.Gems = 10;
        account.Settings = settings;
        account.AvatarId = 4;
        account.UserTag = "#1000";
        account.AuthorizedChannelId = "ch";
        return account;
    }
};

TEST_F(UserManagerTest, ConstructedWithAllSettingsButInitTurnsThemOff)
{
    EXPECT_EQ(User().Settings(), qb::AppSettings::All);
    EXPECT_EQ(User().AvatarId(), -1);
    User().Init();
    EXPECT_EQ(User().Settings(), 0);
    // Reads the flags one at a time as well, since callers ask through IsSettingOn and not through
    // the raw number.
    for (int bit : { 1, 2, 4, 8, 16, 32 })
        EXPECT_FALSE(User().IsSettingOn(bit)) << bit;
}

TEST_F(UserManagerTest, EverySetterRaisesItsEventAlsoForTheSameValue)
{
    std::vector<int64_t> chips;
    int settings = 0;
    auto a = UserManager::OnChipsUpdated.Subscribe([&](int64_t value) { chips.push_back(value); });
    auto b = UserManager::OnSettingsUpdated.Subscribe([&] { ++settings; });
    // The setters do not compare with the old value: setting 100 twice gives two events. A
    // listener therefore cannot take an event as proof of a change.
    User().SetChips(100);
    User().SetChips(100);
    User().SetSettings(5);
    User().SetSettings(5);
    EXPECT_EQ(chips, (std::vector<int64_t> { 100, 100 }));
    EXPECT_EQ(settings, 2);
}

TEST_F(UserManagerTest, AuthorizedFillsTheRecordThenRaisesOnUserAuthorizedLast)
{
    User().Init();
    std::vector<std::string> order;
    // Both flags start at the opposite of what is expected, so a handler that never runs fails the
    // test.
    bool authorizedSeenBySettings = true;
    bool authorizedSeenByAvatar = false;
    engine::SubscriptionSet subs;
    subs += UserManager::OnChipsUpdated.Subscribe([&](int64_t) { order.push_back("chips"); });
    subs += UserManager::OnSettingsUpdated.Subscribe([&] {
        order.push_back("settings");
        authorizedSeenBySettings = User().IsAuthorized;
    });
    subs += UserManager::OnAvatarUpdated.Subscribe([&] {
        order.push_back("avatar");
        authorizedSeenByAvatar = User().IsAuthorized;
    });
    subs += UserManager::OnUserAuthorized.Subscribe([&] { order.push_back("authorized"); });

    User().Authorized(Account(qb::AuthType::Guest, qb::AppSettings::GameRequests | qb::AppSettings::Music));

    EXPECT_EQ(order, (std::vector<std::string> { "chips", "settings", "avatar", "authorized" }));
    // IsAuthorized turns true between the settings event and the avatar event. A settings listener
    // that asks for it during sign-in still gets false, so moving that assignment would change
    // what listeners see.
    EXPECT_FALSE(authorizedSeenBySettings);
    EXPECT_TRUE(authorizedSeenByAvatar);
    EXPECT_TRUE(User().IsAuthorizedAsGuest());
    EXPECT_TRUE(User().IsGameRequestsEnabled);
    EXPECT_TRUE(User().IsSettingOn(qb::AppSettings::Music));
    // Music and game requests were the two flags in the record, so sound effects must read as off.
    EXPECT_FALSE(User().IsSettingOn(qb::AppSettings::SoundFX));
    EXPECT_EQ(User().Chips(), 5000);
}

struct AuthTypeCase {
    int authType;
    std::string provider;
    std::string text;
};

class AuthTypeStringTest : public UserManagerTest, public testing::WithParamInterface<AuthTypeCase> {};

TEST_P(AuthTypeStringTest, NamesTheSignInMethod)
{
    auto account = Account(GetParam().authType);
    account.FirebaseSignInProvider = GetParam().provider;
    User().Authorized(account);
    EXPECT_EQ(User().AuthTypeString(), GetParam().text);
}

// The provider text matters for type 3 alone, and an empty one still leaves the dash and the space
// after it. Types outside the known ones, here 0 and 5, read as "None".
INSTANTIATE_TEST_SUITE_P(Cases, AuthTypeStringTest,
    testing::Values(AuthTypeCase { 1, "", "Guest" }, AuthTypeCase { 2, "", "Facebook" },
        AuthTypeCase { 3, "apple.com", "Firebase - apple.com" }, AuthTypeCase { 3, "", "Firebase - " },
        AuthTypeCase { 5, "", "None" }, AuthTypeCase { 0, "", "None" }));

struct StreakCase {
    int from;
    int to;
    bool ended;
};

class WinStreakTest : public UserManagerTest, public testing::WithParamInterface<StreakCase> {};

TEST_P(WinStreakTest, EndsOnlyWhenAPositiveStreakDropsToZero)
{
    // The starting streak is set before subscribing, so that the count covers just the step from
    // the first value to the second.
    User().SetWinStreak(GetParam().from);
    int ended = 0;
    auto sub = UserManager::OnWinStreakEnded.Subscribe([&] { ++ended; });
    User().SetWinStreak(GetParam().to);
    EXPECT_EQ(ended, GetParam().ended ? 1 : 0);
}

// 3 to 0 ends a streak. 0 to 0 had none to end, and 2 to 1 is a drop that stops short of zero.
INSTANTIATE_TEST_SUITE_P(Cases, WinStreakTest,
    testing::Values(StreakCase { 3, 0, true }, StreakCase { 0, 0, false }, StreakCase { 1, 2, false },
        StreakCase { 2, 1, false }));

TEST_F(UserManagerTest, ResetClearsTheSessionAndKeepsTheIdentity)
{
    // UserExists supplies the profile id and key, and Authorized the chips, settings, tag and
    // channel. Reset clears what the second call brought, except the avatar, which keeps the 4
    // from the record.
    User().UserExists({ 1000, std::nullopt, std::nullopt, "Guest1000", true, "key", "guest" });
    User().Authorized(Account());
    User().Reset();
    EXPECT_FALSE(User().IsAuthorized);
    EXPECT_EQ(User().Chips(), 0);
    EXPECT_EQ(User().Settings(), 0);
    EXPECT_EQ(User().AuthTypeId(), 0);
    EXPECT_EQ(User().UserTag, "");
    EXPECT_EQ(User().AuthorizedChannelId, "");
    EXPECT_FALSE(User().FbUid);
    EXPECT_EQ(User().ProfileId, 1000);
    EXPECT_EQ(User().AuthKey, "key");
    EXPECT_EQ(User().AvatarId(), 4);
}

TEST_F(UserManagerTest, PreparePathsSetGuestAndIdentityFields)
{
    User().PrepareFirebaseLogin(platform::IdentityUser { "fid", "Fay", "f@example.org", "", "apple.com" });
    EXPECT_FALSE(User().IsGuest);
    EXPECT_EQ(User().FirebaseUid, "fid");
    EXPECT_EQ(User().Email, "f@example.org");

    // The steps share one manager on purpose: the guest login has to remove the Firebase identity
    // left by the call before it.
    User().PrepareGuestLogin();
    EXPECT_TRUE(User().IsGuest);
    EXPECT_FALSE(User().FirebaseUid);
    EXPECT_FALSE(User().FirebaseUserData);

    User().PrepareFacebookLogin(qb::FacebookSessionData { "fb1", "Ann", std::nullopt, std::nullopt });
    EXPECT_FALSE(User().IsGuest);
    EXPECT_EQ(User().FbUid, "fb1");
    EXPECT_EQ(User().FullName, "Ann");

    // The Facebook login above left the flag false. Setting it by hand shows that a call without a
    // session leaves the flag as it is, while the old Facebook uid is still removed.
    User().IsGuest = true;
    User().PrepareFacebookLogin(std::nullopt); // no session: only the reset
    EXPECT_TRUE(User().IsGuest);
    EXPECT_FALSE(User().FbUid);
}

TEST_F(UserManagerTest, ProgressUnsavedUntilLinked)
{
    auto account = Account();
    // An empty linked uid counts as not linked, the same as no value, so this guest's progress is
    // unsaved.
    account.LinkedFbUid = "";
    User().Authorized(account);
    EXPECT_TRUE(User().ProgressUnsaved());
    User().LinkedWithFirebase(0);
    EXPECT_FALSE(User().ProgressUnsaved());
    EXPECT_EQ(User().AuthTypeId(), qb::AuthType::Firebase);

    // The Firebase link changed the account type, so the guest record is applied again before the
    // Facebook link is tried.
    User().Authorized(account);
    std::vector<int64_t> rewards;
    auto sub = UserManager::OnLinkedWithFacebook.Subscribe([&](int64_t reward) { rewards.push_back(reward); });
    User().LinkedWithFacebook("fb9", 2500);
    EXPECT_FALSE(User().ProgressUnsaved());
    EXPECT_TRUE(User().HasLinkedFacebook());
    EXPECT_EQ(rewards, (std::vector<int64_t> { 2500 }));
}

TEST_F(UserManagerTest, CanLinkFirebaseOnlyAsAuthorizedGuest)
{
    // Asked before any sign-in: being unauthorized is enough to refuse, whatever the account type.
    EXPECT_FALSE(User().CanLinkFirebase());
    User().Authorized(Account(qb::AuthType::Facebook));
    EXPECT_FALSE(User().CanLinkFirebase());
    User().Authorized(Account(qb::AuthType::Guest));
    EXPECT_TRUE(User().CanLinkFirebase());
}

TEST_F(UserManagerTest, DailyBonusClaimedBeforeAuthorizeRaisesNothing)
{
    int raised = 0;
    auto sub = UserManager::OnDailyBonusProgressUpdated.Subscribe([&] { ++raised; });
    // No progress record has arrived yet, so the claim has nothing to update and stays silent. The
    // same call raises the event once Authorized has delivered one.
    User().DailyBonusClaimed();
    EXPECT_EQ(raised, 0);
    auto account = Account();
    account.DailyBonusProgress = nlohmann::json { { "is_reward_ready", true } };
    User().Authorized(account);
    User().DailyBonusClaimed();
    EXPECT_EQ(raised, 1);
}

}

namespace {

TEST(FacebookSessionData, SendsOnlyUidNameAndEmailNeverTheToken)
{
    qb::FacebookSessionData session { "fb-1", "Ann", std::nullopt,
        platform::SocialAccessToken { "secret-token", "fb-1", { "email" } } };
    auto json = session.ToJson();
    // Comparing the exact text rules out any added field, the token included. It also fixes the
    // key order, uid before name before email, and shows that a missing email is sent as null and
    // not left out.
    EXPECT_EQ(json.dump(), R"({"uid":"fb-1","name":"Ann","email":null})");
}

}
