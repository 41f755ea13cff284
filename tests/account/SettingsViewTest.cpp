/*
 * Works the settings popup as a player would and checks both the local effect and the requests
 * sent. The switches form one number with a bit for each setting, which goes out when the popup
 * closes and reaches the account only with the server's reply. Sent recovers requests from the
 * console log, and replies are injected through the dispatcher, so no server is needed. Other
 * tests cover logout, the sum that guards account deletion, contacting support and the tools for
 * administrators. SetUp leaves the popup closed; a test calls Open itself, often after changing
 * the user.
 */
#include "AccountScreenshot.h"
#include "account/AccountAnswers.h"
#include "account/SettingsSync.h"
#include "account/SettingsView.h"
#include "account/UserManager.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/LocaleManager.h"
#include "foundation/VibrationManager.h"
#include "net/AccountMessages.h"
#include "net/AccountSession.h"
#include "net/NetworkManager.h"
#include "net/UserActionDispatcher.h"
#include "platform/MailComposer.h"
#include "support/EngineFixture.h"
#include "support/NavigatorRig.h"
#include "support/UiInput.h"
#include "ui/AlertView.h"
#include "ui/NavigatorQuestions.h"
#include "ui/ToastView.h"
#include "ui/ViewManager.h"

#include <gmock/gmock.h>

#include <deque>

namespace {

using json = nlohmann::json;
using qb::ViewKey;

// The full value must not appear in the log; its last four characters, c9b2, are the part that may
// be shown.
constexpr const char* DeviceId = "3f9c2a7e-55b1-4c0d-9e21-8d4471a0c9b2";

// An authorized guest with no linked account and no tokens. Logging out and restarting the sign-in
// do nothing here, so a test stays signed in whatever it taps.
struct GuestSession final : qb::AccountSession {
    bool IsAuthorized() const override { return true; }
    // The leading colons are needed: inside this class the plain name means the method, which
    // hides the constant.
    std::optional<std::string> DeviceId() const override { return ::DeviceId; }
    int PlatformId() const override { return 2; }
    std::string AuthorizedChannelId() const override { return {}; }
    std::optional<nlohmann::ordered_json> FacebookSession() const override { return std::nullopt; }
    std::optional<nlohmann::ordered_json> FirebaseSession() const override { return std::nullopt; }
    bool SignedInWithFacebook() const override { return false; }
    bool SignedInWithFirebase() const override { return false; }
    std::optional<std::string> FirebaseToken() const override { return std::nullopt; }
    std::optional<std::string> PushToken() const override { return std::nullopt; }
    void Logout(bool) override {}
    void SetSwitchedAccount() override {}
    void RestartSignIn() override {}
};

// The settings popup over a navigator with the real alert and toast, the player signed
// in with every setting on; requests are read back from the connection's log.
class SettingsViewTest : public qb::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        qb::AccountSessionSeam.Install(std::make_shared<GuestSession>());
        qb::AccountChangesSeam.Install(std::make_shared<qb::AccountChangesAnswer>());
        qb::NavigatorAccountSeam.Install(std::make_shared<qb::AccountNavigatorAnswer>());
        platform::MailComposer::Install(mail);
        auto* user = qb::UserManager::Instance();
        user->Username = "Guest 1001";
        user->DeviceId = DeviceId;
        user->UserTag = "#1001";
        // 63 = 1 + 2 + 4 + 8 + 16 + 32, so all six switches begin on and a single tap always
        // clears a bit.
        user->SetSettings(63);
        auto* systems = engine::GameObject::Create("Systems");
        systems->AddComponent<qb::NetworkManager>();
        dispatcher = systems->AddComponent<qb::UserActionDispatcher>();
        rig = qb::test::NavigatorRig::Create();
        {
            engine::BuildScope scope;
            view = qb::BuildSettingsView(rig.popups);
            rig.navigator->AddView(view);
            rig.navigator->AddView(qb::BuildAlertView(rig.popups));
            rig.navigator->AddView(qb::BuildToastView(rig.popups));
        }
        Step();
    }

    void Open()
    {
        rig.navigator->Show(ViewKey::Settings);
        Seconds(1);
    }
    // Uses the real close button, because closing is what sends a changed word. The second of
    // waiting lets the popup leave before the log is read.
    void Close()
    {
        ASSERT_TRUE(qb::test::Tap("Close Settings"));
        Seconds(1);
    }
    void Seconds(double seconds) { Step(static_cast<int>(seconds * 60)); }

    // The switch is the row's second child and is tapped at its position on screen. Reordering the
    // children of a row would make this hit something else.
    void TapSwitch(const std::string& row)
    {
        auto* object = qb::test::FindObject(row);
        ASSERT_NE(object, nullptr) << row;
        qb::test::TapAt(qb::test::ScreenCenterOf(object->Child(1)));
        Step();
    }

    // Returns the requests with this code in the order they were logged, counted from the start of
    // the test, so later checks expect running totals. Requests logged without their JSON body are
    // not found.
    std::vector<json> Sent(const std::string& code)
    {
        std::vector<json> sent;
        for (const auto& entry : Console().Entries())
            if (entry.level == engine::LogLevel::Log && entry.message.starts_with("S: {")) {
                // Drops the three characters "S: " and leaves the text starting at its brace.
                auto request = json::parse(entry.message.substr(3));
                if (request.at("_c") == code)
                    sent.push_back(std::move(request));
            }
        return sent;
    }

    std::string Shown(const char* object)
    {
        auto* found = qb::test::FindObject(object);
        auto* text = found ? found->GetComponentInChildren<engine::Text>() : nullptr;
        return text ? text->GetText() : "";
    }
    bool AlertOpen() { return rig.navigator->IsOpen(ViewKey::Alert); }
    std::string AlertTitle() { return Shown("Title"); }

    std::shared_ptr<platform::LocalMailComposer> mail { std::make_shared<platform::LocalMailComposer>() };
    qb::UserActionDispatcher* dispatcher { nullptr };
    qb::test::NavigatorRig rig;
    qb::SettingsView* view { nullptr };
};

