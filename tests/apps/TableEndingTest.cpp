// The end of each hand on the client's table page, on the manual clock: the reveal plays on
// the table's world after the finishing throw, the table deals the next hand between
// hands, and a match's end opens the post-game panel whose choices send their requests.
#include "ClientTableFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "table/cards/Deck.h"
#include "table/cards/DiscardArea.h"
#include "table/ending/EndingAnimation.h"
#include "table/ending/PointGapDisplays.h"
#include "table/ending/PostGame.h"
#include "table/screen/TableHeader.h"
#include "table/screen/Avatar.h"
#include "table/screen/WaitingForPlayers.h"

namespace qb::test {
namespace {

class TableEndingTest : public ClientTableFixture {
protected:
    // The player at the table with the bot, both ready, the page open.
    void SitDown()
    {
        rig.navigator->Show(ViewKey::Table);
        JoinTable(true, true);
    }

    PostGame* Panel() const { return dynamic_cast<PostGame*>(view->_postGame.Get()); }
    // Reads the points held by a seat's avatar. It gives -1 when the seat holds no Avatar, so a
    // missing seat cannot pass for a score of zero.
    int Score(bool own) const
    {
        auto* seat = dynamic_cast<Avatar*>((own ? view->_avatarPlayer : view->_avatarEnemy).Get());
        return seat ? seat->Points() : -1;
    }

