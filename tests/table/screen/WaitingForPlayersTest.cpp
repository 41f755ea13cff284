// The waiting overlay: the bot invitation after the bot delay and 5 to 9 s more, and the
// 5 s ready countdown that ends in one automatic "lo_15".
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/UiInput.h"
#include "table/screen/TableScreenFixture.h"
#include "table/screen/WaitingForPlayers.h"

#include <gtest/gtest.h>

namespace qb::test {
namespace {

using State = WaitingForPlayers::WaitingForPlayerState;

class WaitingForPlayersTest : public TableScreenFixture {
protected:
    WaitingForPlayers* Overlay() const { return view->waitingForPlayers.Get(); }

    // The draw hook is set before joining, because the wait starts with the join. ClearSent then
    // drops what the join itself sent, so the counts in the tests start from zero.
    void SitDownAlone(int extra)
    {
        Overlay()->DrawBotDelayExtra = [extra] { return extra; };
        JoinTable(false);
        ClearSent();
    }
    // Plays the server message that seats the bot, then steps once so the overlay has reacted
    // before the next check.
    void BotSits(bool ready = false)
    {
        Receive({ { "_c", "tb_12" }, { "player", PlayerJson(BotId, 1, 0, ready) } });
        Step();
    }
};

class BotInvitation : public WaitingForPlayersTest, public testing::WithParamInterface<int> {};

TEST_P(BotInvitation, LeavesOnceAfterTheBotDelayAndTheDrawnSeconds)
{
    SitDownAlone(GetParam());
    ASSERT_EQ(Overlay()->CurrentState(), State::WaitingForOpponent);
    // JoinSettle is time the join has already used up, so it comes off the wait. With a bot delay
    // of 5 s and a draw of 5 the message is due 10 s after the join; the two runs check 0.1 s on
    // either side.
    const double due = lobby->botDelay + GetParam() - JoinSettle;
    Run(due - 0.1);
    EXPECT_EQ(SentCount("tb_20"), 0u);
    Run(0.2);
    EXPECT_EQ(SentCount("tb_20"), 1u);
    Run(30);
    EXPECT_EQ(SentCount("tb_20"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Extra, BotInvitation, testing::Values(5, 9));

TEST_F(WaitingForPlayersTest, TheDrawnSecondsAreFiveToNine)
{
    // Without the hook the overlay draws the extra seconds itself. The checks bracket the range:
    // nothing by 9.95 s after the join, the message by 14.05 s, which is past a draw of 9.
    Overlay()->DrawBotDelayExtra = nullptr;
    JoinTable(false);
    ClearSent();
    Run(10 - JoinSettle - 0.05);
    EXPECT_EQ(SentCount("tb_20"), 0u);
    Run(4.1);
    EXPECT_EQ(SentCount("tb_20"), 1u);
}

TEST_F(WaitingForPlayersTest, NoBotIsAskedForWithADelayOfZero)
{
    // If zero were just a short delay, the drawn 5 s would still bring the message after 5 s. The
    // 60 s run shows that zero switches the invitation off.
    lobby->botDelay = 0;
    SitDownAlone(5);
    Run(60);
    EXPECT_EQ(SentCount("tb_20"), 0u);
}

TEST_F(WaitingForPlayersTest, APlayersUpdateStartsTheDelayAfresh)
{
    SitDownAlone(5);
    Run(3);
    // Comes 3 s into the wait. JoinSettle is not taken off here, since the new 10 s count from
    // this update; a wait that had kept running would have sent by now + 9.9 s.
    game->UpdatePlayers(Player::FromJsonArray(json::array({ PlayerJson(MeId, 0) })), true);
    Run(9.9);
    EXPECT_EQ(SentCount("tb_20"), 0u);
    Run(0.2);
    EXPECT_EQ(SentCount("tb_20"), 1u);
}

TEST_F(WaitingForPlayersTest, AnOpponentArrivingCancelsTheInvitationAndTheCountdownReadiesThePlayerOnce)
{
    SitDownAlone(5);
    Run(4);
    BotSits();
    EXPECT_EQ(Overlay()->CurrentState(), State::PlayersInTable);
    EXPECT_EQ(Overlay()->textReadyCount->GetText(), "5s");
    Run(4.9);
    EXPECT_EQ(SentCount("lo_15"), 0u);
    // About 0.1 s is left and the label still reads "1s", so the remaining time is rounded up.
    EXPECT_EQ(Overlay()->textReadyCount->GetText(), "1s");
    Run(0.2);
    EXPECT_EQ(SentCount("lo_15"), 1u);
    EXPECT_EQ(Overlay()->textReadyCount->GetText(), "");
    Run(30);
    EXPECT_EQ(SentCount("lo_15"), 1u);
    EXPECT_EQ(SentCount("tb_20"), 0u);
}

TEST_F(WaitingForPlayersTest, PressingReadySendsOnceAndStopsTheCountdown)
{
    SitDownAlone(5);
    BotSits();
    Run(2);
    ASSERT_TRUE(Tap("Ready"));
    EXPECT_EQ(SentCount("lo_15"), 1u);
    EXPECT_FALSE(Overlay()->buttonReady->IsInteractable());
    Run(10);
    EXPECT_EQ(SentCount("lo_15"), 1u);
}

TEST_F(WaitingForPlayersTest, AReadyPlayerGetsNoCountdown)
{
    SitDownAlone(5);
    game->PlayerReady(MeId);
    BotSits(true);
    EXPECT_FALSE(Overlay()->InCountdown());
    EXPECT_FALSE(Overlay()->buttonReady->IsInteractable());
    Run(10);
    EXPECT_EQ(SentCount("lo_15"), 0u);
}

TEST_F(WaitingForPlayersTest, TheOpponentGettingReadyKeepsTheCountdownsPlace)
{
    SitDownAlone(5);
    BotSits();
    Run(2.5);
    // Comes 2.5 s into the countdown. A restarted one would end at 7.5 s, but the message is
    // expected by 5.1 s.
    game->PlayerReady(BotId);
    Run(2.6);
    EXPECT_EQ(SentCount("lo_15"), 1u);
}

TEST_F(WaitingForPlayersTest, TheOpponentLeavingDuringTheCountdownGoesBackToWaiting)
{
    SitDownAlone(5);
    BotSits();
    Run(2);
    Receive({ { "_c", "tb_10" }, { "pos", 1 }, { "pl_id", BotId }, { "name", "Dealer Bot" },
        { "players", json::array({ PlayerJson(MeId, 0) }) } });
    Step();
    EXPECT_EQ(Overlay()->CurrentState(), State::WaitingForOpponent);
    EXPECT_TRUE(Overlay()->IsWaitingForOpponent());
    // Outlasts the 3 s the countdown had left, and stops just short of the full 10 s of a fresh
    // bot wait.
    Run(9.9);
    EXPECT_EQ(SentCount("lo_15"), 0u);
    EXPECT_EQ(SentCount("tb_20"), 0u);
    Run(0.2);
    EXPECT_EQ(SentCount("tb_20"), 1u);
    EXPECT_NE(Overlay()->textWaitingForOpponent->GetText().find("Waiting for opponent"), std::string::npos);
}

TEST_F(WaitingForPlayersTest, ClosingTheOverlayDuringTheCountdownSendsNothing)
{
    SitDownAlone(5);
    BotSits();
    Run(2);
    // Three seconds of the countdown are left here, so the 10 s that follow would reveal a timer
    // that outlived the overlay.
    Overlay()->Owner()->SetActive(false);
    Run(10);
    EXPECT_EQ(SentCount("lo_15"), 0u);
    EXPECT_EQ(SentCount("tb_20"), 0u);
}

TEST_F(WaitingForPlayersTest, TheLeaveButtonLeavesTheTable)
{
    SitDownAlone(5);
    Run(0.5);
    ASSERT_TRUE(Tap("Leave"));
    EXPECT_EQ(SentCount("tb_2"), 1u);
}

TEST_F(WaitingForPlayersTest, LeaveIsCentredAloneAndOppositeReadyOnceTheOpponentSits)
{
    const auto leaveX = [this] {
        return Overlay()->buttonLeave->Owner()->GetComponent<engine::RectTransform>()->AnchoredPosition().x;
    };
    const auto readyX = [this] {
        return Overlay()->buttonReady->Owner()->GetComponent<engine::RectTransform>()->AnchoredPosition().x;
    };
    SitDownAlone(5);
    EXPECT_FALSE(Overlay()->buttonReady->Owner()->ActiveSelf());
    EXPECT_FLOAT_EQ(leaveX(), 0);
    BotSits();
    EXPECT_TRUE(Overlay()->buttonReady->Owner()->ActiveSelf());
    // Rules out both buttons staying at 0, which would also satisfy the mirror check below.
    EXPECT_NE(readyX(), 0);
    EXPECT_FLOAT_EQ(leaveX(), -readyX());
}

TEST_F(WaitingForPlayersTest, TheGameStartingFadesTheOverlayAway)
{
    SitDownAlone(5);
    BotSits(true);
    StartHand(1);
    EXPECT_FALSE(Overlay()->Owner()->ActiveSelf());
}

}
}
