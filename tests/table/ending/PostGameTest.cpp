/*
 * Runs the end-of-match panel through its timed show and checks what is visible at set moments.
 * FinishedMatch puts a hand result into the game model, Run starts one of the two shows, and
 * Advance moves the clock to the stage under test. Two static events report back: the end of the
 * animation, counted in completed, and the player's choice, gathered in actions. Whatever path the
 * show takes, be it the full animation, a cancelled one or one with no result, it has to report
 * its end, since the table waits for that.
 */
#include "EndingFixture.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/UiInput.h"
#include "table/ending/DeadwoodSumLabel.h"
#include "table/ending/EndingAnimation.h"
#include "table/ending/PostGame.h"
#include "table/ending/PostGameRewards.h"
#include "table/ending/PostGameScreen.h"
#include "table/model/TutorialManager.h"

#include <gmock/gmock.h>

namespace {

using qb::PostGame;
using qb::PostGameAction;
using qb::test::EndingFixture;

class PostGameTest : public EndingFixture {
protected:
    void SetUp() override
    {
        EndingFixture::SetUp();
        post = qb::BuildPostGame(canvas);
        _subscriptions += PostGame::OnAnimationComplete.Subscribe([this] { ++completed; });
        _subscriptions += PostGame::OnActionSelected.Subscribe([this](PostGameAction action) { actions.push_back(action); });
    }

    // The task is dropped when Run returns and the show goes on without it, so the tests follow
    // its progress by the panel's state and the completed count.
    void Run(bool leave = false)
    {
        auto shown = leave ? post->ShowEndingLeave() : post->Show();
        Step();
    }

    // Looks at the whole hierarchy, so a part that is itself active counts as hidden under an
    // inactive parent. A null part counts as hidden too.
    bool Shown(const engine::Component* part) const { return part && part->Owner()->ActiveInHierarchy(); }
    std::string PlayerPoints() const { return post->playerPoints->ShownText(); }

