// The lottery screen's sample rows: ticket counts in words and each lottery's fill.
#include "economy/lottery/LotteryView.h"
#include "engine/BuildScope.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"
#include "support/NavigatorRig.h"
#include "support/UiInput.h"
#include "ui/ProgressBar.h"

#include <gtest/gtest.h>

namespace qb::test {
namespace {

// Builds the lottery screen among the popups and registers it without showing it; the test opens
// it through the navigator and reads the rows' texts and bars.
class LotteryViewTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Stays open to the end of SetUp, so the rig, the view and its registration all fall
        // inside one build scope.
        engine::BuildScope scope;
        rig = NavigatorRig::Create();
        view = BuildLotteryView(rig.popups);
        rig.navigator->AddView(view);
    }
    NavigatorRig rig;
    LotteryView* view { nullptr };
};

TEST_F(LotteryViewTest, RowsShowTheSampleLotteriesTicketsInWordsAndTheFillOfEachLottery)
{
    Step();
    rig.navigator->Show(ViewKey::Lottery);
    Step(90);
    // Passing true finds the tab even while it is inactive. The tickets lookup further down leaves
    // it out, so there a result also proves that the tap brought its page up.
    auto* lotteries = view->Owner()->GetComponentInChildren<PlayLotteryTab>(true);
    ASSERT_TRUE(lotteries);
    // The bar and the label below must agree: 10 of 50 as numbers here, "10/50" in words there.
    EXPECT_EQ(lotteries->_lotteryItems[0]->_progressBar->Current(), 10);
    EXPECT_EQ(lotteries->_lotteryItems[0]->_progressBar->Maximum(), 50);
    EXPECT_EQ(lotteries->_lotteryItems[0]->_textAttendees->GetText(), "Attendees: 10/50");
    EXPECT_EQ(lotteries->_lotteryItems[2]->_textJackpot->GetText(), "100,000,000");

    ASSERT_TRUE(Tap("Tab MY TICKETS"));
    Step();
    auto* tickets = view->Owner()->GetComponentInChildren<TicketsTab>();
    ASSERT_TRUE(tickets) << "the tickets page shows";
    EXPECT_EQ(tickets->_lotteryYourTicketsItems[0]->_textNumberOfTickets->GetText(), "You bought 3 tickets.");
    // A count of one takes the singular "ticket"; the first row, with three, takes the plural.
    EXPECT_EQ(tickets->_lotteryYourTicketsItems[3]->_textNumberOfTickets->GetText(), "You bought 1 ticket.");
}

}
}
