/*
 * Exercises the administrators' panel, the test screen, the sign-in readout and the table readouts
 * by tapping their buttons and reading the effects. SetUp installs the account seams and a logging
 * haptics service, creates the managers and builds the views around an authorized user who is not
 * yet an administrator; tests raise that flag where they need it. Requests are recognised by the
 * text the connection logs, vibrations by the haptics log. Opening a screen may itself vibrate, so
 * the tests take a count first and compare with it.
 */
#include "AccountScreenshot.h"
#include "account/AccountAnswers.h"
#include "account/AdminTools.h"
#include "account/DeviceTestTools.h"
#include "account/TableReadouts.h"
#include "account/UserManager.h"
#include "account/UserSettingsSwitches.h"
#include "engine/GameObject.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "foundation/AccountSettings.h"
#include "foundation/StorageManager.h"
#include "foundation/VibrationManager.h"
#include "net/AccountSession.h"
#include "net/NetworkManager.h"
#include "platform/Billing.h"
#include "platform/Haptics.h"
#include "platform/LocalBilling.h"
#include "support/EngineFixture.h"
#include "support/NavigatorRig.h"
#include "support/UiInput.h"
#include "ui/AlertView.h"
#include "ui/NavigatorQuestions.h"
#include "ui/ToastView.h"
#include "ui/ViewManager.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace {

using qb::ViewKey;

// A table with a fixed state name and hand. The test raises the state changes itself, so it
// decides when a readout hears of one.
struct ScriptedTable final : qb::TableReadout {
    std::string StateName() const override { return "MyTurn"; }
    engine::Subscription WhenStateChanged(std::function<void(const std::string&)> changed) override
    {
        return states.Subscribe(std::move(changed));
    }
    // The lists end with a blank, and the log lines the test looks for contain it too.
    std::optional<HandCards> PlayerHand() const override { return HandCards { "0 13 52 ", "Ah As Joker " }; }
    engine::Event<const std::string&> states;
};

// The administrators' panel, the test screen and the sign-in readout over a navigator
// with the real alert and toast; requests are read from the connection's log.
class AdminToolsTest : public qb::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        qb::AccountSessionSeam.Install(std::make_shared<qb::AccountSessionAnswer>());
        qb::AccountSettingsSeam.Install(std::make_shared<qb::UserSettingsSwitches>());
        qb::NavigatorAccountSeam.Install(std::make_shared<qb::AccountNavigatorAnswer>());
        // Installed before the vibration manager is created, so the vibrations of the test land in
        // this log from the start.
        platform::Haptics::Install(haptics);
        user = qb::UserManager::Instance();
        user->IsAuthorized = true;
        auto* systems = engine::GameObject::Create("Systems");
        systems->AddComponent<qb::NetworkManager>();
        systems->AddComponent<qb::VibrationManager>();
        // 63 has the six lowest bits of the settings word set; the haptic button test later
        // replaces it with 0, where none is.
        user->SetSettings(63);
        rig = qb::test::NavigatorRig::Create();
        {
            engine::BuildScope scope;
            rig.navigator->AddView(qb::BuildAdminPanelView(rig.popups));
            rig.navigator->AddView(qb::BuildTestView(rig.popups));
            rig.navigator->AddView(qb::BuildAlertView(rig.popups));
            rig.navigator->AddView(qb::BuildToastView(rig.popups));
            // The readout is not a view of the navigator, so it cannot be opened by key or looked
            // up there; the pointer is kept for the tests.
            debugger = qb::BuildAuthDebugger(rig.popups);
        }
        Step();
    }
    void TearDown() override
    {
        // Takes the haptics away from the platform before the engine is torn down. The fixture's
        // own pointer keeps the log readable until the test object goes.
        platform::Haptics::Install(nullptr);
        EngineTest::TearDown();
    }

    void Shoot(const std::string& name) { qb::test::ShootAccountScreen(name); }
    // Call this after an alert has been shown: the cast throws if the extras hold anything else.
    // The reference leads into the view, so each call sees the texts and callbacks of the current
    // alert.
    const qb::AlertExtras& Alert() { return std::any_cast<const qb::AlertExtras&>(rig.navigator->Find(ViewKey::Alert)->Extras()); }
    // Counts presets; patterns are kept in a list of their own and do not raise this number.
    size_t Vibrations() const { return haptics->Log().size(); }

    std::shared_ptr<platform::LocalHaptics> haptics { std::make_shared<platform::LocalHaptics>() };
    qb::UserManager* user { nullptr };
    qb::test::NavigatorRig rig;
    qb::AuthDebugger* debugger { nullptr };
};

