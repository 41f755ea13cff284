// The round banner: the announcement of a deal and the between-hands countdown, which
// asks for the next hand ("tb_1") exactly once whatever cancels it.
#include "engine/ui/Text.h"
#include "table/screen/TableInformer.h"
#include "table/screen/TableScreenFixture.h"

#include <gtest/gtest.h>

namespace qb::test {
namespace {

class TableInformerTest : public TableScreenFixture {
protected:
    TableInformer* Informer() const { return view->tableInformer.Get(); }
    std::string Banner() const { return Informer()->textRound->GetText(); }

    // A knock that does not end the game: the reveal runs, then the table is between hands.
    void EndHandByKnock()
    {
        auto ending = std::make_shared<EndingResponse>();
        ending->EndType = GameEndType::Player;
        ending->IsCompleted = false;
        game->Finish(ending);
        ClearSent();
    }
};

TEST_F(TableInformerTest, TheRoundBannerSaysWhoStarts)
{
    JoinTable(true);
    Receive(StartMessage(1, 0));
    Run(2.1);
    game->CheckGameReady();
    game->OnDeckReady();
    EXPECT_EQ(Banner(), "Round 1");
    Run(1.3);
    EXPECT_EQ(Banner(), "You start");
}

TEST_F(TableInformerTest, TheOpponentStartingIsAnnounced)
{
    JoinTable(true);
    StartHand(3, 1);
    EXPECT_EQ(Banner(), "Round 3");
    Run(1.3);
    EXPECT_EQ(Banner(), "Opponent starts");
}

TEST_F(TableInformerTest, AnUncancelledCountdownAsksForTheNextHandAfterFourAndAHalfSeconds)
{
    JoinTable(true);
    StartHand();
    EndHandByKnock();
    game->OnEndingAnimationEnded();
    ASSERT_EQ(game->State(), GameState::BetweenRounds);
    EXPECT_EQ(Banner(), "New round starts in");
    Run(1.6);
    EXPECT_EQ(Banner(), "3");
    Run(1);
    EXPECT_EQ(Banner(), "2");
    Run(1);
    EXPECT_EQ(Banner(), "1");
    Run(0.7);
    EXPECT_EQ(SentCount("tb_1"), 0u);
    Run(0.3);
    EXPECT_EQ(SentCount("tb_1"), 1u);
    Run(5);
    EXPECT_EQ(SentCount("tb_1"), 1u);
}

TEST_F(TableInformerTest, NoCardsLeftCountsDownTheSameWay)
{
    JoinTable(true);
    StartHand();
    ClearSent();
    game->NoCardsLeft();
    EXPECT_EQ(Banner(), "No cards left");
    Run(4.6);
    EXPECT_EQ(SentCount("tb_1"), 1u);
}

// When the cancellation comes, in seconds after the banner started (-1: before it).
class BetweenHandsCancellation : public TableInformerTest, public testing::WithParamInterface<double> {};

TEST_P(BetweenHandsCancellation, SendsExactlyOneResume)
{
    JoinTable(true);
    StartHand();
    EndHandByKnock();
    const double at = GetParam();
    if (at < 0)
        game->CancelEndingAnimation();
    game->OnEndingAnimationEnded();
    if (at >= 0) {
        Run(at);
        EXPECT_EQ(SentCount("tb_1"), 0u);
        game->CancelEndingAnimation();
    }
    Run(0.1);
    EXPECT_EQ(SentCount("tb_1"), 1u);
    Run(6);
    EXPECT_EQ(SentCount("tb_1"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Moments, BetweenHandsCancellation, testing::Values(-1.0, 0.2, 0.7, 1.2, 1.7, 2.3, 3.6, 4.4));

}
}