    // Card ids run suit by suit, thirteen each from 0: hearts, spades, diamonds, clubs. So 16 is
    // 13 + 3, the four of spades, and 51 is 39 + 12, the king of clubs: three runs of three and
    // one loose card.
    static json GinHand() { return json::array({ 0, 1, 2, 16, 17, 18, 29, 30, 31, 51 }); }
    // The player's gin (king of clubs thrown) against 15 points of the bot's: 40 points.
    static json PlayerGin()
    {
        // The bot's 13, 19 and 32 are the ace and seven of spades and the seven of diamonds, 1 + 7
        // + 7 = 15; the other 25 of points_won are for the gin.
        return json::parse(R"({"_c": "g_8", "result": 0, "pos": 0,
            "groups": [{"id": 0, "cards": [0, 1, 2]}, {"id": 1, "cards": [16, 17, 18]}, {"id": 2, "cards": [29, 30, 31]}],
            "deadwood": [], "opponent_groups": [{"id": 0, "cards": [3, 4, 5]}, {"id": 1, "cards": [45, 46, 47]}],
            "opponent_deadwood": [13, 19, 32], "thrown": 51, "points_won": 40,
            "is_gin": true, "is_undercut": false, "is_completed": false})");
    }
    // The hand's result as the last of a match, won by `winner` with the points after it.
    static json EndsTheMatch(json message, int32_t winner, int myPoints, int botPoints)
    {
        // Works on its own copy of the message. Callers add the hand's gain themselves: 70 points
        // before a gin worth 40 are passed as 110.
        message["is_completed"] = true;
        message["wins"] = json::array({ { { "pos", 0 }, { "wins", winner == MeId ? 3 : 1 } }, { { "pos", 1 }, { "wins", winner == MeId ? 1 : 3 } } });
        message["winner_pl_id"] = winner;
        message["total_pot"] = 1000;
        // The gap is absolute, so a lost match works too: 50 against 106 gives 56. The multiplier
        // stays 2 whatever the gap.
        message["point_gap"] = std::abs(myPoints - botPoints);
        message["pot_multiplier"] = 2;
        message["streak_xp"] = 0;
        json me = PlayerJson(MeId, 0, myPoints, false);
        json bot = PlayerJson(BotId, 1, botPoints, false);
        me["wins"] = winner == MeId ? 3 : 1;
        bot["wins"] = winner == MeId ? 1 : 3;
        message["ps"] = json::array({ me, bot });
        if (winner == MeId)
            message["chest_drop_result"] = { { "slots_full", false }, { "chest_id", 3 } };
        return message;
    }
};

TEST_F(TableEndingTest, AHandEndsWithTheRevealAndTheTableDealsTheNextOne)
{
    SitDown();
    DealHand(2, HandOfTen());
    ASSERT_EQ(TheHand()->CardCount(), 10);

    Receive(BotKnock());
    // The state changes as soon as the message is handled; the reveal itself starts later, hence
    // the polling below for up to 200 x 0.05 = 10 seconds.
    EXPECT_EQ(game->State(), GameState::WinnerScreen);
    for (int frame = 0; frame < 200 && !Reveal()->InAnimation(); ++frame)
        Run(0.05);
    ASSERT_TRUE(Reveal()->InAnimation()) << "the reveal starts after the finishing throw's caption";
    Run(4.5);
    EXPECT_EQ(Reveal()->OpponentGroups().size(), 4u) << "the bot's three melds and its deadwood row";
    EXPECT_EQ(Reveal()->PlayerGroups().size(), 3u);
    Shoot("ending-knock-reveal");

    ASSERT_TRUE(RunUntil(GameState::BetweenRounds, 15));
    EXPECT_FALSE(Reveal()->InAnimation());
    EXPECT_EQ(TheHand()->CardCount(), 0);
    EXPECT_EQ(game->DiscardArea()->StackSize(), 0);
    EXPECT_EQ(Score(false), 26);
    EXPECT_EQ(Score(true), 0);
    EXPECT_FALSE(view->_postGame->Owner()->ActiveSelf());

    // Eight seconds outlast the countdown, and the count of exactly one below also rules out a
    // repeated request.
    Run(8);
    EXPECT_EQ(SentCount("tb_1"), 1u) << "the table asks for the next hand after the between-hands countdown";
    DealHand(3, HandOfTen(), 0, 26);
    EXPECT_EQ(TheHand()->CardCount(), 10);
}

// After its sequence the panel hands the table back to waiting for the next match, whose
// Ready is the rematch.
TEST_F(TableEndingTest, AMatchEndShowsThePostGamePanelThenTheTableWaitsForTheRematch)
{
    SitDown();
    // 70 points before the hand and 40 for the gin make the 110 passed in the match's end.
    DealHand(4, GinHand(), 70, 40);
    Receive(EndsTheMatch(PlayerGin(), MeId, 110, 40));
    ASSERT_TRUE(RunUntil(GameState::PostGame, 25));
    EXPECT_EQ(Score(true), 110);
    EXPECT_TRUE(view->_postGame->Owner()->ActiveSelf());
    Run(9);
    Shoot("ending-postgame-won");
    ASSERT_TRUE(RunUntil(GameState::Unstated, 15));
    Run(0.5);
    EXPECT_FALSE(view->_postGame->Owner()->ActiveSelf());
    ASSERT_TRUE(view->waitingForPlayers->Owner()->ActiveInHierarchy());
    EXPECT_EQ(game->DiscardArea()->StackSize(), 0) << "the last hand's pile has left the table";
    EXPECT_EQ(game->Deck()->Count(), 0u);
    Shoot("ending-waiting-for-rematch");
    ASSERT_TRUE(Tap("Ready"));
    EXPECT_EQ(SentCount("lo_15"), 1u);
}

TEST_F(TableEndingTest, AGinMidRevealAndALostMatchArePictured)
{
    SitDown();
    // 10 points before the hand plus 40 for the gin give the 50 checked below, and the next hand
    // starts from it.
    DealHand(2, GinHand(), 10, 0);
    Receive(PlayerGin());
    for (int frame = 0; frame < 200 && !Reveal()->InAnimation(); ++frame)
        Run(0.05);
    Run(4.6);
    Shoot("ending-gin-reveal");
    ASSERT_TRUE(RunUntil(GameState::BetweenRounds, 15));
    EXPECT_EQ(Score(true), 50);

    Run(8);
    // The bot goes in with 80 and its knock adds 26, which is the 106 passed on the next line.
    DealHand(3, HandOfTen(), 50, 80);
    Receive(EndsTheMatch(BotKnock(), BotId, 50, 106));
    ASSERT_TRUE(RunUntil(GameState::PostGame, 25));
    EXPECT_EQ(Score(false), 106);
    Run(9);
    Shoot("ending-postgame-lost");
}

// ---------------------------------------------------------------- the panel and the page

class PostGameOnThePageTest : public TableEndingTest {
protected:
    void SetUp() override
    {
        TableEndingTest::SetUp();
        SitDown();
        subscriptions += PostGamePanel::OnAnimationComplete.Subscribe([this] { ++completed; });
    }
    // A finished match as the table model keeps it.
    void FinishMatch()
    {
        // Hands the result straight to the game model, without a message from the server; 100 - 20
        // gives the gap of 80.
        auto result = std::make_shared<EndingResponse>();
        result->IsCompleted = true;
        result->MyPoints = 100;
        result->OpponentsPoints = 20;
        result->ScoreGap = 80;
        result->WinnerPlId = MeId;
        game->Finish(result);
    }
    int completed { 0 };
    // Declared after completed and so destroyed before it: the handler writes to that member, and
    // the event is static and outlives the fixture.
    engine::SubscriptionSet subscriptions;
};

TEST_F(PostGameOnThePageTest, TheTableShowsThePanelAndHearsItsEnd)
{
    FinishMatch();
    EXPECT_EQ(game->State(), GameState::WinnerScreen);
    // Raised by hand in place of playing the reveal; the table moves on to the panel on this
    // event.
    EndingAnimation::OnAnimationEnded.Raise();
    EXPECT_EQ(game->State(), GameState::PostGame);
    EXPECT_TRUE(Panel()->Owner()->ActiveSelf());
    Run(20);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(game->State(), GameState::Unstated);
    Run(0.5);
    EXPECT_FALSE(Panel()->Owner()->ActiveSelf());
}

TEST_F(PostGameOnThePageTest, AHandThatDoesNotEndTheMatchGoesBetweenRounds)
{
    // A default response leaves the match uncompleted, so the same event leads to BetweenRounds
    // instead of the panel.
    game->Finish(std::make_shared<EndingResponse>());
    EndingAnimation::OnAnimationEnded.Raise();
    EXPECT_EQ(game->State(), GameState::BetweenRounds);
    EXPECT_FALSE(Panel()->Owner()->ActiveSelf());
}

TEST_F(PostGameOnThePageTest, EachChoiceSendsWhatItMust)
{
    Panel()->OnClickRematch();
    Panel()->OnClickLeave();
    EXPECT_EQ(SentCount("lo_15"), 1u);
    EXPECT_EQ(SentCount("tb_2"), 1u);

    // With this flag set, leaving sends nothing and clears the flag. SentCount covers the whole
    // test, so tb_2 staying at 1 is the first Leave's request alone.
    game->StageSession([](TableSession& session) { session.LeftTableEndedGame = true; });
    Panel()->OnClickLeave();
    EXPECT_FALSE(game->Session().LeftTableEndedGame);
    EXPECT_EQ(SentCount("tb_2"), 1u) << "a table already ended goes back to the lobby without a request";
    EXPECT_TRUE(rig.navigator->IsOpen(ViewKey::Lobby));

    // The Leave above went to the lobby, so the table and its panel are brought back before the
    // next choice.
    rig.navigator->Show(ViewKey::Table);
    Panel()->Owner()->SetActive(true);
    Panel()->OnClickNewMatch();
    EXPECT_EQ(lobby->rejoins, 1);
    EXPECT_TRUE(rig.navigator->IsOpen(ViewKey::Lobby));
}

TEST_F(PostGameOnThePageTest, TheNextGameStartingClosesThePanelAfterItsStatus)
{
    FinishMatch();
    game->OnEndingAnimationEnded();
    game->ChangeState(GameState::Starting);
    // Just past three seconds the status text is gone; the panel gets another half second to
    // close.
    Run(3.1);
    EXPECT_FALSE(Panel()->textStatus->Owner()->ActiveSelf());
    Run(0.5);
    EXPECT_FALSE(Panel()->Owner()->ActiveSelf());
}

// The header's help button during a game: the bar of the table's point-gap modifier with
// the gap and multiplier of that moment; each opening redraws it.
TEST_F(TableEndingTest, TheHeadersHelpButtonShowsThePointGapOfTheRunningGame)
{
    SitDown();
    DealHand(2, GinHand(), 30, 90);
    auto* popup = dynamic_cast<PointGapPopup*>(view->tableHeader->pointGapPopup.Get());
    ASSERT_NE(popup, nullptr) << "the start-up gives the header its help popup";
    EXPECT_FALSE(popup->Owner()->ActiveSelf());

    ASSERT_TRUE(Tap("PointGapHelp"));
    Run(0.6);
    ASSERT_TRUE(popup->Owner()->ActiveInHierarchy());
    // The pointer is used again after the popup closes and reopens, which works because closing
    // only deactivates it.
    auto* bar = popup->pointGapDisplayer.Get();
    // The bot's 90 less the player's 30.
    EXPECT_EQ(bar->textCurrentPointGap->GetText(), "60");
    // Collects the multipliers of the selected segments, so the comparison fails if none or more
    // than one is selected.
    std::vector<int> selected;
    for (auto* segment : bar->multiplierContainer->GetComponentsInChildren<PointGapMultiplier>())
        if (segment->IsSelected())
            selected.push_back(segment->Multiplier());
    EXPECT_EQ(selected, std::vector<int> { 2 });
    Shoot("table-point-gap-help");

    TapAt(ScreenCenterOf(popup->buttonClose->Owner()));
    Run(0.3);
    EXPECT_FALSE(popup->Owner()->ActiveSelf());

    // The model changes while the popup is closed: 90 - 85 leaves a gap of 5 for the next opening
    // to show.
    game->Me()->Points = 85;
    ASSERT_TRUE(Tap("PointGapHelp"));
    Run(0.6);
    EXPECT_EQ(bar->textCurrentPointGap->GetText(), "5") << "redrawn for the gap of the new opening";
}

}
}
