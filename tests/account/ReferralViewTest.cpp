/*
 * Opens the referral popup on a fixed programme and follows its two actions, claiming a typed code
 * and sharing the player's own. A claim is judged by the request in the console or by the alert
 * that replaces it, a share by what the local sheet recorded and by whether a toast appears. SetUp
 * installs its answers before building the views and leaves the popup open, so a test can tap at
 * once.
 */
#include "AccountScreenshot.h"
#include "account/AccountAnswers.h"
#include "account/ReferralView.h"
#include "account/UserManager.h"
#include "engine/GameObject.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "net/AccountSession.h"
#include "net/NetworkManager.h"
#include "platform/ShareSheet.h"
#include "support/EngineFixture.h"
#include "support/NavigatorRig.h"
#include "support/UiInput.h"
#include "ui/AlertView.h"
#include "ui/ToastView.h"
#include "ui/ViewManager.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace {

using qb::ViewKey;

// The second value is the most the programme can pay, 10 x 5000 = 50,000, and the popup shows it
// with the separator.
struct Program final : qb::ReferralProgramSource {
    std::optional<qb::ReferralProgram> Current() const override { return qb::ReferralProgram { "QB1001", 10 * 5000 }; }
};

// The referral popup with the real alert and toast and the local share sheet.
class ReferralViewTest : public qb::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        qb::AccountSessionSeam.Install(std::make_shared<qb::AccountSessionAnswer>());
        qb::ReferralProgramSeam.Install(std::make_shared<Program>());
        platform::ShareSheet::Install(sheet);
        qb::UserManager::Instance()->IsAuthorized = true;
        engine::GameObject::Create("Systems")->AddComponent<qb::NetworkManager>();
        rig = qb::test::NavigatorRig::Create();
        {
            engine::BuildScope scope;
            view = qb::BuildReferralView(rig.popups);
            rig.navigator->AddView(view);
            rig.navigator->AddView(qb::BuildAlertView(rig.popups));
            rig.navigator->AddView(qb::BuildToastView(rig.popups));
        }
        Step();
        rig.navigator->Show(ViewKey::Referral);
        // Sixty steps let the popup finish appearing, so that taps reach its buttons.
        Step(60);
    }

    // Replaces whatever the field held before. A failed assertion in here leaves only this helper,
    // so the calling test still runs on.
    void Claim(const std::string& typed)
    {
        view->_inputClaimCode->SetText(typed);
        ASSERT_TRUE(qb::test::Tap("Claim"));
        Step(2);
    }

    // Kept by the fixture as well as installed, so tests can choose its result and read what was
    // shared.
    std::shared_ptr<platform::LocalShareSheet> sheet { std::make_shared<platform::LocalShareSheet>() };
    qb::test::NavigatorRig rig;
    qb::ReferralView* view { nullptr };
};

TEST_F(ReferralViewTest, ShowsTheCodeAndWhatTheProgrammeCanPay)
{
    EXPECT_EQ(view->_textReferralCode->GetText(), "QB1001");
    EXPECT_EQ(view->_textMaxWin->GetText(), "50,000");
    qb::test::ShootAccountScreen("referral");
}

TEST_F(ReferralViewTest, ABlankCodeIsRefusedHereAndATrimmedOneIsSent)
{
    Claim("   ");
    ASSERT_TRUE(rig.navigator->IsOpen(ViewKey::Alert));
    // The cast takes the extras by value and throws if the alert was opened with another type.
    EXPECT_EQ(std::any_cast<qb::AlertExtras>(rig.navigator->Find(ViewKey::Alert)->Extras()).Message,
        "Please check the referral code you've entered.");
    EXPECT_FALSE(Console().ContainsText(R"("_c":"rf_1")"));
    // The refusal is closed first, so the second claim starts from the popup alone.
    rig.navigator->Hide(ViewKey::Alert);
    Claim("  QB1002 ");
    EXPECT_TRUE(Console().ContainsText(R"(S: {"_c":"rf_1","code":"QB1002"})"));
    EXPECT_TRUE(rig.navigator->IsOpen(ViewKey::Referral));
}

// Both taps reach the sheet; they differ only in the result it reports. The first uses the sheet's
// initial result, which is not Shared, and so earns no toast.
TEST_F(ReferralViewTest, SharingToastsOnlyWhenTheSheetSaysItWasShared)
{
    ASSERT_TRUE(qb::test::Tap("Share Code"));
    Step(2);
    ASSERT_EQ(sheet->Shared().size(), 1u);
    EXPECT_EQ(sheet->Shared()[0].Text, "Play Quillbrook with me! Download the app and enter my code: QB1001 to enjoy FREE rewards!");
    EXPECT_EQ(sheet->Shared()[0].Url, qb::ReferralView::InvitationLink);
    EXPECT_FALSE(rig.navigator->IsOpen(ViewKey::Toast));
    // Set before the tap, because the popup acts on the result of that very share.
    sheet->SetResult(platform::ShareResult::Shared);
    ASSERT_TRUE(qb::test::Tap("Share Code"));
    Step(2);
    EXPECT_TRUE(rig.navigator->IsOpen(ViewKey::Toast));
}

}
