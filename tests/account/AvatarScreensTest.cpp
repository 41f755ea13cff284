/*
 * Drives the avatar picker and the rename popup by simulated taps, then checks what they show and
 * which requests they send. SetUp fills in the user and the avatar catalogue before it builds the
 * views, and hands the views to one navigator that the tests open them through. No server answers
 * here: a request is recognised by its JSON text in the console, and a reply is played by calling
 * the user manager. The rule for names is checked separately, as a table of inputs without a
 * screen.
 */
#include "AccountScreenshot.h"
#include "account/AccountAnswers.h"
#include "account/AvatarManager.h"
#include "account/AvatarScreens.h"
#include "account/UserManager.h"
#include "engine/GameObject.h"
#include "engine/art/Art.h"
#include "engine/Localization.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "net/AccountSession.h"
#include "net/NetworkManager.h"
#include "support/EngineFixture.h"
#include "support/NavigatorRig.h"
#include "support/UiInput.h"
#include "ui/AlertView.h"
#include "ui/ToastView.h"
#include "ui/ViewManager.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace {

using json = nlohmann::json;
using qb::ViewKey;

// Fills the view interface with empty hooks, so that the navigator has something to open under the
// shop key without the real shop being built.
class StandIn final : public qb::View {
public:
    void Initialize() override {}
    void Reopened() override {}
};

// Ids run from 1 to count and the order field equals the id, so an expected sequence in a test can
// be written as plain ids.
json Catalogue(int count)
{
    json avatars = json::array();
    for (int id = 1; id <= count; ++id)
        avatars.push_back({ { "id", id }, { "texture_name", "Avatar-" + std::to_string(id) }, { "price", 0 },
            { "price_currency", "USD" }, { "order", id } });
    return avatars;
}

// The avatar picker and the rename popup over a navigator with the real alert, a
// stand-in shop, and requests read back from the connection's log.
class AvatarScreensTest : public qb::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        engine::Art::RegisterAll();
        engine::Localization::Load(engine::Localization::DefaultFolder());
        qb::AccountSessionSeam.Install(std::make_shared<qb::AccountSessionAnswer>());
        user = qb::UserManager::Instance();
        user->IsAuthorized = true;
        user->Username = "Guest 1001";
        // Avatar 5 lies in the middle of the eight, which makes its move to the front of the
        // picker visible.
        user->SetAvatarId(5);
        qb::AvatarManager::Instance()->Authorized(Catalogue(8));
        engine::GameObject::Create("Systems")->AddComponent<qb::NetworkManager>();
        rig = qb::test::NavigatorRig::Create();
        {
            // The scope closes before the first Step, so all the views are built and registered
            // before a frame runs.
            engine::BuildScope scope;
            picker = qb::BuildSelectAvatarView(rig.popups);
            rename = qb::BuildUpdateUsernameView(rig.popups);
            rig.navigator->AddView(picker);
            rig.navigator->AddView(rename);
            rig.navigator->AddView(qb::BuildAlertView(rig.popups));
            rig.navigator->AddView(qb::BuildToastView(rig.popups));
            auto* shop = engine::GameObject::Create("Shop", rig.popups)->AddComponent<StandIn>();
            // StandIn sets no key of its own, so it gets one before the navigator receives it. The
            // gem test looks for the shop under this key.
            shop->SetKey(ViewKey::Shop);
            rig.navigator->AddView(shop);
        }
        Step();
    }

    void Open(ViewKey key)
    {
        // The second that follows lets the opening finish before a test taps anything.
        rig.navigator->Show(key);
        Seconds(1);
    }
    // Counts 60 frames to the second and cuts off any fraction of a frame, so 1.5 gives 90 steps.
    void Seconds(double seconds) { Step(static_cast<int>(seconds * 60)); }
    std::vector<int> ItemIds()
    {
        std::vector<int> ids;
        for (auto* item : picker->Items())
            ids.push_back(item->Avatar().Id);
        return ids;
    }
    // Returns a list and not a single id, so that two marked avatars, or none, would fail the
    // comparison.
    std::vector<int> MarkedIds()
    {
        std::vector<int> ids;
        for (auto* item : picker->Items())
            if (item->IsSelected())
                ids.push_back(item->Avatar().Id);
        return ids;
    }
    void Type(const std::string& name)
    {
        rename->inputUsername->SetText(name);
        Step();
    }
    bool Visible(const char* name)
    {
        auto* object = qb::test::FindObject(name);
        // A missing object and one switched off, by itself or through a parent, both count as not
        // visible.
        return object && object->ActiveInHierarchy();
    }
    void Shoot(const std::string& name) { qb::test::ShootAccountScreen(name); }

    qb::UserManager* user { nullptr };
    qb::test::NavigatorRig rig;
    qb::SelectAvatarView* picker { nullptr };
    qb::UpdateUsernameView* rename { nullptr };
};

TEST_F(AvatarScreensTest, TheCurrentAvatarComesFirstAndIsTheOnlyOneMarked)
{
    // The list starts as -1 followed by 1 to 8. Exchanging the front entry with 5 gives 5, 1, 2,
    // 3, 4, -1, 6, 7, 8: nine items from a catalogue of eight.
    Open(ViewKey::SelectAvatar);
    // The default avatar heads the catalogue; it takes the current avatar's place.
    EXPECT_THAT(ItemIds(), testing::ElementsAre(5, 1, 2, 3, 4, -1, 6, 7, 8));
    EXPECT_THAT(MarkedIds(), testing::ElementsAre(5));
    Shoot("select-avatar");
}

