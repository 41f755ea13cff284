/*
 * Checks the order in which the login manager asks the identity and social services for a session,
 * and what it reports when they succeed, fail or sign out. A typical test prepares the local
 * services, calls Init, and lets Run carry the answers through. The fixture's subscriptions record
 * states, session events and flags as they are raised, so that whole sequences can be compared.
 * Tests about a later step clear the recorded states once the start is over.
 */
#include "AccountFixture.h"

#include "engine/Debug.h"

namespace {

using qb::LoginManager;
using qb::LoginState;
using S = qb::LoginState;

class LoginManagerTest : public qb::test::AccountFixture {
protected:
    void SetUp() override
    {
        AccountFixture::SetUp();
        // The event carries no value, so the handler asks the manager for its state. The record is
        // right only if the manager sets the new state before it raises the event.
        subs += LoginManager::OnLoginStateUpdated.Subscribe([this] { states.push_back(Login().CurrentLoginState()); });
        subs += LoginManager::OnFacebookInfoReady.Subscribe([this] { ++infoReady; });
        subs += LoginManager::OnFacebookSessionCame.Subscribe([this] { sessionEvents.push_back("came"); });
        subs += LoginManager::OnFacebookSessionChanged.Subscribe([this] { sessionEvents.push_back("changed"); });
        subs += LoginManager::OnFacebookSessionLost.Subscribe([this] { sessionEvents.push_back("lost"); });
        subs += LoginManager::OnLoggingWithFacebookUpdated.Subscribe([this](bool on) { loggingFlags.push_back(on); });
    }

    LoginManager& Login() { return *LoginManager::Instance(); }

    static platform::SocialProfile Ann() { return { "fb-ann", "Ann", "ann@example.org" }; }
    static platform::IdentityUser Fay() { return { "fire-1", "Fay", "fay@example.org", "", "apple.com" }; }
    // The name can be varied while the uid stays the same, to show which of the two decides about
    // session events.
    static qb::FacebookSessionData Session(std::string uid, std::optional<std::string> name = {})
    {
        return { std::move(uid), std::move(name), std::nullopt, std::nullopt };
    }

