/*
 * Takes Apple sign-in from the drawn nonce to the link request and checks how the attempt ends.
 * The usual course is that Ready puts the account, the Apple service and the login manager in a
 * known state, QuickAppleLogin starts the attempt, and Run lets the services answer. Results are
 * read from the recorded on and off flags, from the user and token the login manager holds, and
 * from the captured console text. The last test leaves the login manager out and checks the nonce
 * rule between the two services directly.
 */
#include "AccountFixture.h"

#include "account/AccountAnswers.h"
#include "engine/GameObject.h"
#include "net/AccountSession.h"
#include "net/NetworkManager.h"
#include "platform/Digest.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace {

using qb::LoginManager;

// Sign in with Apple turned into an identity-service user and linked to the guest,
// with the local Apple and identity services; requests are read from the log.
class AppleLinkTest : public qb::test::AccountFixture {
protected:
    void SetUp() override
    {
        AccountFixture::SetUp();
        qb::AccountSessionSeam.Install(std::make_shared<qb::AccountSessionAnswer>());
        engine::GameObject::Create("Systems")->AddComponent<qb::NetworkManager>();
        flags = LoginManager::OnLoggingWithAppleUpdated.Subscribe([this](bool running) { raised.push_back(running); });
    }

    // A signed-in guest on a device where Apple's sign-in answers with this credential.
    LoginManager* Ready(bool supported = true)
    {
        apple->SetSupported(supported);
        apple->SetCredential(platform::AppleIdCredential { "apple-subject-1", "auth-code-1", "", "" });
        auto* user = qb::UserManager::Instance();
        user->IsAuthorized = true;
        user->SetAuthTypeId(qb::AuthType::Guest);
        auto* login = LoginManager::Instance();
        login->Init();
        Run(1);
        // Drops flags raised by Init and the first Run, so that a test can compare the whole
        // sequence its own attempt causes, such as on then off.
        raised.clear();
        return login;
    }

    engine::ConsoleCapture console;
    engine::Subscription flags;
    std::vector<bool> raised;
};

TEST_F(AppleLinkTest, TheNonceIsDrawnFromItsAlphabetAndOnlyItsDigestGoesToApple)
{
    // A length of 100 exceeds the 64 characters of the alphabet, so characters must be allowed to
    // repeat within one nonce.
    for (int length : { 1, 32, 100 }) {
        const auto nonce = LoginManager::GenerateRandomString(length);
        EXPECT_EQ(nonce.size(), static_cast<size_t>(length));
        EXPECT_TRUE(std::all_of(nonce.begin(), nonce.end(), [](char c) { return LoginManager::NonceAlphabet.find(c) != std::string::npos; }));
        // W can be absent from random text dependably only if the alphabet itself leaves it out.
        EXPECT_EQ(nonce.find('W'), std::string::npos);
    }
    EXPECT_EQ(LoginManager::NonceAlphabet.size(), 64u);
    // With 64 choices for each of 32 places a chance match is practically impossible, so equal
    // results would mean a generator that restarts from the same state.
    EXPECT_NE(LoginManager::GenerateRandomString(32), LoginManager::GenerateRandomString(32));
    EXPECT_THROW(LoginManager::GenerateRandomString(0), std::invalid_argument);
    for (const std::string raw : { "", "a", "0123456789ABCDEFGHIJKLMNOPQRSTUV" }) {
        const auto hashed = LoginManager::GenerateSHA256NonceFromRawNonce(raw);
        EXPECT_THAT(hashed, testing::MatchesRegex("[0-9a-f]{64}")) << raw;
    }
    // This is the well-known SHA-256 answer for "abc". It pins the algorithm and the lower-case
    // output, where the pattern above checks only the shape.
    EXPECT_EQ(LoginManager::GenerateSHA256NonceFromRawNonce("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST_F(AppleLinkTest, WithoutApplesSignInTheAttemptEndsAtOnce)
{
    auto* login = Ready(false);
    login->QuickAppleLogin();
    // Nothing runs between the call and this check, so both flags must be raised inside
    // QuickAppleLogin itself.
    EXPECT_THAT(raised, testing::ElementsAre(true, false));
}

TEST_F(AppleLinkTest, AnAppleCredentialBecomesAnIdentityUserWhoseTokenIsSentToLink)
{
    auto* login = Ready();
    login->QuickAppleLogin();
    Run(1);
    ASSERT_TRUE(login->FirebaseUserData.has_value());
    EXPECT_EQ(login->FirebaseUserData->ProviderId, platform::AppleProviderId);
    ASSERT_TRUE(login->FirebaseToken.has_value());
    EXPECT_TRUE(console.ContainsText("S: re_8 (its text carries credentials and is not logged)"));
    EXPECT_FALSE(console.ContainsText(*login->FirebaseToken));
    EXPECT_FALSE(console.ContainsText("auth-code-1"));
    EXPECT_TRUE(login->IsLoggingInWithApple()) << "the link reply ends the attempt";
    // The test plays the part of the server's link reply. Until this call the attempt counts as
    // running, even though the token has already been sent.
    login->LinkWithFirebaseCompleted();
    EXPECT_THAT(raised, testing::ElementsAre(true, false));
}

TEST_F(AppleLinkTest, AnAccountThatIsNoGuestSendsNothingAndEndsTheAttempt)
{
    auto* login = Ready();
    // Changed after Ready, so the account type is the one difference from the linking test above.
    qb::UserManager::Instance()->SetAuthTypeId(qb::AuthType::Facebook);
    login->QuickAppleLogin();
    Run(1);
    EXPECT_FALSE(console.ContainsText("S: re_8"));
    EXPECT_FALSE(login->IsLoggingInWithApple());
}

TEST_F(AppleLinkTest, ACredentialOfAnotherNonceIsRefusedByTheIdentityService)
{
    Ready();
    auto manager = apple->CreateManager();
    // Apple is given only the digest, while the identity service later gets the raw text and has
    // to arrive at the same digest. That is why "another raw nonce" faults and "the nonce Apple
    // saw" completes.
    manager->QuickLogin(platform::Sha256Hex("the nonce Apple saw"), [](const auto&) {}, [](const auto&) {});
    manager->Update();
    std::optional<platform::IdentitySignInResult> answer;
    identity->SignInWithCredential({ platform::AppleProviderId, "apple-subject-1", "another raw nonce", "auth-code-1" },
        [&](const auto& result) { answer = result; });
    Run(1);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->Status, platform::ServiceTaskStatus::Faulted);
    // Only the raw nonce differs from the refused call. The same code is accepted here, so the
    // refusal did not use it up.
    identity->SignInWithCredential({ platform::AppleProviderId, "apple-subject-1", "the nonce Apple saw", "auth-code-1" },
        [&](const auto& result) { answer = result; });
    Run(1);
    EXPECT_EQ(answer->Status, platform::ServiceTaskStatus::Completed);
}

}