// Ties a row's name to the bit it controls, so a switch wired to the wrong bit fails under its own
// case.
struct SwitchCase {
    const char* row;
    int bit;
};

class SettingsSwitchTest : public SettingsViewTest, public testing::WithParamInterface<SwitchCase> {};

// For Music, bit 4, the word goes from 63 to 59. It is checked in three places in turn: in the
// view after the tap, in the request after closing, and in the account after the reply. Until that
// reply the account still holds 63.
TEST_P(SettingsSwitchTest, ASwitchClearsItsBitAndTheWordGoesOutOnlyWhenTheScreenCloses)
{
    Open();
    TapSwitch(GetParam().row);
    EXPECT_EQ(view->GetCurrentSettings(), 63 & ~GetParam().bit);
    EXPECT_TRUE(Sent("us_18").empty());
    Close();
    ASSERT_EQ(Sent("us_18").size(), 1u);
    EXPECT_EQ(Sent("us_18")[0]["s"], 63 & ~GetParam().bit);
    EXPECT_EQ(qb::UserManager::Instance()->Settings(), 63) << "the account changes with the reply";
    dispatcher->OnReadMessage({ { "_c", "us_18" }, { "result", 0 }, { "s", 63 & ~GetParam().bit } });
    EXPECT_EQ(qb::UserManager::Instance()->Settings(), 63 & ~GetParam().bit);
}

INSTANTIATE_TEST_SUITE_P(Bits, SettingsSwitchTest,
    testing::Values(SwitchCase { "Sound Row", 1 }, SwitchCase { "Friend Requests Row", 2 }, SwitchCase { "Music Row", 4 },
        SwitchCase { "Vibration Row", 8 }, SwitchCase { "Game Requests Row", 16 }, SwitchCase { "Challenge Requests Row", 32 }),
    [](const testing::TestParamInfo<SwitchCase>& info) { return std::to_string(info.param.bit); });

// The first visit changes nothing and the second goes 63, 59, 63. The popup compares the words at
// opening and closing, so a tap alone is no reason to send.
TEST_F(SettingsViewTest, NothingIsSentWhenTheWordEndsAsItBegan)
{
    Open();
    Close();
    Open();
    TapSwitch("Music Row");
    TapSwitch("Music Row");
    Close();
    EXPECT_TRUE(Sent("us_18").empty());
}

TEST_F(SettingsViewTest, VibrationStopsAtOnceAndAReopenedScreenShowsTheAccountsWordUntilTheReply)
{
    Open();
    TapSwitch("Vibration Row");
    // The effect is immediate on the device, although the request waits for the popup to close.
    EXPECT_FALSE(qb::VibrationManager::Instance()->IsVibrationsEnabled());
    Close();
    Open();
    // The view reloads from the account on opening, so it shows 63 and not the 55 that was just
    // sent.
    EXPECT_EQ(view->GetCurrentSettings(), 63) << "the server has not answered yet";
}

