#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Time.h"
#include "platform/Answer.h"
#include "platform/DesktopBrowser.h"
#include "platform/LocalAppleSignIn.h"
#include "platform/LocalIdentityService.h"
#include "platform/LocalSocialNetwork.h"

#include <gtest/gtest.h>

namespace {

// Resets the engine before and after each test, so that an answer still waiting in one test cannot
// arrive in the next.
class LocalServicesTest : public testing::Test {
protected:
    void SetUp() override { engine::Application::ResetForTests(); }
    void TearDown() override { engine::Application::ResetForTests(); }
    void Frame(double seconds = 0.1) { engine::Application::Step(seconds); }
};

TEST_F(LocalServicesTest, SocialAnswersComeOnALaterFrameAfterTheScriptedDelay)
{
    platform::LocalSocialNetwork social;
    social.SetAnswerDelay(2.0);
    bool initialised = false;
    social.Init([&] { initialised = true; }, {});
    // Even a finished request must not answer inside the call. The delay of 2.0 is then used up by
    // two frames of 1.0, and only the second one brings the answer.
    EXPECT_FALSE(initialised);
    Frame(1.0);
    EXPECT_FALSE(initialised);
    Frame(1.0);
    EXPECT_TRUE(initialised);
    EXPECT_TRUE(social.IsInitialized());
}

TEST_F(LocalServicesTest, SocialInitFailureLeavesTheSdkUninitialised)
{
    platform::LocalSocialNetwork social;
    social.SetInitFails(true);
    bool called = false;
    social.Init([&] { called = true; }, {});
    Frame();
    // The callback comes on failure as well, so a caller has to ask IsInitialized to learn the
    // outcome.
    EXPECT_TRUE(called);
    EXPECT_FALSE(social.IsInitialized());
}

TEST_F(LocalServicesTest, SocialGraphAnswersProfileFriendsAndErrors)
{
    platform::LocalSocialNetwork social;
    social.SetSession(platform::SocialProfile { "u1", "Ann", std::nullopt });
    social.SetFriends({ { "f1", "Bob" }, { "f2", "Cy" } });
    std::vector<platform::SocialGraphResult> answers;
    // Shared by all requests. The answers are expected in the order of the requests, which is why
    // they can be checked by index.
    auto keep = [&](const platform::SocialGraphResult& result) { answers.push_back(result); };
    social.GraphGet("/me?fields=name,email", keep);
    social.GraphGet("/me/friends?fields=id,name", keep);
    social.GraphGet("/me/photos", keep);
    Frame();
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0].Result.value("name", ""), "Ann");
    // The profile has no email, and the answer leaves the key out instead of sending null.
    EXPECT_FALSE(answers[0].Result.contains("email"));
    EXPECT_EQ(answers[1].Result["data"].size(), 2u);
    EXPECT_EQ(answers[1].Result["data"][1]["name"], "Cy");
    // A path the local graph does not know is answered with an error, so the caller still hears
    // back.
    EXPECT_FALSE(answers[2].Error.empty());

    social.SetProfileError("boom");
    social.GraphGet("/me?fields=name,email", keep);
    Frame();
    EXPECT_EQ(answers.back().Error, "boom");
}

TEST_F(LocalServicesTest, SocialLoginSucceedsAsScriptedUserOrCancels)
{
    platform::LocalSocialNetwork social;
    std::optional<platform::SocialLoginResult> answer;
    social.LogInWithReadPermissions({ "email" }, [&](const auto& result) { answer = result; });
    Frame();
    ASSERT_TRUE(answer);
    // With no login scripted the answer is a cancelled one, and no session begins.
    EXPECT_TRUE(answer->Cancelled);
    EXPECT_FALSE(social.IsLoggedIn());

    social.SetNextLogin(platform::SocialProfile { "u2", "Dee", "d@example.org" });
    social.LogInWithReadPermissions({ "email" }, [&](const auto& result) { answer = result; });
    Frame();
    EXPECT_FALSE(answer->Cancelled);
    ASSERT_TRUE(social.CurrentAccessToken());
    EXPECT_EQ(social.CurrentAccessToken()->UserId, "u2");
    social.LogOut();
    EXPECT_FALSE(social.IsLoggedIn());
}