TEST_F(AvatarScreensTest, ATappedAvatarIsSentOnlyBySave)
{
    Open(ViewKey::SelectAvatar);
    ASSERT_TRUE(qb::test::Tap("Avatar 3"));
    EXPECT_THAT(MarkedIds(), testing::ElementsAre(3));
    ASSERT_TRUE(qb::test::Tap("Close Avatars"));
    Seconds(1.5);
    EXPECT_FALSE(rig.navigator->IsOpen(ViewKey::SelectAvatar));
    // Matches the request code without an id, so a request for any avatar would be caught here.
    EXPECT_FALSE(Console().ContainsText(R"("_c":"us_30")"));

    // Opening again must start from the user's own avatar. Had the abandoned tap been kept, Save
    // would send 3 and not 5.
    Open(ViewKey::SelectAvatar);
    ASSERT_TRUE(qb::test::Tap("Save Avatar"));
    EXPECT_TRUE(Console().ContainsText(R"(S: {"_c":"us_30","avatar_id":5})")) << "the current avatar is sent again";
    Seconds(1.5);
    EXPECT_FALSE(rig.navigator->IsOpen(ViewKey::SelectAvatar));
    EXPECT_EQ(user->AvatarId(), 5) << "the avatar changes with the server's answer only";

    // The user still holds avatar 5, so the 3 in the request below can come only from this tap.
    Open(ViewKey::SelectAvatar);
    ASSERT_TRUE(qb::test::Tap("Avatar 3"));
    ASSERT_TRUE(qb::test::Tap("Save Avatar"));
    EXPECT_TRUE(Console().ContainsText(R"(S: {"_c":"us_30","avatar_id":3})"));
}

struct NameCase {
    std::string typed;
    bool accepted;
};

class UsernameRuleTest : public testing::TestWithParam<NameCase> {};

// ValidName returns an optional that is empty for a refused name, so whether it holds a value is
// the verdict.
TEST_P(UsernameRuleTest, IsTrimmedThenCountedFromThreeToThirtyTwo)
{
    EXPECT_EQ(qb::UpdateUsernameView::ValidName(GetParam().typed).has_value(), GetParam().accepted) << GetParam().typed;
}

// Both limits are inclusive: 3 and 32 pass, 2 and 33 fail. The padded "ab" is six characters as
// typed but two after trimming, so it is refused. The last case is three accented letters in six
// UTF-8 bytes, which lies within the limits whether bytes or letters are counted.
INSTANTIATE_TEST_SUITE_P(Rename, UsernameRuleTest,
    testing::Values(NameCase { "abc", true }, NameCase { std::string(32, 'x'), true }, NameCase { "ab", false },
        NameCase { std::string(33, 'x'), false }, NameCase { "  ab  ", false }, NameCase { "  Rosalind  ", true },
        NameCase { "", false }, NameCase { "\xC3\xA9\xC3\xA9\xC3\xA9", true }));

TEST_F(AvatarScreensTest, AFreeRenameSendsTheTrimmedNameAndTheReplyIsAnnounced)
{
    // A cost of zero selects the free button and hides the one priced in gems.
    user->UsernameUpdateCost = 0;
    Open(ViewKey::UpdateUsername);
    EXPECT_TRUE(Visible("Rename Free"));
    EXPECT_FALSE(Visible("Rename Gems"));
    // Two letters remain after trimming, so the tap opens an alert and sends nothing.
    Type("  ab  ");
    ASSERT_TRUE(qb::test::Tap("Rename Free"));
    Step();
    EXPECT_TRUE(rig.navigator->IsOpen(ViewKey::Alert));
    EXPECT_FALSE(Console().ContainsText(R"("_c":"re_6")"));
    // The reply below is announced through the same alert key. This alert is closed first, or the
    // later check could pass on the old one.
    rig.navigator->Hide(ViewKey::Alert);

    Type("  Rosalind ");
    ASSERT_TRUE(qb::test::Tap("Rename Free"));
    EXPECT_TRUE(Console().ContainsText(R"(S: {"_c":"re_6","username":"Rosalind"})"));
    Shoot("update-username");
    // Plays the server's reply. Up to here only the request has gone out, and it is the reply that
    // closes the popup and opens the alert.
    user->UsernameUpdated("Rosalind", 20);
    Seconds(1);
    EXPECT_TRUE(rig.navigator->IsOpen(ViewKey::Alert));
    EXPECT_FALSE(rig.navigator->IsOpen(ViewKey::UpdateUsername));
}

TEST_F(AvatarScreensTest, ARenameThatCostsMoreGemsThanHeldOpensTheGemShop)
{
    user->UsernameUpdateCost = 20;
    // One gem short of the price, the closest case that must still be turned away to the shop.
    user->SetGems(19);
    Open(ViewKey::UpdateUsername);
    EXPECT_FALSE(Visible("Rename Free"));
    EXPECT_TRUE(Visible("Rename Gems"));
    EXPECT_EQ(rename->textGemCost->GetText(), "20");
    Shoot("update-username-gems");
    Type("Rosalind");
    ASSERT_TRUE(qb::test::Tap("Rename Gems"));
    Step();
    EXPECT_TRUE(rig.navigator->IsOpen(ViewKey::Shop));
    EXPECT_FALSE(Console().ContainsText(R"("_c":"re_6")"));
    // Holding exactly the price is enough: 20 against 20 sends the request. The name is not typed
    // again, so it must have outlasted the visit to the shop.
    user->SetGems(20);
    ASSERT_TRUE(qb::test::Tap("Rename Gems"));
    EXPECT_TRUE(Console().ContainsText(R"(S: {"_c":"re_6","username":"Rosalind"})"));
}

}