TEST_F(SettingsViewTest, AWordThatCouldNotBeConfirmedIsSentAgainWhenTheSessionIsBack)
{
    Open();
    TapSwitch("Sound Row");
    Close();
    // Raises the event by hand in place of a real reconnect. The unanswered word is then sent a
    // second time, with the same value 62 (63 without bit 1).
    qb::NetworkManager::OnConnectionRestored.Raise();
    ASSERT_EQ(Sent("us_18").size(), 2u);
    EXPECT_EQ(Sent("us_18")[1]["s"], 62);
    dispatcher->OnReadMessage({ { "_c", "us_18" }, { "result", 0 }, { "s", 62 } });
    // The reply has cleared the pending word, so another chance to resend must leave the total at
    // two.
    qb::UserManager::OnUserAuthorized.Raise();
    EXPECT_EQ(Sent("us_18").size(), 2u) << "confirmed, nothing is pending";
}

// The captions are swapped against the button names: the object called Accept says "No". Tapping
// it must therefore keep the player signed in, with the settings still open behind the alert.
TEST_F(SettingsViewTest, LogoutAsksWithNoOnTheAcceptSide)
{
    Open();
    ASSERT_TRUE(qb::test::Tap("Logout"));
    Seconds(1);
    ASSERT_TRUE(AlertOpen());
    EXPECT_EQ(Shown("Accept"), "No");
    EXPECT_EQ(Shown("Decline"), "Yes");
    ASSERT_TRUE(qb::test::Tap("Accept"));
    Seconds(1);
    EXPECT_FALSE(AlertOpen());
    EXPECT_TRUE(rig.navigator->IsOpen(ViewKey::Settings));
}

// The side is the last random draw, the next two are the captions it leads to, and the product
// names the button object that carries the right answer.
struct QuizCase {
    int side;
    const char* accept;
    const char* decline;
    const char* product;
};

class DeleteQuizTest : public SettingsViewTest, public testing::WithParamInterface<QuizCase> {};

TEST_P(DeleteQuizTest, OnlyTheProductContinuesWhicheverSideItIsOn)
{
    // One quiz takes three draws in this order: the two factors, then the side. Another draw would
    // find the queue empty, so a change in how many numbers the popup asks for has to be matched
    // here.
    std::deque<int> draws { 2, 2, GetParam().side };
    qb::SettingsView::RandomInt = [&](int, int) {
        int value = draws.front();
        draws.pop_front();
        return value;
    };
    Open();
    ASSERT_TRUE(qb::test::Tap("Delete Account"));
    Seconds(1);
    EXPECT_EQ(Shown("Accept"), GetParam().accept);
    EXPECT_EQ(Shown("Decline"), GetParam().decline);
    EXPECT_EQ(Shown("Message"), "This will delete all the progress you've made with this account.\n2 x 2 = ?");
    // The button that does not carry the product; tapping it must close the alert without a
    // request.
    const std::string decoy = std::string(GetParam().product) == "Accept" ? "Decline" : "Accept";
    ASSERT_TRUE(qb::test::Tap(decoy));
    Seconds(1);
    EXPECT_FALSE(AlertOpen());
    EXPECT_TRUE(Sent("us_34").empty());
    // The first quiz used up all three values, so the queue is filled again before the second.
    draws = { 2, 2, GetParam().side };
    ASSERT_TRUE(qb::test::Tap("Delete Account"));
    Seconds(1);
    ASSERT_TRUE(qb::test::Tap(GetParam().product));
    Step();
    EXPECT_EQ(Sent("us_34").size(), 1u);
}

// The sum is 2 x 2 = 4 both times. A side of 10 puts the 4 on Accept and 70 puts it on Decline, so
// always tapping the same button cannot pass both cases.
INSTANTIATE_TEST_SUITE_P(Sides, DeleteQuizTest,
    testing::Values(QuizCase { 10, "4", "2", "Accept" }, QuizCase { 70, "2", "4", "Decline" }),
    [](const testing::TestParamInfo<QuizCase>& info) { return std::string("ProductOn") + info.param.product; });

struct DeletionCase {
    int result;
    const char* title;
};

class DeletionReplyTest : public SettingsViewTest, public testing::WithParamInterface<DeletionCase> {};

// The popup is never opened here: the answer has to reach the player even when the settings are
// closed.
TEST_P(DeletionReplyTest, ThePlayerIsToldWhatTheServerAnswered)
{
    dispatcher->OnReadMessage({ { "_c", "us_34" }, { "result", GetParam().result } });
    Seconds(1);
    ASSERT_TRUE(AlertOpen());
    EXPECT_EQ(AlertTitle(), GetParam().title);
}

// Only 0 counts as deleted; the two other results share one title.
INSTANTIATE_TEST_SUITE_P(Results, DeletionReplyTest,
    testing::Values(DeletionCase { 0, "Account Deleted" }, DeletionCase { 1, "Account Not Deleted" },
        DeletionCase { 80008001, "Account Not Deleted" }),
    [](const testing::TestParamInfo<DeletionCase>& info) { return "Result" + std::to_string(info.param.result); });