TEST_F(LocalServicesTest, IdentityTokenOutcomesAndNotifications)
{
    platform::LocalIdentityService identity;
    int notifications = 0;
    auto subscription = identity.SubscribeStateChanged([&] { ++notifications; });
    identity.SignIn({ "id1", "Ann", "a@example.org", "", "apple.com" });
    Frame();
    EXPECT_EQ(notifications, 1);

    std::vector<platform::IdentityTokenResult> tokens;
    auto keep = [&](const platform::IdentityTokenResult& result) { tokens.push_back(result); };
    identity.SetToken("tok");
    identity.GetIdToken(false, keep);
    // Changed after the request but before the frame that answers it, so the first result already
    // shows the cancelled status.
    identity.SetTokenStatus(platform::ServiceTaskStatus::Canceled);
    Frame();
    identity.GetIdToken(false, keep);
    Frame();
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0].Status, platform::ServiceTaskStatus::Canceled); // read when answered
    EXPECT_EQ(tokens[1].Status, platform::ServiceTaskStatus::Canceled);
    identity.SetTokenStatus(platform::ServiceTaskStatus::Completed);
    identity.GetIdToken(false, keep);
    Frame();
    EXPECT_EQ(tokens[2].Token, "tok");

    identity.SignOut();
    Frame();
    // One notification for signing in and one for signing out; the token requests in between add
    // none.
    EXPECT_EQ(notifications, 2);
    EXPECT_FALSE(identity.CurrentUser());
}

TEST_F(LocalServicesTest, AppleManagerExistsOnlyWhereSupportedAndAnswersOnUpdate)
{
    platform::LocalAppleSignIn apple;
    // Support is off until it is set, and callers have to expect a null manager.
    EXPECT_EQ(apple.CreateManager(), nullptr);
    apple.SetSupported(true);
    apple.SetCredential(platform::AppleIdCredential { "idtok", "code", "a@example.org", "Ann" });
    auto manager = apple.CreateManager();
    ASSERT_NE(manager, nullptr);
    std::string token;
    manager->QuickLogin("nonce", [&](const auto& credential) { token = credential.IdentityToken; }, {});
    EXPECT_TRUE(token.empty());
    // Delivers the waiting answer. No engine frame is involved, so an owner that never calls
    // Update would never hear back.
    manager->Update();
    EXPECT_EQ(token, "idtok");
}

}

#include "engine/PlayerPrefs.h"
#include "platform/DeviceInfo.h"

namespace {

TEST(DeviceInfo, IdentifierIsKeptInThePreferenceStoreAndMalformedOnesReplaced)
{
    // Removes an identifier kept by an earlier run, so the first call has to make a new one and
    // the second has to read it back.
    engine::PlayerPrefs::DeleteKey(platform::DeviceInfo::PreferenceKey);
    std::string first = platform::DeviceInfo::UniqueIdentifier();
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(platform::DeviceInfo::UniqueIdentifier(), first);

    // A stored value of the wrong form must not be used. It is replaced by a new identifier of 32
    // characters.
    engine::PlayerPrefs::SetString(platform::DeviceInfo::PreferenceKey, "../../etc");
    engine::ConsoleCapture console;
    std::string replaced = platform::DeviceInfo::UniqueIdentifier();
    EXPECT_NE(replaced, "../../etc");
    EXPECT_EQ(replaced.size(), 32u);
    EXPECT_TRUE(console.Contains(engine::LogLevel::Error, "malformed"));
    // The error may say that the old value was malformed, but the new identifier must stay out of
    // the log.
    EXPECT_FALSE(console.ContainsText(replaced));
}

}

namespace {

// Answers wait on the engine's scheduler: one still due when the engine is reset (a run
// of the client ends) is dropped, never delivered into the next run.
TEST_F(LocalServicesTest, AnAnswerStillDueWhenTheEngineResetsIsDropped)
{
    int answered = 0;
    platform::Answer(1.0, [&] { ++answered; });
    platform::Answer(0, [&] { ++answered; });
    Frame(0.5);
    EXPECT_EQ(answered, 1) << "the answer without delay comes on the next frame";
    // The first answer was due at 1.0 and only 0.5 has passed. The two frames after the reset go
    // well beyond its time, so a count still at 1 shows that it was dropped and not just late.
    engine::Application::ResetForTests();
    Frame(1.0);
    Frame(1.0);
    EXPECT_EQ(answered, 1);
}

// An address and whether it counts as plain.
struct UrlCase {
    const char* url;
    bool plain;
};

class DesktopBrowserTest : public testing::TestWithParam<UrlCase> {};

TEST_P(DesktopBrowserTest, OnlyAPlainHttpsAddressGoesToTheOpener)
{
    // Only the check is called, so running the test opens no browser. The address is printed on
    // failure because the cases have no names.
    EXPECT_EQ(platform::DesktopBrowser::IsPlainHttpsUrl(GetParam().url), GetParam().plain) << GetParam().url;
}

// A query with ?, = and & is still plain. Another scheme, a space, a quote, a missing host or
// anything in front of the scheme is not.
INSTANTIATE_TEST_SUITE_P(Desktop, DesktopBrowserTest,
    testing::Values(UrlCase { "https://quillbrook.invalid/privacy", true }, UrlCase { "https://a.invalid/p?q=1&r=2", true },
        UrlCase { "http://quillbrook.invalid/", false }, UrlCase { "file:///etc/passwd", false },
        UrlCase { "https://a.invalid/ --help", false }, UrlCase { "https://a.invalid/\";rm", false },
        UrlCase { "https://", false }, UrlCase { "-https://a.invalid", false }));

}
