/*
 * Checks what the account layer passes on to analytics, crash reports and the push-token receiver
 * as a player signs in, plays and logs out. Recording services are installed after the base
 * fixture's reset, and SignIn then replays the replies of a successful sign-in in their order. The
 * tests compare the recorded entries as whole lists, so an extra or misplaced entry fails them as
 * surely as a missing one.
 */
#include "AccountFixture.h"

#include "account/AccountTypes.h"
#include "foundation/Constants.h"
#include "foundation/EventManager.h"
#include "foundation/NotificationManager.h"
#include "platform/LocalNotifications.h"
#include "net/SignInReplies.h"
#include "net/UserActionDispatcher.h"
#include "platform/LocalAnalytics.h"

#include <gmock/gmock.h>

namespace {

using qb::UserManager;
using testing::ElementsAre;
using testing::IsEmpty;

// Flattens each event into one line of text, so that a test can compare names, parameters and
// order at once: a login with the string parameter method set to Guest becomes "login
// method=Guest".
class RecordedAnalytics final : public platform::Analytics {
public:
    void LogEvent(const std::string& name, const platform::AnalyticsParameters& parameters) override
    {
        std::string line = name;
        // Parameters that hold something other than a string are left out of the line, so a test
        // cannot see them.
        for (const auto& [key, value] : parameters)
            if (const auto* text = std::get_if<std::string>(&value))
                line += " " + key + "=" + *text;
        lines.push_back(line);
    }
    std::vector<std::string> lines;
};

// What the account reports to analytics and crash reports as the player signs in and plays.
class AccountAnalyticsTest : public qb::test::AccountFixture {
protected:
    void SetUp() override
    {
        AccountFixture::SetUp();
        platform::Analytics::Install(analytics);
        platform::CrashReports::Install(reports);
    }

    // The device user comes first because it carries the profile id and the sign-up source, then
    // the account with its type and tag. The authorized event is raised by hand, since no server
    // message passes through the dispatcher here.
    void SignIn(const char* signUpSource, int authType = qb::AuthType::Guest)
    {
        qb::DeviceUser device;
        device.ProfileId = 77;
        device.SignupSource = signUpSource;
        User().UserExists(device);
        qb::AuthorizedAccount account;
        account.AuthType = authType;
        account.UserTag = "QB-77";
        User().Authorized(account);
        qb::UserActionDispatcher::WhenUserAuthorized.Raise();
    }

    UserManager& User() { return *UserManager::Instance(); }

    std::shared_ptr<RecordedAnalytics> analytics { std::make_shared<RecordedAnalytics>() };
    std::shared_ptr<platform::LocalCrashReports> reports { std::make_shared<platform::LocalCrashReports>() };
};

TEST_F(AccountAnalyticsTest, ASignInLogsLoginAndASignUpAndALogoutBeforeTheReset)
{
    SignIn(qb::SignUpSource::Guest);
    // The two guest sign-ins together may leave just one login and one sign_up line.
    SignIn(qb::SignUpSource::Guest);
    // The expected logout line still says Guest, so the method has to be read before the logout
    // clears the account.
    User().Logout(false);
    SignIn(qb::SignUpSource::None, qb::AuthType::Facebook);
    EXPECT_THAT(analytics->lines, ElementsAre("login method=Guest", "sign_up source=guest", "logout method=Guest", "login method=Facebook"));
}

struct GamesCase {
    int playedBefore;
    std::vector<std::string> logged;
};

class GamesPlayedTest : public AccountAnalyticsTest, public testing::WithParamInterface<GamesCase> {};

TEST_P(GamesPlayedTest, OnlyTheFirstAndTheFifthGameAreEvents)
{
    User().SetTablesPlayed(GetParam().playedBefore);
    User().PlayedTable();
    EXPECT_EQ(analytics->lines, GetParam().logged);
}

// PlayedTable adds one to the count set before it: 0 becomes 1 and 4 becomes 5, which are logged,
// while 1 to 2 and 5 to 6 leave the list empty.
INSTANTIATE_TEST_SUITE_P(Counts, GamesPlayedTest,
    testing::Values(GamesCase { 0, { qb::CustomFirebaseEvent::FirstGamePlayed } }, GamesCase { 1, {} },
        GamesCase { 4, { qb::CustomFirebaseEvent::FifthGamePlayed } }, GamesCase { 5, {} }));

TEST_F(AccountAnalyticsTest, TheAuthorizedPlayerIsNamedInCrashReportsOnceTheyAreReady)
{
    // The manager is created and given 0.3 seconds of clock time before the sign-in, as this test
    // is about a player who is authorized once the reports are ready.
    qb::ErrorManager::Instance();
    Run(0.3);
    SignIn(qb::SignUpSource::None);
    EXPECT_EQ(reports->UserId(), "77");
    EXPECT_EQ(reports->Keys().at("tag"), "QB-77");
}

// Answers as a signed-out account without a daily bonus, but passes on the real authorized event,
// so the notification manager reacts to the sign-ins of the test. The tokens it is asked to send
// are kept in order.
class PushTokenSink final : public qb::NotificationAccount {
public:
    bool IsAuthorized() const override { return false; }
    int ProfileId() const override { return 0; }
    void SendPushToken(const std::string& token) override { sent.push_back(token); }
    engine::Subscription SubscribeToUserAuthorized(std::function<void()> listener) override
    {
        return UserManager::OnUserAuthorized.Subscribe(std::move(listener));
    }
    std::optional<int64_t> DailyBonusNextAvailableIn() const override { return std::nullopt; }
    std::vector<std::string> sent;
};

// "mo_2" goes out once per run: at the first authorize reply after the identifier is known.
TEST_F(AccountAnalyticsTest, ThePushIdentifierKnownBeforeSignInIsSentOncePerRun)
{
    auto sink = std::make_shared<PushTokenSink>();
    qb::NotificationAccountSeam.Install(sink);
    auto push = std::make_shared<platform::LocalPushService>();
    platform::PushService::Install(push);
    qb::NotificationManager::Instance()->Init();
    // The identifier arrives before the first sign-in, so that sign-in is the one that should send
    // it.
    push->SetSubscription(platform::PushSubscription { "push-9", true });
    SignIn(qb::SignUpSource::None);
    User().Logout(false);
    SignIn(qb::SignUpSource::None);
    // Leaves time for delayed sending, so that a second copy caused by the later sign-in would
    // show up in the list.
    Run(1.5);
    EXPECT_THAT(sink->sent, ElementsAre("push-9"));
}

}