    engine::SubscriptionSet subs;
    std::vector<LoginState> states;
    std::vector<std::string> sessionEvents;
    std::vector<bool> loggingFlags;
    int infoReady = 0;
};

struct StartCase {
    const char* name;
    bool socialSession;
    bool storedIdentityUser;
    std::vector<LoginState> states;
    int infoReady;
};

class LoginStartTest : public LoginManagerTest, public testing::WithParamInterface<StartCase> {};

TEST_P(LoginStartTest, ChecksTheServicesInOrder)
{
    const auto& c = GetParam();
    if (c.socialSession)
        social->SetSession(Ann());
    if (c.storedIdentityUser)
        identity->SetStoredUser(Fay());
    // The services are prepared before this call because Init starts the check that reads them.
    Login().Init();
    Run(1.0);
    EXPECT_EQ(states, c.states);
    EXPECT_EQ(infoReady, c.infoReady);
    EXPECT_EQ(Login().SignedInWithFacebook(), c.socialSession);
    EXPECT_EQ(Login().SignedInWithFirebase, c.storedIdentityUser);
    EXPECT_EQ(Login().HasFirebaseSession(), c.storedIdentityUser);
}

// The states of one full profile and friends fetch. The Social case below expects the chain twice
// in a row.
const std::vector<LoginState> SocialChain { S::GettingFacebookProfile, S::FacebookProfileFetched,
    S::GettingFacebookFriends, S::FacebookReady };

// The head is taken by value and extended as a copy, so calls can be nested and the shared chain
// stays as it is.
std::vector<LoginState> Join(std::vector<LoginState> head, const std::vector<LoginState>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// A social session is fetched twice during the start, hence the doubled chain and the count of 2.
// Identity expects the same states as Nobody, because fetching the stored user's token shows no
// state of its own at this stage; the session checks in the test tell the two cases apart.
INSTANTIATE_TEST_SUITE_P(Cases, LoginStartTest,
    testing::Values(StartCase { "Nobody", false, false, { S::CheckingFirebase, S::CheckingFacebook, S::LoggedOut }, 1 },
        StartCase { "Social", true, false,
            Join(Join({ S::CheckingFirebase, S::CheckingFacebook }, SocialChain), SocialChain), 2 },
        StartCase { "Identity", false, true, { S::CheckingFirebase, S::CheckingFacebook, S::LoggedOut }, 1 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoginManagerTest, FriendsReplyReplacesTheListInReplyOrder)
{
    social->SetSession(Ann());
    social->SetFriends({ { "1", "Bo" }, { "2", "Cy" }, { "3", "Di" } });
    // If replies were appended, this entry would still be in the list, and the two fetches of the
    // start would add the three friends twice. A size of 3 rules out both.
    Login().FacebookFriendList.emplace_back("Old", "0");
    Login().Init();
    Run(1.0);
    ASSERT_EQ(Login().FacebookFriendList.size(), 3u);
    EXPECT_EQ(Login().FacebookFriendList[0].Name, "Bo");
    EXPECT_EQ(Login().FacebookFriendList[2].FbId, "3");
    ASSERT_TRUE(Login().CurrentFacebookSessionData());
    EXPECT_EQ(Login().CurrentFacebookSessionData()->Email, "ann@example.org");
    EXPECT_TRUE(Login().HasFacebookAccessToken());
    // The same user completing a second time raises no further session event.
    EXPECT_EQ(sessionEvents, (std::vector<std::string> { "came" }));
}

TEST_F(LoginManagerTest, SessionOfAnotherUserRaisesChanged)
{
    Login().SetCurrentFacebookSessionData(Session("a"));
    // Sessions are compared by uid. From none to "a" raises came, the new name raises nothing, "b"
    // raises changed and the empty value raises lost: four calls, three events.
    Login().SetCurrentFacebookSessionData(Session("a", "Renamed"));
    Login().SetCurrentFacebookSessionData(Session("b"));
    Login().SetCurrentFacebookSessionData(std::nullopt);
    EXPECT_EQ(sessionEvents, (std::vector<std::string> { "came", "changed", "lost" }));
}

struct SocialLoginCase {
    const char* name;
    bool succeeds;
    std::string profileError;
    bool sessionAfter;
};

class SocialLoginTest : public LoginManagerTest, public testing::WithParamInterface<SocialLoginCase> {};

TEST_P(SocialLoginTest, FlagGoesOnThenOffWhicheverWayItEnds)
{
    const auto& c = GetParam();
    // An empty profile makes the login fail with the given error, which is how the Cancelled case
    // is made.
    social->SetNextLogin(c.succeeds ? std::optional(Ann()) : std::nullopt, "denied");
    social->SetProfileError(c.profileError);
    Login().LoginWithFacebook();
    Run(1.0);
    // Only the first and last flags are compared, so the number of raises in between is left open.
    EXPECT_EQ(loggingFlags.front(), true);
    EXPECT_EQ(loggingFlags.back(), false);
    EXPECT_FALSE(Login().IsLoggingInWithFacebook());
    EXPECT_EQ(Login().SignedInWithFacebook(), c.sessionAfter);
    // The end of the check is announced once for each outcome, so a failed login does not leave
    // listeners waiting.
    EXPECT_EQ(infoReady, 1);
    EXPECT_EQ(social->LastLoginPermissions(), LoginManager::FbLoginPermissions);
}

// In ProfileError the login itself succeeds and the profile fetch then fails. No session may
// remain, because a login without a profile does not count as signed in.
INSTANTIATE_TEST_SUITE_P(Cases, SocialLoginTest,
    testing::Values(SocialLoginCase { "Succeeds", true, "", true }, SocialLoginCase { "Cancelled", false, "", false },
        SocialLoginCase { "ProfileError", true, "profile unavailable", false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoginManagerTest, MalformedFriendsReplyEndsTheCheckWithoutSession)
{
    engine::ConsoleCapture console;
    social->SetSession(Ann());
    social->SetFriendsReply(nlohmann::json { { "data", { { { "id", "1" } } } } }); // entry without a name
    // The session exists before the friends step, so the bad reply must take it away again and not
    // merely leave the list empty.
    Login().Init();
    Run(1.0);
    EXPECT_FALSE(Login().SignedInWithFacebook());
    EXPECT_GE(infoReady, 1);
    EXPECT_EQ(Login().CurrentLoginState(), LoginState::LoggedOut);
}

TEST_F(LoginManagerTest, FailedSdkInitialisationCarriesOnWithoutSession)
{
    engine::ConsoleCapture console;
    social->SetInitFails(true);
    Login().Init();
    Run(1.0);
    EXPECT_TRUE(console.Contains(engine::LogLevel::Error, "Failed to Initialize the Facebook SDK"));
    // Listeners are still told that the check has ended, so a failed start of the SDK costs the
    // social session and nothing more.
    EXPECT_EQ(infoReady, 1);
    EXPECT_EQ(Login().CurrentLoginState(), LoginState::LoggedOut);
}

TEST_F(LoginManagerTest, IdentityNotificationForTheHeldUserOnlyLogs)
{
    identity->SetStoredUser(Fay());
    Login().Init();
    Run(1.0);
    states.clear();
    engine::ConsoleCapture console;
    // Announces the user the manager already holds. Without the comparison of users this would
    // bring the token fetch and the social check that the next test expects for a new user; the
    // empty state list shows that neither ran.
    identity->NotifyStateChanged();
    Run(0.5);
    EXPECT_TRUE(console.ContainsText("Same user came on OnFirebaseAuthChanged"));
    EXPECT_TRUE(states.empty());
}

TEST_F(LoginManagerTest, IdentitySignInAfterStartFetchesTokenAndRechecksSocial)
{
    Login().Init();
    Run(1.0);
    states.clear();
    identity->SignIn(platform::IdentityUser { "fire-2", "Gus", "gus@example.org", "", "apple.com" });
    Run(1.0);
    // Unlike a user stored before the start, one who signs in later passes through the token
    // states, and the social check then runs again.
    EXPECT_EQ(states, (std::vector<LoginState> { S::ObtainingFirebaseToken, S::FirebaseReady, S::CheckingFacebook, S::LoggedOut }));
    EXPECT_TRUE(Login().HasFirebaseSession());
    // ordered_json keeps the order of insertion, so this comparison covers the order of the fields
    // as well as their values.
    EXPECT_EQ(Login().FirebaseSessionData(), (nlohmann::ordered_json { { "fire_uid", "fire-2" }, { "fire_token", "local-identity-token" } }));
}

TEST_F(LoginManagerTest, CancelledTokenKeepsTheUserWithoutSession)
{
    identity->SetStoredUser(Fay());
    identity->SetTokenStatus(platform::ServiceTaskStatus::Canceled);
    engine::ConsoleCapture console;
    Login().Init();
    Run(1.0);
    EXPECT_TRUE(console.Contains(engine::LogLevel::Error, "TokenAsync was canceled."));
    // The two answers differ on purpose: being signed in follows from the user, while a session
    // also needs the token. The cancelled token does not hold up the social check either, so its
    // end is still announced once.
    EXPECT_TRUE(Login().SignedInWithFirebase);
    EXPECT_FALSE(Login().HasFirebaseSession());
    EXPECT_EQ(infoReady, 1);
}

TEST_F(LoginManagerTest, LogoutSignsOutOfBothServices)
{
    social->SetSession(Ann());
    identity->SetStoredUser(Fay());
    Login().Init();
    Run(1.0);
    states.clear();
    Login().TryLogout();
    Run(1.0);
    EXPECT_EQ(social->LogOutCalls(), 1);
    EXPECT_EQ(identity->SignOutCalls(), 1);
    EXPECT_EQ(sessionEvents.back(), "lost");
    // The last three states are the ones a sign-in ends with, but ObtainingFirebaseToken is absent
    // as there is no user to fetch a token for. FirebaseReady therefore does not prove that a user
    // is present.
    EXPECT_EQ(states, (std::vector<LoginState> { S::LoggedOut, S::LoggedOut, S::FirebaseReady, S::CheckingFacebook, S::LoggedOut }));
    EXPECT_FALSE(Login().SignedInWithFirebase);
}

TEST_F(LoginManagerTest, LogoutWithNothingHeldStillSetsLoggedOut)
{
    Login().TryLogout();
    // Nothing has run since the call, so the state is set inside TryLogout. The services are left
    // alone because neither holds a session.
    EXPECT_EQ(states, (std::vector<LoginState> { S::LoggedOut }));
    EXPECT_EQ(social->LogOutCalls(), 0);
    EXPECT_EQ(identity->SignOutCalls(), 0);
}

TEST_F(LoginManagerTest, NoIdentifierOrEmailReachesTheLog)
{
    engine::ConsoleCapture console;
    social->SetSession(Ann());
    identity->SetStoredUser(Fay());
    Login().Init();
    Run(1.0);
    // A second user signs in over the first, so the start, a later sign-in and the logout all
    // write their log lines before the search.
    identity->SignIn(platform::IdentityUser { "fire-2", "Gus", "gus@example.org", "", "apple.com" });
    Run(1.0);
    Login().TryLogout();
    Run(1.0);
    // Only the values named here are searched for, so the list has to grow along with the profiles
    // and tokens used above.
    for (const char* secret : { "fb-ann", "ann@example.org", "fire-1", "fire-2", "fay@example.org", "gus@example.org",
             "local-identity-token", "local-social-token" })
        EXPECT_FALSE(console.ContainsText(secret)) << secret;
}

}
