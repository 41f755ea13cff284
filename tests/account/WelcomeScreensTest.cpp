/*
 * Runs the welcome and unclaimed-reward popups through a real navigator and checks what they show,
 * when they close and what they send. The fixture installs its session and tutorial answers,
 * builds both views and registers them; each test then shows a popup by its key, moves the clock
 * and taps buttons by name. Claims are never seen by a server here: they are read back from the
 * console log.
 */
#include "AccountScreenshot.h"
#include "account/AccountAnswers.h"
#include "account/SettingsView.h"
#include "account/UserManager.h"
#include "account/WelcomeScreens.h"
#include "engine/GameObject.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "foundation/StorageManager.h"
#include "net/AccountSession.h"
#include "net/NetworkManager.h"
#include "support/EngineFixture.h"
#include "support/NavigatorRig.h"
#include "support/UiInput.h"
#include "ui/IncreasingText.h"
#include "ui/ViewManager.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace {

using qb::ViewKey;

// Only counts the starts, so a test can tell a start that came too early from one that came twice.
struct CountingTutorial final : qb::TutorialLauncher {
    void StartTutorial() override { ++started; }
    int started { 0 };
};

// The welcome and unclaimed-reward popups on the manual clock.
class WelcomeScreensTest : public qb::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        qb::AccountSessionSeam.Install(std::make_shared<qb::AccountSessionAnswer>());
        qb::TutorialLauncherSeam.Install(tutorial);
        auto* user = qb::UserManager::Instance();
        user->IsAuthorized = true;
        user->SetChips(125400);
        engine::GameObject::Create("Systems")->AddComponent<qb::NetworkManager>();
        rig = qb::test::NavigatorRig::Create();
        {
            // Both views are built and registered before the scope closes, and only then does the
            // first frame run.
            engine::BuildScope scope;
            welcome = qb::BuildWelcomeView(rig.popups);
            reward = qb::BuildUnclaimedRewardView(rig.popups);
            for (qb::View* view : std::initializer_list<qb::View*> { welcome, reward })
                rig.navigator->AddView(view);
        }
        Step();
    }

    // Turns seconds into frames at 60 per second. Adding 0.5 rounds to the nearest frame instead
    // of cutting off: 1.6 s gives 96 frames.
    void Seconds(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }
    void Shoot(const std::string& name) { qb::test::ShootAccountScreen(name); }
    int Claims()
    {
        // Counts over the whole log of the test, and only lines that begin with the claim message.
        int claims = 0;
        for (const auto& entry : Console().Entries())
            claims += entry.message.starts_with(R"(S: {"_c":"us_13")") ? 1 : 0;
        return claims;
    }

    std::shared_ptr<CountingTutorial> tutorial { std::make_shared<CountingTutorial>() };
    qb::test::NavigatorRig rig;
    qb::WelcomeView* welcome { nullptr };
    qb::UnclaimedRewardView* reward { nullptr };
};

TEST_F(WelcomeScreensTest, TheWelcomeCountsTheChipsStoresItsFlagAndStartsTheTutorialOnlyAfterItsExit)
{
    // Checked before the popup is shown, so the later true can only come from showing it.
    EXPECT_FALSE(qb::StorageManager::Instance()->IsWelcomeShown());
    rig.navigator->Show(ViewKey::Welcome);
    Seconds(1.5);
    EXPECT_TRUE(qb::StorageManager::Instance()->IsWelcomeShown());
    EXPECT_EQ(welcome->textChips->Label()->GetText(), "125,400");
    Shoot("welcome");
    ASSERT_TRUE(qb::test::Tap("Tutorial"));
    Step(2);
    EXPECT_EQ(tutorial->started, 0) << "the popup leaves first";
    Seconds(2);
    EXPECT_EQ(tutorial->started, 1);
    EXPECT_FALSE(rig.navigator->IsOpen(ViewKey::Welcome));
}

TEST_F(WelcomeScreensTest, ThreeWaitingRewardsAreThreePopupsEachClaimedByItsButton)
{
    // The same view object serves all three rewards, so each round also checks that it can be
    // shown again after hiding.
    for (int id : { 11, 12, 13 }) {
        qb::UnclaimedRewardData waiting;
        waiting.Id = id;
        waiting.Reward = 5000;
        waiting.RewardType = "chip";
        rig.navigator->Show(ViewKey::UnclaimedReward, waiting);
        Seconds(1.6);
        EXPECT_TRUE(reward->confetti->ActiveInHierarchy());
        if (id == 11)
            Shoot("unclaimed-reward");
        ASSERT_TRUE(qb::test::Tap("Open Gift"));
        // 18 frames after the tap the popup is still open; 12 more pass the 0.4 s mark, which is
        // frame 24.
        Seconds(0.3);
        EXPECT_TRUE(rig.navigator->IsOpen(ViewKey::UnclaimedReward));
        Seconds(0.2);
        EXPECT_FALSE(rig.navigator->IsOpen(ViewKey::UnclaimedReward)) << "hidden after 0.4 s";
        EXPECT_TRUE(Console().ContainsText(R"(S: {"_c":"us_13","id":)" + std::to_string(id) + "}"));
    }
    // An exact count, so a claim sent twice would fail too.
    EXPECT_EQ(Claims(), 3);
}

TEST_F(WelcomeScreensTest, ARewardPopupWithoutARewardHidesAtOnceAndClaimsNothing)
{
    // Shown with no reward data, the popup has two frames to close itself.
    rig.navigator->Show(ViewKey::UnclaimedReward);
    Step(2);
    EXPECT_FALSE(rig.navigator->IsOpen(ViewKey::UnclaimedReward));
    EXPECT_TRUE(Console().ContainsText("_rewardToClaim is null!"));
    EXPECT_EQ(Claims(), 0);
}

}
