// The table page: its set-up steps, the seats by table state, the leave from the menu,
// the opponent leaving, the knock-value label and the return of the application's focus.
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/ui/Text.h"
#include "support/UiInput.h"
#include "table/model/SortingHelper.h"
#include "table/screen/TableLeavePrompt.h"
#include "table/screen/TableMenu.h"
#include "table/screen/WaitingForPlayers.h"
#include "table/screen/TableScreenFixture.h"

#include <gtest/gtest.h>

namespace qb::test {
namespace {

using Look = RecordingSeat::Look;

class TableViewTest : public TableScreenFixture {
protected:
    // False both when there is no overlay and when it is inactive, so it cannot tell these apart.
    bool WaitingShown() const { return view->waitingForPlayers && view->waitingForPlayers->Owner()->ActiveSelf(); }
    std::string KnockLabel() const { return view->_labelKnockValue->GetText(); }
};

TEST_F(TableViewTest, OpeningForARestoredGameSendsOneSyncAndKeepsTheOverlayDown)
{
    // Staged before the page is shown, because opening is what has to notice the flag, send the
    // sync and clear it. JoinTable is left out, as it would bring in an ordinary table.
    game->StageSession([](TableSession& session) { session.RequiresSyncAtStart = true; });
    ClearSent();
    rig.navigator->Show(ViewKey::Table);
    Step(2);
    EXPECT_EQ(SentCount("g_12"), 1u);
    EXPECT_FALSE(game->Session().RequiresSyncAtStart);
    EXPECT_FALSE(WaitingShown());
}

TEST_F(TableViewTest, SetUpFillsTheSeatsAndRaisesTheAddedEvent)
{
    int added = 0;
    // JoinTable itself raises the event, so the subscription has to exist before it.
    auto subscription = TableView::OnTableViewAdded.Subscribe([&] { ++added; });
    JoinTable(true);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(ownSeat->playerId, MeId);
    EXPECT_EQ(enemySeat->playerId, BotId);
    // The 100 is target_points from TableJson. The score of 0 below is a real write too, since a
    // recording seat starts at -1.
    EXPECT_EQ(ownSeat->targetScore, 100);
    EXPECT_EQ(ownSeat->score, 0);
    EXPECT_TRUE(rig.navigator->IsOpen(ViewKey::Table));
}

// The name becomes the end of the test's name, so it must be unique in the suite and hold only
// letters, digits and underscores. A case with everyoneReady also needs withBot, because the test
// reaches for a second player.
struct OverlayCase {
    const char* name;
    bool withBot;
    bool everyoneReady;
    bool overlay;
};

class TableOverlayAtSetUp : public TableViewTest, public testing::WithParamInterface<OverlayCase> {};

TEST_P(TableOverlayAtSetUp, ShowsWhileASeatIsEmptyOrNotReady)
{
    JoinTable(GetParam().withBot, GetParam().everyoneReady);
    // JoinTable seats the player as not ready even when the bot is ready. This case therefore sets
    // both flags while the lobby is shown and opens the page again, so that its set-up meets two
    // ready players.
    if (GetParam().everyoneReady) {
        rig.navigator->Show(ViewKey::Lobby);
        game->Session().Players.at(0)->IsReady = true;
        game->Session().Players.at(1)->IsReady = true;
        rig.navigator->Show(ViewKey::Table);
        Step();
    }
    EXPECT_EQ(WaitingShown(), GetParam().overlay);
}

INSTANTIATE_TEST_SUITE_P(Seats, TableOverlayAtSetUp,
    testing::Values(OverlayCase { "Alone", false, false, true }, OverlayCase { "OpponentNotReady", true, false, true },
        OverlayCase { "BothReady", true, true, false }),
    [](const auto& info) { return std::string(info.param.name); });

// An expected Untouched means that entering the state must leave that seat's look alone.
struct SeatCase {
    GameState state;
    Look own;
    Look enemy;
};

class TableSeatsByState : public TableViewTest, public testing::WithParamInterface<SeatCase> {};

// The seats start active/dimmed the other way round, so "unchanged" shows.
TEST_P(TableSeatsByState, FollowTheTable)
{
    JoinTable(true);
    // Joining may already have changed both looks. Putting them back to Untouched makes what is
    // found below the work of this one state change.
    ownSeat->look = Look::Untouched;
    enemySeat->look = Look::Untouched;
    // No step follows, so the seats have to be updated within the call itself.
    game->ChangeState(GetParam().state);
    EXPECT_EQ(ownSeat->look, GetParam().own) << ToString(GetParam().state);
    EXPECT_EQ(enemySeat->look, GetParam().enemy) << ToString(GetParam().state);
}

// EnemyThrowing is the mixed case: the opponent's seat is dimmed while the player's own is left as
// it was. The state's text is the test's name, so a state can be listed only once.
INSTANTIATE_TEST_SUITE_P(States, TableSeatsByState,
    testing::Values(SeatCase { GameState::Unstated, Look::Neutral, Look::Neutral },
        SeatCase { GameState::StackingDeck, Look::Untouched, Look::Untouched },
        SeatCase { GameState::DealingCards, Look::Neutral, Look::Neutral },
        SeatCase { GameState::DealingFinished, Look::Untouched, Look::Untouched },
        SeatCase { GameState::EnemyTurn, Look::Dimmed, Look::Active }, SeatCase { GameState::MyTurn, Look::Active, Look::Dimmed },
        SeatCase { GameState::EnemyThrow, Look::Untouched, Look::Untouched },
        SeatCase { GameState::MyThrow, Look::Untouched, Look::Untouched },
        SeatCase { GameState::WinnerScreen, Look::Neutral, Look::Neutral },
        SeatCase { GameState::PostGame, Look::Neutral, Look::Neutral },
        SeatCase { GameState::PostGameOnLeave, Look::Neutral, Look::Neutral },
        SeatCase { GameState::PostGameAfterSync, Look::Neutral, Look::Neutral },
        SeatCase { GameState::BetweenRounds, Look::Neutral, Look::Neutral },
        SeatCase { GameState::NoCardsLeft, Look::Neutral, Look::Neutral },
        SeatCase { GameState::Throwing, Look::Untouched, Look::Untouched },
        SeatCase { GameState::Taking, Look::Untouched, Look::Untouched },
        SeatCase { GameState::EnemyThrowing, Look::Untouched, Look::Dimmed }),
    [](const auto& info) { return std::string(ToString(info.param.state)); });

TEST_F(TableViewTest, TheMenusLeaveAsksFirstOnlyWhileAGameRuns)
{
    JoinTable(true);
    ClearSent();
    // Raised directly, as no hand is running and the menu's panel does not matter here; the
    // request has to go out without the prompt.
    TableMenu::OnLeaveSelected.Raise();
    EXPECT_EQ(SentCount("tb_2"), 1u);
    EXPECT_FALSE(view->_leavePrompt->Owner()->ActiveSelf());

    StartHand();
    ClearSent();
    ASSERT_TRUE(Tap("Menu"));
    // The pauses give the menu, and then the prompt, time on the clock before the next tap or
    // check.
    Run(0.6);
    ASSERT_TRUE(Tap("Leave"));
    Run(0.6);
    EXPECT_EQ(SentCount("tb_2"), 0u);
    ASSERT_TRUE(view->_leavePrompt->Owner()->ActiveSelf());
    // The warning has to contain the penalty in digits as the model computes it now, so a changed
    // penalty needs no change here.
    EXPECT_NE(view->_leavePrompt->textWarning->GetText().find(std::to_string(game->LeavePenalty())), std::string::npos);

    ASSERT_TRUE(Tap("Stay"));
    Run(1);
    EXPECT_EQ(SentCount("tb_2"), 0u);
    EXPECT_FALSE(view->_leavePrompt->Owner()->ActiveSelf());

    // Opens the prompt without going through the menu again. The log was last cleared before the
    // first tap, so the single request expected below also proves that the menu's Leave and the
    // prompt's Stay sent none.
    view->_leavePrompt->Show();
    Run(1);
    ASSERT_TRUE(Tap("Leave"));
    Run(1);
    EXPECT_EQ(SentCount("tb_2"), 1u);
}

TEST_F(TableViewTest, AnOpponentLeavingDuringTheWinnerScreenKeepsTheSeatUntilTheRevealEnds)
{
    JoinTable(true);
    StartHand();
    game->ChangeState(GameState::WinnerScreen);
    // Joining may have reset the seat already, so the test compares with this count and not with a
    // fixed number.
    const int resets = enemySeat->resets;
    GameManager::OnPlayerLeft.Raise(BotId);
    EXPECT_EQ(enemySeat->resets, resets);
    EXPECT_TRUE(view->OpponentLeftInWinnerScreen());
    // The end of the reveal carries out the postponed leave: one more reset, and the flag is
    // cleared so that it does not carry over.
    HandEnding::OnAnimationEnded.Raise();
    EXPECT_EQ(enemySeat->resets, resets + 1);
    EXPECT_FALSE(view->OpponentLeftInWinnerScreen());
}

TEST_F(TableViewTest, AnOpponentLeavingMidGameEmptiesTheSeatAtOnce)
{
    JoinTable(true);
    StartHand();
    // Here the leave arrives as a message through the dispatcher, with a list holding just the
    // player who stays. No winner screen is up, so nothing is postponed, and id 0 is what Reset
    // leaves behind.
    Receive({ { "_c", "tb_10" }, { "pos", 1 }, { "pl_id", BotId }, { "name", "Dealer Bot" },
        { "players", json::array({ PlayerJson(MeId, 0) }) } });
    Step();
    EXPECT_EQ(enemySeat->playerId, 0);
    EXPECT_FALSE(view->OpponentLeftInWinnerScreen());
}

TEST_F(TableViewTest, TheKnockLabelWritesItsFirstReportAndNeverGoesStale)
{
    JoinTable(true);
    // A first report of zeros is the edge case: a page that compared it with remembered values
    // starting at zero would skip the write and leave the label as built.
    SortingHelper::DeadwoodUpdated.Raise(0, 0);
    EXPECT_EQ(KnockLabel(), "0");
    // The label shows the sum less the highest card: 20 - 10 gives 10, and 20 - 5 below gives 15.
    // Comparing sums alone would miss that second change.
    SortingHelper::DeadwoodUpdated.Raise(20, 10);
    EXPECT_EQ(KnockLabel(), "10");
    // The same sum with another highest card changes the knock value: it is written.
    SortingHelper::DeadwoodUpdated.Raise(20, 5);
    EXPECT_EQ(KnockLabel(), "15");
    SortingHelper::DeadwoodUpdated.Raise(0, 0);
    EXPECT_EQ(KnockLabel(), "0");
}

TEST_F(TableViewTest, RegainingFocusResyncsAPlayingTableButNotACardInFlight)
{
    JoinTable(true);
    StartHand();
    ASSERT_EQ(game->State(), GameState::MyTurn);
    ClearSent();
    engine::Application::SetFocus(false);
    Step();
    // Losing focus sends nothing; the sync belongs to the return.
    EXPECT_EQ(SentCount("g_12"), 0u);
    engine::Application::SetFocus(true);
    Step();
    EXPECT_EQ(SentCount("g_12"), 1u);

    for (GameState state : { GameState::Throwing, GameState::Taking }) {
        game->ChangeState(state);
        // Cleared after the state change, so that a request caused by entering the state is not
        // taken for a sync.
        ClearSent();
        engine::Application::SetFocus(false);
        engine::Application::SetFocus(true);
        Step();
        EXPECT_EQ(SentCount("g_12"), 0u) << ToString(state);
    }
}

TEST_F(TableViewTest, RegainingFocusDuringTheRevealCancelsIt)
{
    JoinTable(true);
    StartHand();
    auto ending = std::make_shared<EndingResponse>();
    ending->EndType = GameEndType::Player;
    game->Finish(ending);
    // Makes sure that the reveal is under way; otherwise the focus would return to a playing
    // table, which resyncs instead.
    ASSERT_EQ(game->State(), GameState::WinnerScreen);
    engine::Application::SetFocus(false);
    engine::Application::SetFocus(true);
    Step();
    // Checks that the cancellation was asked for, without running the reveal to its end.
    EXPECT_TRUE(game->WasEndingAnimationCancellationRequested());
}

TEST_F(TableViewTest, TheInvitationShortcutIsForAdministratorsOnly)
{
    JoinTable(true);
    engine::Input::PressKey(engine::KeyCode::A);
    Step();
    // Released and stepped so that the press below counts as a new one and not as a key still
    // held.
    engine::Input::ReleaseKey(engine::KeyCode::A);
    Step();
    EXPECT_FALSE(rig.navigator->IsOpen(ViewKey::InvitePlayers));
    UserManager::Instance()->IsAdmin = true;
    engine::Input::PressKey(engine::KeyCode::A);
    Step();
    EXPECT_TRUE(rig.navigator->IsOpen(ViewKey::InvitePlayers));
}

TEST_F(TableViewTest, HidingThePageResetsTheTable)
{
    JoinTable(true);
    StartHand();
    int removed = 0;
    // Subscribed after the hand has started, so the count covers just the change to the lobby.
    auto subscription = TableView::OnTableViewRemoved.Subscribe([&] { ++removed; });
    rig.navigator->Show(ViewKey::Lobby);
    Step();
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(game->State(), GameState::Unstated);
    EXPECT_FALSE(game->Session().IsGameRunning);
    // The lines above check the model; this one checks that the page emptied the seat, which held
    // the bot's id after JoinTable.
    EXPECT_EQ(enemySeat->playerId, 0);
}

}
}
