/*
 * Feeds account replies as JSON straight into the user dispatcher and checks what they change in
 * the user, the login manager, the popups and the log. No sign-in takes place: SetUp installs the
 * account seams, marks the user as authorized and builds the dispatcher and the two views.
 * Messages go in through Receive, which also runs the frames the popups need before a test looks
 * at them. Failing replies are mostly sent before successful ones, so the untouched state can be
 * checked first.
 */
#include "account/AccountAnswers.h"
#include "account/LoginManager.h"
#include "account/UserManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "net/AccountMessages.h"
#include "net/NetworkManager.h"
#include "net/UserActionDispatcher.h"
#include "support/EngineFixture.h"
#include "support/NavigatorRig.h"
#include "support/UiInput.h"
#include "ui/AlertView.h"
#include "ui/ToastView.h"
#include "ui/ViewManager.h"

#include <gmock/gmock.h>

namespace {

using json = nlohmann::json;
using qb::ViewKey;

// The account codes of the user dispatcher, read as the server sends them, with the
// real alert and toast.
class AccountMessagesTest : public qb::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The seams are filled before the dispatcher exists, so no message can be read without an
        // account behind it.
        qb::AccountChangesSeam.Install(std::make_shared<qb::AccountChangesAnswer>());
        qb::AccountSessionSeam.Install(std::make_shared<qb::AccountSessionAnswer>());
        user = qb::UserManager::Instance();
        user->IsAuthorized = true;
        auto* systems = engine::GameObject::Create("Systems");
        systems->AddComponent<qb::NetworkManager>();
        dispatcher = systems->AddComponent<qb::UserActionDispatcher>();
        rig = qb::test::NavigatorRig::Create();
        {
            // The braces close the build scope before the first step, so both views are built by
            // the time frames run.
            engine::BuildScope scope;
            rig.navigator->AddView(qb::BuildAlertView(rig.popups));
            rig.navigator->AddView(qb::BuildToastView(rig.popups));
        }
        Step();
    }

    void Receive(const json& message)
    {
        dispatcher->OnReadMessage(message);
        // Two frames pass before the caller checks anything, so that a view opened by the message
        // can come up.
        Step(2);
    }
    // Gives null while the alert is closed, even if the view still holds the texts of an earlier
    // one, and also when its extras are of another type. The pointer leads into the view's own
    // extras, so read it before another alert is shown.
    const qb::AlertExtras* Alert()
    {
        auto* view = rig.navigator->Find(ViewKey::Alert);
        return rig.navigator->IsOpen(ViewKey::Alert) ? std::any_cast<qb::AlertExtras>(&view->Extras()) : nullptr;
    }

    qb::UserManager* user { nullptr };
    qb::UserActionDispatcher* dispatcher { nullptr };
    qb::test::NavigatorRig rig;
};

// One reply and the alert it must produce; the name becomes the last part of the test's name.
struct AlertCase {
    const char* name;
    json message;
    const char* title;
    const char* text;
};

class AccountAlertTest : public AccountMessagesTest, public testing::WithParamInterface<AlertCase> {};

TEST_P(AccountAlertTest, ShowsItsAlertWithAnOkButton)
{
    Receive(GetParam().message);
    const auto* alert = Alert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->Title, GetParam().title);
    EXPECT_EQ(alert->Message, GetParam().text);
    EXPECT_EQ(alert->AcceptLabel, "OK");
    // An empty decline label means that the alert offers no second button.
    EXPECT_TRUE(alert->DeclineLabel.empty());
}

const char* const Maintenance = "We are currently undergoing a maintenance break, and our server will be back online shortly.";

// The refund sentence is joined directly to the maintenance text and its amount is grouped by
// thousands, so 1500 reads 1,500. The broadcast keeps its markup as sent, and the refused rename
// shows the raw result code.
INSTANTIATE_TEST_SUITE_P(Account, AccountAlertTest,
    testing::Values(AlertCase { "MaintenanceWithoutRefund", { { "_c", "sy_5" } }, "Maintenance Break", Maintenance },
        AlertCase { "MaintenanceWithRefund", { { "_c", "sy_5" }, { "chips", 1500 } }, "Maintenance Break",
            "We are currently undergoing a maintenance break, and our server will be back online shortly.Your account has been "
            "credited with a refund of 1,500 Chips." },
        AlertCase { "Broadcast", { { "_c", "ad_1" }, { "title", "Tonight" }, { "message", "<b>Double chips</b>" } }, "Tonight",
            "<b>Double chips</b>" },
        AlertCase { "RenameRefused", { { "_c", "re_6" }, { "result", 80008004 } }, "Update Failed",
            "Couldn't update username. Error code: 80008004" }),
    [](const auto& info) { return std::string(info.param.name); });