TEST_F(SettingsViewTest, TheDeviceIdIsShownMaskedAndNeverLogged)
{
    Open();
    // The id itself begins with 3, so the leading "d" is added for the screen. The mail body below
    // carries the masked id without it.
    EXPECT_EQ(Shown("Device Id"), "d********************************c9b2");
    EXPECT_THAT(Shown("Version"), testing::StartsWith("v"));
    // Chooses the mail composer; without this the same button opens the contact form, as the next
    // test shows.
    mail->SetCanSendMail(true);
    ASSERT_TRUE(qb::test::Tap("Contact Us"));
    Step(2);
    ASSERT_EQ(mail->Composed().size(), 1u);
    EXPECT_THAT(mail->Composed()[0].Body, testing::HasSubstr("Tag: #1001"));
    EXPECT_THAT(mail->Composed()[0].Body, testing::HasSubstr("Device: ********************************c9b2"));
    EXPECT_TRUE(Console().ContainsText("Mail composer was closed. Result code: Sent"));
    // Goes through every entry since the start of the test, so a leak while opening the popup is
    // caught as well as one from the mail.
    for (const auto& entry : Console().Entries())
        EXPECT_EQ(entry.message.find(DeviceId), std::string::npos) << entry.message;
}

// Nothing is typed before Submit, so blank fields do not hold the message back. The local composer
// cannot send mail until told otherwise, which leads to the form.
TEST_F(SettingsViewTest, WithoutMailTheFormSendsEvenEmptyTextsAndThanks)
{
    Open();
    ASSERT_TRUE(qb::test::Tap("Contact Us"));
    Step();
    ASSERT_TRUE(qb::test::FindObject("Contact Form")->ActiveInHierarchy());
    qb::test::ShootAccountScreen("settings-contact-us");
    ASSERT_TRUE(qb::test::Tap("Submit"));
    Step();
    EXPECT_FALSE(qb::test::FindObject("Contact Form")->ActiveInHierarchy());
    ASSERT_EQ(Sent("us_15").size(), 0u) << "the support message is logged by its code only";
    EXPECT_TRUE(Console().ContainsText("us_15"));
    EXPECT_TRUE(rig.navigator->IsOpen(ViewKey::Toast));
}

TEST_F(SettingsViewTest, OnlyAdministratorsSeeTheDevelopmentTools)
{
    Open();
    EXPECT_FALSE(qb::test::FindObject("Admin Tools")->ActiveInHierarchy());
    Close();
    // Changed while the popup is closed; the next opening is what brings the tools up.
    qb::UserManager::Instance()->IsAdmin = true;
    Open();
    EXPECT_TRUE(qb::test::FindObject("Admin Tools")->ActiveInHierarchy());
}

// The flags offer the five languages; a tap selects one for this run and stores nothing.
TEST_F(SettingsViewTest, OnlyAdministratorsSeeTheLanguageFlagsAndATapSelectsThatLanguage)
{
    // Sets the starting language explicitly, so the expected flags do not depend on what was
    // selected before.
    engine::Localization::SetCurrentLanguage(qb::LocaleManager::English);
    Open();
    EXPECT_FALSE(qb::test::FindObject("Language Flags")->ActiveInHierarchy());
    qb::test::ShootAccountScreen("settings-player");
    Close();
    qb::UserManager::Instance()->IsAdmin = true;
    Open();
    ASSERT_TRUE(qb::test::FindObject("Language Flags")->ActiveInHierarchy());
    // Returns just the opacity, which marks the selection: 1 for the current language, 0.5 for the
    // others. A float holds both values exactly, so comparing for equality works.
    auto colour = [](const char* flag) { return qb::test::FindObject(flag)->GetComponent<engine::Image>()->GetColor().a; };
    EXPECT_EQ(colour("English Flag"), 1.0f);
    for (const char* flag : { "Turkish Flag", "German Flag", "French Flag", "Italian Flag" })
        EXPECT_EQ(colour(flag), 0.5f) << flag;
    ASSERT_TRUE(qb::test::Tap("Italian Flag"));
    Step();
    EXPECT_EQ(engine::Localization::CurrentLanguage(), qb::LocaleManager::Italian);
    EXPECT_EQ(colour("Italian Flag"), 1.0f);
    EXPECT_EQ(colour("English Flag"), 0.5f);
    qb::test::ShootAccountScreen("settings-admin");
    Close();
    // Checked after closing, when changed settings would be sent: the choice of language is
    // neither saved under its key nor part of the settings word.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("lang"));
    EXPECT_TRUE(Sent("us_18").empty());
}

}
