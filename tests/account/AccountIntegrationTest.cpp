/*
 * Drives the whole client against a server object that lives in the test, and checks that account
 * state holds across restarts, devices and permissions. Replies arrive some frames after a
 * request, so the tests wait with StepUntil for a sign-in or a result before they go on. Restart
 * replaces the client but keeps the server, which is how a test tells what the account remembers
 * from what one run remembers.
 */
#include "SignInFixture.h"

#include "account/AccountAnswers.h"
#include "account/ProfileView.h"
#include "account/SaveProgressView.h"
#include "foundation/MobileDeviceHelper.h"
#include "net/AccountMessages.h"
#include "net/AdminServices.h"
#include "net/UserServices.h"
#include "support/UiInput.h"
#include "ui/ToastView.h"

namespace {

using qb::ViewKey;

// The account's flows against the development server: linking, a second device, the
// settings word and the administrators' codes.
class AccountIntegrationTest : public qb::test::SignInIntegrationTest {
protected:
    // The platform setting outlasts the client, so it goes back to desktop here; otherwise the
    // test that plays on iOS would change the ones after it.
    void TearDown() override
    {
        SignInIntegrationTest::TearDown();
        qb::MobileDeviceHelper::SetCurrent(qb::RunningPlatform::Desktop);
    }

    // Runs the client again, on another preference file when it is another device.
    void Restart(bool anotherDevice = false)
    {
        // The client is stopped before its preference file is touched. For another device the old
        // file is deleted while the path still names it, then a leftover second file too, so the
        // new client finds no saved preferences.
        StopClient();
        if (anotherDevice) {
            std::filesystem::remove(preferences);
            preferences += ".second";
            std::filesystem::remove(preferences);
        }
        StartClient(server.Port());
    }

    qb::UserManager* User() { return qb::UserManager::Instance(); }
};

TEST_F(AccountIntegrationTest, AGuestLinksWithAppleKeepsItsAccountAndASecondDeviceSignsInToIt)
{
    // Platform, Apple support and credential are set before the restart, so the new client starts
    // up with them already in place.
    qb::MobileDeviceHelper::SetCurrent(qb::RunningPlatform::Ios);
    apple->SetSupported(true);
    apple->SetCredential(platform::AppleIdCredential { "apple-subject-7", "auth-code-7", "", "" });
    Restart();
    ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));
    // Kept for comparison: both the link and the second device must end up on this profile, not on
    // a new one.
    const int guest = User()->ProfileId;
    EXPECT_TRUE(User()->ProgressUnsaved());
    run.CloseFirstLaunchPopups();

    navigator->Show(ViewKey::SaveProgress);
    // The button is looked up before its state is asked for, because the object may not exist yet
    // during the first frames.
    ASSERT_TRUE(StepUntil([&] { return qb::test::FindObject("Link Apple") && qb::test::FindObject("Link Apple")->ActiveInHierarchy(); }));
    clock.Advance(1);
    ASSERT_TRUE(qb::test::Tap("Link Apple"));
    ASSERT_TRUE(StepUntil([&] { return User()->HasLinkedFirebase; }));
    // 3 is the account type after an identity-service link, in place of the guest type.
    EXPECT_EQ(User()->AuthTypeId(), 3);
    EXPECT_FALSE(User()->ProgressUnsaved());
    EXPECT_FALSE(qb::LoginManager::Instance()->IsLoggingInWithApple());
    ASSERT_TRUE(StepUntil([&] { return !navigator->IsOpen(ViewKey::SaveProgress); }));
    const auto linkedUser = qb::LoginManager::Instance()->FirebaseUserData;
    ASSERT_TRUE(linkedUser.has_value());
    const auto token = qb::LoginManager::Instance()->FirebaseToken;
    EXPECT_FALSE(console.ContainsText(*token)) << "the identity token never reaches the log";
    EXPECT_FALSE(console.ContainsText("auth-code-7"));

    // Another device with the same identity-service user signs in to the same account.
    identity = std::make_shared<platform::LocalIdentityService>();
    // The second device's identity service already holds the linked user and token, while its
    // Apple service is new and has no credential. The account can therefore be recovered without
    // another tap on the link button.
    identity->SetStoredUser(*linkedUser);
    identity->SetToken(*token);
    apple = std::make_shared<platform::LocalAppleSignIn>();
    Restart(true);
    ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));
    EXPECT_EQ(User()->ProfileId, guest);
    EXPECT_EQ(User()->AuthTypeId(), 3);
    EXPECT_TRUE(User()->HasLinkedFirebase);
}

TEST_F(AccountIntegrationTest, TheSettingsWordSurvivesARestart)
{
    ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));
    qb::UserServices::UpdateSettings(5);
    // Waits until the first client shows the new value, so the restart cannot cut the request
    // short.
    ASSERT_TRUE(StepUntil([&] { return User()->Settings() == 5; }));
    Restart();
    ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));
    EXPECT_EQ(User()->Settings(), 5);
}

TEST_F(AccountIntegrationTest, OnlyTheConfiguredAdministratorMayUseTheAdministratorsCodes)
{
    ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));
    EXPECT_FALSE(User()->IsAdmin);
    qb::AdminServices::SendAnnouncement("Tonight", "Double chips");
    qb::AdminServices::PauseServer();
    clock.Advance(1);
    // Seeing the pause request arrive proves that it was sent. The further second then gives a
    // reply time to open an alert, without which the check for no alert would pass too early.
    ASSERT_TRUE(StepUntil([&] { return server.CountReceived("ad_3") == 1; }));
    clock.Advance(1);
    EXPECT_FALSE(navigator->IsOpen(ViewKey::Alert)) << "a guest's announcement and pause are refused";

    // The administrator is recognised by device id. The server learns it while the guest is
    // connected, so a new sign-in is needed before the client sees the right.
    server.SetAdminDeviceId(*User()->DeviceId);
    Restart();
    ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));
    EXPECT_TRUE(User()->IsAdmin);
    qb::AdminServices::PauseServer();
    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::Alert); }));
    // Checks the title as well, because an alert about something else would also satisfy the wait
    // above.
    EXPECT_EQ(std::any_cast<qb::AlertExtras>(navigator->Find(ViewKey::Alert)->Extras()).Title, "Maintenance Break");
}

TEST_F(AccountIntegrationTest, TheLobbysProfileRequestOpensTheOwnProfile)
{
    ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));
    // Asks for the player's own id, so the profile that comes back must also count as the player's
    // own.
    qb::UserServices::GetProfile(User()->ProfileId);
    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::Profile); }));
    auto* profile = navigator->Find<qb::ProfileView>(ViewKey::Profile);
    ASSERT_TRUE(profile->Profile().has_value());
    EXPECT_EQ(profile->Profile()->PlId, User()->ProfileId);
    EXPECT_TRUE(profile->Profile()->IsSelf());
}

}