// Result 0 means success. The refused reply carries the same avatar id and goes first, so -1, the
// value of a user without a chosen avatar, shows that the id was ignored and not just overwritten
// later.
TEST_F(AccountMessagesTest, AnAvatarReplySetsTheAvatarAndToastsOnlyOnSuccess)
{
    Receive({ { "_c", "us_30" }, { "result", 1 }, { "avatar_id", 4 } });
    EXPECT_EQ(user->AvatarId(), -1);
    EXPECT_FALSE(rig.navigator->IsOpen(ViewKey::Toast));
    Receive({ { "_c", "us_30" }, { "result", 0 }, { "avatar_id", 4 } });
    EXPECT_EQ(user->AvatarId(), 4);
    EXPECT_TRUE(rig.navigator->IsOpen(ViewKey::Toast));
}

struct SocialLinkCase {
    int result;
    const char* logged;
};

class SocialLinkRefusalTest : public AccountMessagesTest, public testing::WithParamInterface<SocialLinkCase> {};

TEST_P(SocialLinkRefusalTest, IsOnlyLoggedAndTheAccountStaysAGuest)
{
    // Starts from the guest type, 1, so a refusal that linked the account by mistake would show as
    // a changed type.
    user->SetAuthTypeId(1);
    Receive({ { "_c", "re_7" }, { "result", GetParam().result } });
    EXPECT_EQ(user->AuthTypeId(), 1);
    EXPECT_FALSE(rig.navigator->IsOpen(ViewKey::Alert));
    // The log is searched just for the cases that name a text; the type and the closed alert are
    // checked for all of them.
    if (*GetParam().logged) {
        EXPECT_TRUE(Console().ContainsText(GetParam().logged));
    }
}

INSTANTIATE_TEST_SUITE_P(Account, SocialLinkRefusalTest,
    testing::Values(SocialLinkCase { 1, "Link with facebook error user is null" },
        SocialLinkCase { 80008001, "Link with facebook error = LinkWithFacebookAlreadyHasAccount" },
        SocialLinkCase { 80008002, "Link with facebook error = LinkWithFacebookLinkingProfileIsAlreadyLinkedToOther" },
        SocialLinkCase { 80008009, "" }));

TEST_F(AccountMessagesTest, LinkRepliesLinkTheAccountAndEveryIdentityReplyEndsTheAttempt)
{
    // Starts at -1 so that the expected 0 proves the listener ran: the reply has no link_reward,
    // and a missing reward counts as 0.
    int64_t facebookReward = -1;
    // The listener writes to a local variable by reference, so the subscription is held in a local
    // as well and ends with the test.
    auto onFacebook = qb::UserManager::OnLinkedWithFacebook.Subscribe([&](int64_t reward) { facebookReward = reward; });
    Receive({ { "_c", "re_7" }, { "result", 0 }, { "fb_uid", "10201" } });
    EXPECT_EQ(facebookReward, 0);
    EXPECT_EQ(user->FbUid, "10201");
    EXPECT_EQ(user->AuthTypeId(), 2);

    auto* login = qb::LoginManager::Instance();
    // Covers a reply without any result and one with an error code. The flag is raised again in
    // each round, so finding it lowered shows that this very reply ended the attempt, while the
    // account stays unlinked.
    for (const json& reply : { json { { "_c", "re_8" } }, json { { "_c", "re_8" }, { "result", 80008001 } } }) {
        login->SetIsLoggingInWithApple(true);
        Receive(reply);
        EXPECT_FALSE(login->IsLoggingInWithApple()) << reply.dump();
        EXPECT_FALSE(user->HasLinkedFirebase) << reply.dump();
    }
    EXPECT_TRUE(Console().ContainsText("Link with firebase error, result = 80008001"));
    // Raised once more, so the last check shows that a successful reply lowers the flag too.
    login->SetIsLoggingInWithApple(true);
    Receive({ { "_c", "re_8" }, { "result", 0 }, { "link_reward", 10000 } });
    EXPECT_TRUE(user->HasLinkedFirebase);
    EXPECT_EQ(user->AuthTypeId(), 3);
    EXPECT_FALSE(login->IsLoggingInWithApple());
}

// All three replies report success, so nothing but the broken field can hold them back: a text
// where the profile object belongs, a word for the avatar number, and a rename without a name. The
// avatar and the name must stay unset.
TEST_F(AccountMessagesTest, AnUnreadableReplyIsLoggedAndChangesNothing)
{
    Receive({ { "_c", "us_4" }, { "result", 0 }, { "user", "not a profile" } });
    Receive({ { "_c", "us_30" }, { "result", 0 }, { "avatar_id", "four" } });
    Receive({ { "_c", "re_6" }, { "result", 0 } });
    EXPECT_EQ(user->AvatarId(), -1);
    EXPECT_FALSE(user->Username.has_value());
    EXPECT_TRUE(Console().ContainsText("Message us_4 could not be read"));
    EXPECT_TRUE(Console().ContainsText("Message re_6 could not be read"));
}

}