// A panel button, the question it must ask, the label that accepts and the message code that
// follows.
struct ConfirmCase {
    const char* button;
    const char* title;
    const char* accept;
    const char* code;
};

class AdminConfirmTest : public AdminToolsTest, public testing::WithParamInterface<ConfirmCase> {};

TEST_P(AdminConfirmTest, AConfirmedActionVibratesAndSendsItsCodeADeclinedOneNothing)
{
    rig.navigator->Show(ViewKey::AdminPanel);
    Step(2);
    // The greeting is already in the log at this point, so the later checks compare with this
    // count and not with zero.
    const size_t opened = Vibrations();
    EXPECT_EQ(opened, 1u) << "the panel greets with a rigid vibration";
    ASSERT_TRUE(qb::test::Tap(GetParam().button));
    Step(2);
    EXPECT_EQ(Alert().Title, GetParam().title);
    EXPECT_EQ(Alert().Message, "Are you sure?");
    EXPECT_EQ(Alert().AcceptLabel, GetParam().accept);
    EXPECT_EQ(Alert().DeclineLabel, "CANCEL");
    // An alert may come without a decline callback, and calling an empty one would throw. The
    // callbacks are called directly instead of tapping the buttons, so the same alert can first be
    // declined and then accepted.
    if (Alert().DeclineCallback)
        Alert().DeclineCallback();
    EXPECT_EQ(Vibrations(), opened);
    // Sent messages are logged with "S: " in front. Searching from there up to the code finds a
    // request even if more fields follow it.
    EXPECT_FALSE(Console().ContainsText(std::string(R"(S: {"_c":")") + GetParam().code));
    Alert().AcceptCallback();
    EXPECT_EQ(Vibrations(), opened + 1);
    // Here the closing quote and brace belong to the search, so the request must consist of the
    // code alone.
    EXPECT_TRUE(Console().ContainsText(std::string(R"(S: {"_c":")") + GetParam().code + "\"}"));
}

INSTANTIATE_TEST_SUITE_P(Admin, AdminConfirmTest,
    testing::Values(ConfirmCase { "Pause Server", "Pause Server?", "PAUSE", "ad_3" },
        ConfirmCase { "Update Server", "Update Server?", "UPDATE", "ad_2" }));

TEST_F(AdminToolsTest, TheTestErrorIsLeftToTheApplicationAndThePanelStays)
{
    rig.navigator->Show(ViewKey::AdminPanel);
    Step(2);
    Shoot("admin-panel");
    ASSERT_TRUE(qb::test::Tap("Force Error"));
    // The error has a frame to reach the application's log. The panel has to be still open
    // afterwards and must still close by its own button.
    Step();
    EXPECT_TRUE(Console().ContainsText(qb::AdminPanelView::TestErrorMessage));
    EXPECT_TRUE(rig.navigator->IsOpen(ViewKey::AdminPanel));
    ASSERT_TRUE(qb::test::Tap("Close Admin"));
    EXPECT_FALSE(rig.navigator->IsOpen(ViewKey::AdminPanel));
}

TEST_F(AdminToolsTest, TheTestScreenReportsTheSessionAndClearsTheTutorialProgress)
{
    // Set before the screen opens, because the status line is read after that: a known Facebook id
    // is what turns LinkedFacebook to True, while both FB values stay False.
    user->FbUid = "10201";
    // Marks the welcome as shown first, so that the reset has something to clear.
    qb::StorageManager::Instance()->WelcomeShown();
    rig.navigator->Show(ViewKey::Test);
    Step(2);
    EXPECT_EQ(qb::test::FindObject("Status")->GetComponent<engine::Text>()->GetText(),
        "FB.IsLoggedIn = False, FB.IsInitialized = False, LinkedFacebook = True, LinkedFirebase = False");
    Shoot("test-screen");
    ASSERT_TRUE(qb::test::Tap("Reset Tutorial"));
    Step();
    EXPECT_FALSE(qb::StorageManager::Instance()->IsWelcomeShown());
    EXPECT_TRUE(rig.navigator->IsOpen(ViewKey::Toast));
}

TEST_F(AdminToolsTest, TheSignInReadoutShowsOnlyToAnAdministrator)
{
    EXPECT_FALSE(debugger->Owner()->ActiveInHierarchy());
    // The account type changes while the user is still a player, to show that such a change alone
    // does not reveal the readout.
    user->SetAuthTypeId(qb::AuthType::Guest);
    Step();
    EXPECT_FALSE(debugger->Owner()->ActiveInHierarchy()) << "a player's readout stays hidden";
    // The flag is raised before the type changes, so it already holds when the readout learns of
    // the new type.
    user->IsAdmin = true;
    user->SetAuthTypeId(qb::AuthType::Firebase);
    Step(30);
    ASSERT_TRUE(debugger->Owner()->ActiveInHierarchy());
    EXPECT_EQ(debugger->textAuthType->GetText(), "Auth = Firebase");
    EXPECT_EQ(debugger->textLoginState->GetText(), "LoginState = LoggedOut");
}

TEST_F(AdminToolsTest, TheTableReadoutsShowTheStateToAnAdministratorAndLogTheHand)
{
    auto table = std::make_shared<ScriptedTable>();
    // Installed before the readouts are built, so they find the table when they start.
    qb::TableReadoutSeam.Install(table);
    auto* parent = engine::GameObject::Create("Readouts", rig.popups);
    {
        engine::BuildScope scope;
        qb::BuildTableReadouts(parent);
    }
    Step();
    auto* tracker = qb::test::FindObject("Game State Tracker");
    EXPECT_FALSE(tracker->ActiveInHierarchy());
    user->IsAdmin = true;
    // The readouts were built for a player, so the parent is switched off and on again to let them
    // look at the administrator flag anew.
    parent->SetActive(false);
    parent->SetActive(true);
    Step();
    ASSERT_TRUE(tracker->ActiveInHierarchy());
    auto* state = qb::test::FindObject("State")->GetComponent<engine::Text>();
    // No state change has been raised yet, so this text can only come from the table's present
    // state.
    EXPECT_EQ(state->GetText(), "MyTurn");
    table->states.Raise("EnemyTurn");
    // Checked without a step in between: the text has to follow within the event itself.
    EXPECT_EQ(state->GetText(), "EnemyTurn");
    ASSERT_TRUE(qb::test::Tap("Report Hand"));
    EXPECT_TRUE(Console().ContainsText("Ids = 0 13 52 "));
    EXPECT_TRUE(Console().ContainsText("Cards = Ah As Joker "));
}

// The haptics panel and the test purchase sit on the test screen; both show to
// administrators only.
class TestToolsAudienceTest : public AdminToolsTest, public testing::WithParamInterface<bool> {};

// The parameter is both the administrator flag and the expected visibility, so a player must find
// both tools hidden and an administrator must find both shown.
TEST_P(TestToolsAudienceTest, TheHapticsAndTheTestPurchaseShowOnlyToAnAdministrator)
{
    user->IsAdmin = GetParam();
    rig.navigator->Show(ViewKey::Test);
    Step(2);
    EXPECT_EQ(qb::test::FindObject("Haptics")->ActiveInHierarchy(), GetParam());
    EXPECT_EQ(qb::test::FindObject("Test Piggy Bank")->ActiveInHierarchy(), GetParam());
    if (GetParam())
        Shoot("test-screen-admin");
}

INSTANTIATE_TEST_SUITE_P(Admin, TestToolsAudienceTest, testing::Bool());

// A case sets either the preset or the pattern and leaves the other empty; the test picks its
// checks by which one is there.
struct HapticCase {
    const char* button;
    std::optional<platform::HapticPreset> preset;
    std::optional<platform::HapticPattern> pattern;
};

class HapticButtonTest : public AdminToolsTest, public testing::WithParamInterface<HapticCase> {};

TEST_P(HapticButtonTest, EachButtonPlaysItsHapticWithVibrationSwitchedOff)
{
    user->IsAdmin = true;
    // Replaces the settings from SetUp, so a button that respected the player's switch would stay
    // silent and fail.
    user->SetSettings(0);
    rig.navigator->Show(ViewKey::Test);
    Step(2);
    const size_t greeted = Vibrations();
    ASSERT_TRUE(qb::test::Tap(GetParam().button));
    // A preset must add exactly one entry to the log and be the newest there. A pattern must leave
    // that count alone and be the sole entry in the pattern list.
    if (GetParam().preset) {
        ASSERT_EQ(Vibrations(), greeted + 1);
        EXPECT_EQ(haptics->Log().back().preset, *GetParam().preset);
    } else {
        EXPECT_EQ(Vibrations(), greeted);
        EXPECT_THAT(haptics->Patterns(), testing::ElementsAre(*GetParam().pattern));
    }
}

using platform::HapticPattern;
using platform::HapticPreset;
// Even the None preset is expected to reach the service as an entry of its own.
INSTANTIATE_TEST_SUITE_P(Admin, HapticButtonTest,
    testing::Values(HapticCase { "Haptic Constant", std::nullopt, HapticPattern { HapticPattern::Kind::Constant, 1, 0, 0.5f } },
        HapticCase { "Haptic Failure", HapticPreset::Failure, std::nullopt },
        HapticCase { "Haptic Success", HapticPreset::Success, std::nullopt },
        HapticCase { "Haptic Warning", HapticPreset::Warning, std::nullopt },
        HapticCase { "Haptic Selection", HapticPreset::Selection, std::nullopt },
        HapticCase { "Haptic Soft", HapticPreset::SoftImpact, std::nullopt },
        HapticCase { "Haptic Light", HapticPreset::LightImpact, std::nullopt },
        HapticCase { "Haptic Medium", HapticPreset::MediumImpact, std::nullopt },
        HapticCase { "Haptic Heavy", HapticPreset::HeavyImpact, std::nullopt },
        HapticCase { "Haptic Rigid", HapticPreset::RigidImpact, std::nullopt },
        HapticCase { "Haptic None", HapticPreset::None, std::nullopt },
        HapticCase { "Haptic Emphasis", std::nullopt, HapticPattern { HapticPattern::Kind::Emphasis, 1, 0, 0 } }));

class TestPurchaseTest : public AdminToolsTest, public testing::WithParamInterface<bool> {};

TEST_P(TestPurchaseTest, TheTestPurchaseOrdersItsProductOnlyOnADeviceThatCanPay)
{
    auto billing = std::make_shared<platform::LocalBilling>();
    billing->SetCanMakePayments(GetParam());
    // The service gets its answer about payments and is installed before the screen opens, so the
    // button finds it ready.
    platform::Billing::Install(billing);
    user->IsAdmin = true;
    rig.navigator->Show(ViewKey::Test);
    Step(2);
    ASSERT_TRUE(qb::test::Tap("Test Piggy Bank"));
    // The order id differs from run to run, so the message is checked in two pieces: up to the
    // opening quote of the id, and from the product to the end. Where the device cannot pay,
    // neither piece may appear.
    EXPECT_EQ(Console().ContainsText(R"(S: {"_c":"ia_1","o_id":")"), GetParam());
    EXPECT_EQ(Console().ContainsText(R"("p_id":"gin.piggy.1"})"), GetParam());
    platform::Billing::Install(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Admin, TestPurchaseTest, testing::Bool());

}