    PostGame* post { nullptr };
    int completed { 0 };
    std::vector<PostGameAction> actions;
    // Declared last and so destroyed first: the handlers write to completed and actions and must
    // be gone before those are.
    engine::SubscriptionSet _subscriptions;
};

TEST_F(PostGameTest, AWonMatchCountsMeetsShrinksToTheGapAndEndsWithTheButtonsHidden)
{
    // The points count up one after the other, 120 for the player and then 85 for the opponent.
    // The opponent's number then disappears into the player's, which counts down to the gap, 120 -
    // 85 = 35.
    FinishedMatch(120, 85, MeId);
    Run();
    Advance(0.26);
    EXPECT_EQ(PlayerPoints(), "120");
    Advance(0.26);
    EXPECT_EQ(post->opponentPoints->ShownText(), "85");
    // Each sum here is the length of the stages passed, with a small margin on the counts so that
    // the last number is already written when it is read.
    Advance(0.26 + 0.5);
    EXPECT_FALSE(Shown(post->opponentPoints.Get()));
    EXPECT_EQ(PlayerPoints(), "120");
    Advance(0.26 + 0.51);
    EXPECT_EQ(PlayerPoints(), "35");
    Advance(0.26 + 0.5 + 0.5);
    EXPECT_EQ(post->avatarsGroup->AnchoredPosition(), post->avatarGroupTopPosition);
    EXPECT_TRUE(Shown(post->pointGapDisplayerContainer.Get()));
    Advance(0.6 + 2.3 + 0.5 + 0.45);
    EXPECT_TRUE(Shown(post->scoreSummary.Get()));
    EXPECT_TRUE(post->avatarPlayer->IsWinnerShown());
    EXPECT_FALSE(post->avatarOpponent->IsWinnerShown());
    Advance(0.4 + 3 * 0.45);
    EXPECT_EQ(post->postGameRewardsView->textXp->GetText(), "3");
    EXPECT_EQ(post->postGameRewardsView->textPot->GetText(), "12,500");
    EXPECT_EQ(post->postGameRewardsView->textRewardPotMultiplier->GetText(), "3X");
    // The rewards are all on show about 8.9 seconds in, yet the end is reported only after a
    // further hold.
    EXPECT_EQ(completed, 0);
    Advance(2.1);
    EXPECT_EQ(completed, 1);
    // The container is switched on while its three buttons stay off; which of them appear is
    // decided later, by what the players do.
    EXPECT_TRUE(post->buttonContainer->ActiveInHierarchy());
    EXPECT_FALSE(post->buttonRematch->Owner()->ActiveSelf());
    EXPECT_FALSE(post->buttonNewGame->Owner()->ActiveSelf());
    EXPECT_FALSE(post->buttonLeave->Owner()->ActiveSelf());
    Advance(5);
    EXPECT_EQ(completed, 1);
}

TEST_F(PostGameTest, ALostMatchGivesOneExperienceAndNoChestEvenWithADrop)
{
    auto result = FinishedMatch(40, 100, OpponentId);
    // The drop is present in the result, so it is the loss alone that hides the chest card. The
    // experience is 1 here against 3 for a win.
    result->ChestDropResult = qb::ChestDropResultData { false, 2 };
    Run();
    Advance(20);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(post->postGameRewardsView->textXp->GetText(), "1");
    EXPECT_FALSE(post->avatarPlayer->IsWinnerShown());
    EXPECT_TRUE(post->avatarOpponent->IsWinnerShown());
    EXPECT_FALSE(post->postGameChest->Owner()->ActiveSelf());
}

TEST_F(PostGameTest, AWonMatchWithADropShowsTheChestCard)
{
    auto result = FinishedMatch(100, 40, MeId);
    result->ChestDropResult = qb::ChestDropResultData { true, -1 };
    Run();
    Advance(20);
    ASSERT_TRUE(post->postGameChest->Owner()->ActiveSelf());
    // With the first field true the card says that the slots are full, and the view of a new chest
    // stays off.
    EXPECT_TRUE(post->postGameChest->slotsFull->ActiveSelf());
    EXPECT_FALSE(post->postGameChest->newChest->ActiveSelf());
}

TEST_F(PostGameTest, ATokenCancelledBeforeTheShowJumpsToTheSummary)
{
    // The token belongs to the hand result, so it can be cancelled before the panel exists to its
    // reader. The show then sets the final places and numbers at once, but still plays the summary
    // and reports its end.
    FinishedMatch(100, 60, MeId)->AnimationCancellationTokenSource->Cancel();
    Run();
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Warning, "Animation was cancelled before PostGameShow"));
    EXPECT_EQ(post->avatarsGroup->AnchoredPosition(), post->avatarGroupTopPosition);
    EXPECT_EQ(post->opponentPoints->ShownText(), "60");
    Advance(0.6);
    EXPECT_TRUE(Shown(post->scoreSummary.Get()));
    Advance(6);
    EXPECT_EQ(completed, 1);
}

TEST_F(PostGameTest, ACancellationDuringTheCountJumpsToTheSummaryAndStillEnds)
{
    auto result = FinishedMatch(120, 85, MeId);
    Run();
    // At 0.3 seconds the player's count is done and the opponent's has begun, so the cancellation
    // strikes a running count.
    Advance(0.3);
    result->AnimationCancellationTokenSource->Cancel();
    // The cancelled wait is noticed when the frames next run, so the jump is looked for after two
    // steps.
    Step(2);
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Warning, "OperationCanceledException at Show 1"));
    EXPECT_EQ(post->avatarsGroup->AnchoredPosition(), post->avatarGroupTopPosition);
    Advance(6);
    EXPECT_EQ(completed, 1);
}

// The table model's reaction to the end of the panel must never find it stuck.
TEST_F(PostGameTest, AMissingHandResultEndsTheShowCleanlyWithAnError)
{
    game->StageSession([](qb::TableSession& session) { session.LastEndingResponse.reset(); });
    Run();
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "no hand result"));
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(post->buttonLeave->Owner()->ActiveInHierarchy());
    // The panel can be shown again after the failure, this time by the leave path, which also
    // reports its end when there is no result.
    Run(true);
    EXPECT_EQ(completed, 2);
}

