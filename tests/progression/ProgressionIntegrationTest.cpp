#include "ProgressionIntegrationFixture.h"

#include "devserver/handlers/Progression.h"
#include "engine/ui/Button.h"
#include "engine/SceneManager.h"
#include "lobby/LobbyHeader.h"

namespace qb::test {
namespace {

using json = nlohmann::json;

void TapButton(engine::Component* button) { TapAt(ScreenCenterOf(button->Owner())); }

// One match on the client's connection: the XP it earns lifts the level, which asks for
// the level rewards five seconds later; the challenge it completes is claimed from the
// lobby's quests button, and the level reward from the header's level button.
TEST_F(ProgressionIntegrationTest, AGameRaisesTheLevelAndCompletesAChallengeThatIsClaimed)
{
    SignInToTheLobby();
    const int me = UserManager::Instance()->ProfileId;
    ASSERT_NE(UserManager::Instance()->CurrentLevel(), nullptr);
    EXPECT_EQ(UserManager::Instance()->CurrentLevel()->Id, 1);
    ASSERT_TRUE(ChallengeManager::Instance()->DailyChallenges());
    EXPECT_EQ(ChallengeManager::Instance()->DailyChallenges()->size(), 3u);
    int64_t chipsBefore = 0;
    server.WithState([&](devserver::ServerState& state) {
        state.progression->AddXp(me, 90);
        chipsBefore = state.accounts.Find(me)->chips;
    });

    PlayAMatch(4);
    ASSERT_TRUE(StepUntil([&] { return UserManager::Instance()->Xp() > 90; }));
    EXPECT_EQ(UserManager::Instance()->CurrentLevel()->Id, 2);
    ASSERT_TRUE(StepUntil([&] { return ChallengeManager::Instance()->HasCompletedChallenges(); }));
    EXPECT_EQ(server.CountReceived("le_2"), 0u);
    // Back to the lobby as the player goes, before the table deals the next match by itself.
    run.LeaveTheTable();
    run.RunFor(5.5);
    ASSERT_TRUE(StepUntil([&] { return LevelManager::Instance()->HasUnclaimedLevelRewards(); }));
    EXPECT_EQ(server.CountReceived("le_2"), 1u);

    CloseTheTableList();
    ASSERT_TRUE(Tap("Quests"));
    auto* challenges = navigator->Find<ChallengesView>(ViewKey::Challenges);
    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::Challenges); }));
    run.RunFor(1);
    auto* firstDaily = challenges->_dailyChallengesContainer->Owner()->Child(0)->GetComponent<ChallengeItem>();
    ASSERT_TRUE(firstDaily->Challenge()->IsCompleted);
    const int claimedId = firstDaily->Challenge()->Id;
    TapButton(firstDaily->buttonClaim);
    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::Reward); }));
    EXPECT_EQ(server.CountReceived("cha_2"), 1u);
    for (const auto& challenge : ChallengeManager::Instance()->AllChallenges())
        EXPECT_NE(challenge.Id, claimedId);
    int64_t chipsAfter = 0;
    server.WithState([&](devserver::ServerState& state) { chipsAfter = state.accounts.Find(me)->chips; });
    EXPECT_GT(chipsAfter, chipsBefore);

    run.ClosePopup(ViewKey::Reward);
    TapButton(challenges->_buttonClose);
    ASSERT_TRUE(StepUntil([&] { return !navigator->IsOpen(ViewKey::Challenges); }));
    CloseTheTableList();
    TapButton(lobbyView->lobbyHeader->xpButton.Get());
    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::Xp); }));
    run.RunFor(2.5);
    auto* xp = navigator->Find<XpView>(ViewKey::Xp);
    ASSERT_TRUE(xp->_buttonClaim->Interactable());
    TapButton(xp->_buttonClaim);
    ASSERT_TRUE(StepUntil([&] { return server.CountReceived("le_1") == 1 && !LevelManager::Instance()->HasUnclaimedLevelRewards(); }));
    run.RunFor(0.5);
    EXPECT_FALSE(xp->_buttonClaim->Interactable());
}

// The inbox arrives with the sign-in, opens from the header's mail button, and a message
// read there is marked on the server.
TEST_F(ProgressionIntegrationTest, AnInboxMessageReadFromTheLobbyIsMarkedOnTheServer)
{
    SignInToTheLobby();
    auto* inbox = InboxManager::Instance();
    ASSERT_TRUE(inbox->Inbox());
    ASSERT_EQ(inbox->UnreadInboxCount(), 4);
    CloseTheTableList();
    TapButton(lobbyView->lobbyHeader->buttonInbox.Get());
    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::Inbox); }));
    run.RunFor(1);
    auto* view = navigator->Find<InboxView>(ViewKey::Inbox);
    const auto first = view->scrollerController->Shown().front();
    ASSERT_FALSE(first.IsAnnouncement);
    for (auto* cell : engine::SceneManager::FindObjectsOfType<InboxItemCellView>())
        if (cell->Message().Id == first.Id && !cell->Message().IsAnnouncement)
            TapButton(cell->button);
    ASSERT_TRUE(StepUntil([&] { return inbox->UnreadInboxCount() == 3; }));
    EXPECT_EQ(server.CountReceived("in_2"), 1u);
    EXPECT_TRUE(navigator->IsOpen(ViewKey::Alert));
}

}
}