TEST_F(PostGameTest, AMatchEndedByALeaveShowsOnlyLeave)
{
    auto result = FinishedMatch(30, 10, MeId);
    result->EndType = qb::GameEndType::Leave;
    Run(true);
    Advance(4);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(post->buttonRematch->Owner()->ActiveSelf());
    EXPECT_FALSE(post->buttonNewGame->Owner()->ActiveSelf());
    EXPECT_TRUE(post->buttonLeave->Owner()->ActiveInHierarchy());
    EXPECT_FALSE(Shown(post->pointGapDisplayerContainer.Get()));
    ASSERT_TRUE(qb::test::Tap("Leave"));
    EXPECT_THAT(actions, testing::ElementsAre(PostGameAction::Leave));
    // The same button means something else once the player's own leave has ended the match: it
    // then sends ReturnToLobby instead of Leave.
    game->StageSession([](qb::TableSession& session) { session.LeftTableEndedGame = true; });
    // A tap locks the buttons for about five seconds, so the second tap has to wait that out.
    Advance(6);
    ASSERT_TRUE(qb::test::Tap("Leave"));
    EXPECT_THAT(actions, testing::ElementsAre(PostGameAction::Leave, PostGameAction::ReturnToLobby));
}

TEST_F(PostGameTest, TheOpponentLeavingOffersANewMatchOrLeave)
{
    FinishedMatch(100, 20, MeId);
    Run();
    Advance(20);
    // The leave is reported after the show has ended. It fills the opponent's balloon, takes
    // Rematch away and brings up NewMatch, which the tap below could not reach if it were hidden.
    game->PlayerLeft(OpponentId, {});
    EXPECT_TRUE(post->avatarOpponent->chatBalloon->ActiveSelf());
    EXPECT_EQ(post->avatarOpponent->chatBalloonText->GetText(), "Sorry, I need to go!");
    EXPECT_FALSE(post->buttonRematch->Owner()->ActiveSelf());
    ASSERT_TRUE(qb::test::Tap("NewMatch"));
    EXPECT_THAT(actions, testing::ElementsAre(PostGameAction::NewMatch));
}

TEST_F(PostGameTest, ReadyConfirmationsMarkTheCards)
{
    FinishedMatch(100, 20, MeId);
    Run();
    game->PlayerReady(OpponentId);
    // The opponent's confirmation alone doesn't make the panel ready; it turns ready when the
    // player's own arrives.
    EXPECT_FALSE(post->IsReady());
    Advance(0.5);
    EXPECT_FLOAT_EQ(post->avatarOpponent->textReady->Alpha(), 1);
    EXPECT_EQ(post->avatarOpponent->chatBalloonText->GetText(), "Ready!");
    game->PlayerReady(MeId);
    EXPECT_TRUE(post->IsReady());
    EXPECT_FALSE(post->buttonRematch->Owner()->ActiveSelf());
    // The id 777 belongs to neither seat, so no card can be marked and the call is logged as an
    // error.
    post->WhenPlayerReady(777);
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "This shouldn't happen!"));
}

TEST_F(PostGameTest, InTheTutorialOnlyRematchShowsAndItGoesToTheTutorial)
{
    qb::TutorialManager::Instance()->SetInTutorialMode(true);
    // A won match with a drop would show the chest card outside the tutorial, so its absence below
    // is the tutorial's doing.
    FinishedMatch(48, 0, MeId)->ChestDropResult = qb::ChestDropResultData { false, 1 };
    Run();
    Advance(20);
    EXPECT_TRUE(post->buttonRematch->Owner()->ActiveInHierarchy());
    EXPECT_FALSE(post->postGameChest->Owner()->ActiveSelf());
    ASSERT_TRUE(qb::test::Tap("Rematch"));
    // The tap raises no OnActionSelected here, so nothing that listens for the player's choice
    // asks for an ordinary rematch. It still locks the buttons for five seconds.
    EXPECT_TRUE(actions.empty());
    EXPECT_FALSE(post->buttonLeave->Interactable());
    Advance(5.1);
    EXPECT_TRUE(post->buttonLeave->Interactable());
}

TEST_F(PostGameTest, TheNextGameStartingCyclesTheStatusForThreeSeconds)
{
    auto started = post->GameStarted();
    Step();
    EXPECT_EQ(post->textStatus->GetText(), "STARTING THE GAME.");
    // A dot is added every half second and the count wraps after three: one at 0, two at 0.5,
    // three at 1.0 and one again at 1.5. The reading at about 1.53 seconds therefore shows a
    // single dot.
    Advance(0.51);
    EXPECT_EQ(post->textStatus->GetText(), "STARTING THE GAME..");
    Advance(1.02);
    EXPECT_EQ(post->textStatus->GetText(), "STARTING THE GAME.");
    Advance(1.6);
    EXPECT_TRUE(started.IsCompleted());
    EXPECT_FALSE(post->textStatus->Owner()->ActiveSelf());
}

}
