// The action buttons: when Pass, Knock and Gin show, the claim a Knock or a Gin sends,
// and a claim with no card to throw, which is dropped and resynced.
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/CardIdsJson.h"
#include "support/UiInput.h"
#include "table/model/SortingHelper.h"
#include "table/model/TutorialManager.h"
#include "table/screen/BetweenRounds.h"
#include "table/screen/KnockButtonAligner.h"
#include "table/screen/TableControls.h"
#include "table/screen/TableScreenFixture.h"

#include <gtest/gtest.h>

namespace qb::test {
namespace {

// Reads the buttons through the table view of a joined game. The tests set the game state and
// often raise the deadwood report by hand, which lets them choose what the buttons see without
// dealing a matching hand.
class TableControlsTest : public TableScreenFixture {
protected:
    TableControls* Controls() const { return view->tableControls.Get(); }
    // A button that is missing counts as hidden. Only its own active flag is asked, so a hidden
    // parent makes no difference here.
    static bool Shown(const engine::Handle<engine::Button>& button) { return button && button->Owner()->ActiveSelf(); }
    bool KnockShown() const { return Shown(Controls()->buttonKnock); }
    bool GinShown() const { return Shown(Controls()->buttonGin); }
    bool PassShown() const { return Shown(Controls()->buttonPass); }

    // The player's throw with this hand of eleven.
    void ThrowWith(json hand)
    {
        // The last card of the list is the one just taken: the ten before it are dealt, the state
        // moves to Taking, and the take then delivers that card together with the full hand of
        // eleven.
        JoinTable(true);
        json ten = hand;
        ten.erase(ten.size() - 1);
        StartHand(2, 0, ten);
        game->ChangeState(GameState::Taking);
        game->PlayerTakeStack({ .Card = hand.back().get<int>(), .StockCount = 20, .Pos = 0, .Hand = Ids(hand) });
        Step();
    }
    // Gives the data of the first g_8 request since the sent list was cleared, or a null JSON
    // value if there is none. Callers first make sure that exactly one was sent.
    json LastClaim()
    {
        for (const auto& request : Sent())
            if (request.at("_c") == "g_8")
                return request.at("data");
        return nullptr;
    }
};

// One row of the rule table: the state, the reported deadwood with its highest card, and which
// buttons must show. The name becomes part of the test's name, so it must be unique and made of
// letters and digits.
struct RuleCase {
    const char* name;
    GameState state;
    int deadwood;
    int highest;
    bool tutorial;
    bool knock;
    bool gin;
};

class KnockAndGinRules : public TableControlsTest, public testing::WithParamInterface<RuleCase> {};

TEST_P(KnockAndGinRules, FollowTheDeadwoodReport)
{
    const auto& rule = GetParam();
    JoinTable(true);
    StartHand();
    game->ChangeState(rule.state);
    TutorialManager::Instance()->SetInTutorialMode(rule.tutorial);
    // The report comes last because the buttons are decided on it, from the state and the tutorial
    // flag set just before.
    SortingHelper::DeadwoodUpdated.Raise(rule.deadwood, rule.highest);
    EXPECT_EQ(KnockShown(), rule.knock);
    EXPECT_EQ(GinShown(), rule.gin);
}

// What counts is the deadwood left after the highest card is thrown. 22 - 10 leaves 12 and shows
// nothing, 20 - 10 leaves 10 and allows a knock, 10 - 10 leaves 0 and makes it a gin. A joker
// counts 15, so alone it is a gin too, and with a ten it leaves 10. Outside the player's throw, or
// in the tutorial, neither button shows whatever the numbers are.
INSTANTIATE_TEST_SUITE_P(Table, KnockAndGinRules,
    testing::Values(RuleCase { "TwelveLeft", GameState::MyThrow, 22, 10, false, false, false },
        RuleCase { "TenLeft", GameState::MyThrow, 20, 10, false, true, false },
        RuleCase { "OneLeft", GameState::MyThrow, 11, 10, false, true, false },
        RuleCase { "OneDeadwoodCard", GameState::MyThrow, 10, 10, false, false, true },
        RuleCase { "NoDeadwood", GameState::MyThrow, 0, 0, false, false, true },
        RuleCase { "LoneJoker", GameState::MyThrow, 15, 15, false, false, true },
        RuleCase { "JokerAndTen", GameState::MyThrow, 25, 15, false, true, false },
        RuleCase { "NotTheThrow", GameState::MyTurn, 0, 0, false, false, false },
        RuleCase { "OpponentsThrow", GameState::EnemyThrow, 12, 10, false, false, false },
        RuleCase { "TutorialKnock", GameState::MyThrow, 15, 10, true, false, false },
        RuleCase { "TutorialGin", GameState::MyThrow, 0, 0, true, false, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableControlsTest, PassShowsOnlyOnThePlayersTurnWhenPassingIsAllowed)
{
    JoinTable(true);
    StartHand(2, 0);
    EXPECT_EQ(game->State(), GameState::MyTurn);
    EXPECT_TRUE(PassShown());
    // Joining and dealing may have sent requests of their own, so the list is emptied before the
    // tap.
    ClearSent();
    ASSERT_TRUE(Tap("Pass"));
    EXPECT_EQ(SentCount("g_3"), 1u);
    EXPECT_FALSE(PassShown()) << "hidden before the reply";

    // The reply names only seat 1 as able to pass, and the turn moves to the opponent. The button
    // has to stay hidden then, although passing is still possible for someone.
    Receive({ { "_c", "g_3" }, { "result", 0 }, { "cur_pos", 0 }, { "passable", json::array({ 1 }) }, { "hand", HandOfTen() } });
    Step();
    EXPECT_EQ(game->State(), GameState::EnemyTurn);
    EXPECT_FALSE(PassShown());
}

TEST_F(TableControlsTest, LeavingTheThrowHidesKnockAndGin)
{
    JoinTable(true);
    StartHand();
    game->ChangeState(GameState::MyThrow);
    SortingHelper::DeadwoodUpdated.Raise(12, 10);
    ASSERT_TRUE(KnockShown());
    // No new deadwood report comes with this change, so the state alone has to take the buttons
    // away.
    game->ChangeState(GameState::Throwing);
    EXPECT_FALSE(KnockShown());
    EXPECT_FALSE(GinShown());
}

// Hearts A-2-3, spades 4-5-6, diamonds 5-6, clubs 6 and K, then the 4 of diamonds taken:
// runs A-3 of hearts, 4-6 of spades and 4-6 of diamonds leave the 6 and king of clubs;
// the king, last in deadwood order, is thrown.
TEST_F(TableControlsTest, KnockSendsTheSortedClaimOnceAfterAQuarterSecond)
{
    // Card ids run through hearts, spades, diamonds and clubs, thirteen each from ace to king. 16
    // is thus the 4 of spades (13 + 3), 29 the 4 of diamonds (26 + 3) and 51 the king of clubs (39
    // + 12).
    ThrowWith(json::array({ 0, 1, 2, 16, 17, 18, 30, 31, 44, 51, 29 }));
    // This report only makes the button appear, as 12 - 10 leaves 2. The claim itself is worked
    // out from the cards in the hand.
    SortingHelper::DeadwoodUpdated.Raise(12, 10);
    ASSERT_TRUE(KnockShown());
    ClearSent();
    ASSERT_TRUE(Tap("Knock"));
    // The button goes at the tap and not at the send, so a second tap during the delay finds
    // nothing to press.
    EXPECT_FALSE(KnockShown());
    // Nothing has gone out after 0.2 seconds and one claim after 0.3. The full second at the end
    // shows that the delayed send does not repeat.
    Run(0.2);
    EXPECT_EQ(SentCount("g_8"), 0u);
    Run(0.1);
    ASSERT_EQ(SentCount("g_8"), 1u);
    const json claim = LastClaim();
    EXPECT_EQ(claim.at("thrown"), 51);
    EXPECT_EQ(claim.at("is_gin"), false);
    Run(1);
    EXPECT_EQ(SentCount("g_8"), 1u);
}

// Hearts A-4 and spades 5-8 and diamonds 9-J: no deadwood at all, so the thrown card is
// the last card of the first meld of four, taken out of that meld.
TEST_F(TableControlsTest, GinWithoutDeadwoodThrowsTheLastCardOfAMeldOfFour)
{
    ThrowWith(json::array({ 0, 1, 2, 3, 17, 18, 19, 20, 34, 35, 36 }));
    SortingHelper::DeadwoodUpdated.Raise(0, 0);
    ASSERT_TRUE(GinShown());
    ClearSent();
    ASSERT_TRUE(Tap("Gin"));
    Run(0.3);
    ASSERT_EQ(SentCount("g_8"), 1u);
    const json claim = LastClaim();
    EXPECT_EQ(claim.at("is_gin"), true);
    const int thrown = claim.at("thrown");
    // Two melds have four cards, hearts ending in 3 and spades ending in 20, and either may come
    // first in the sorted result. The three diamonds cannot spare a card.
    EXPECT_TRUE(thrown == 3 || thrown == 20) << thrown;
    // A thrown card still listed in a group would be claimed twice, so it must be gone from all of
    // them.
    for (const auto& group : claim.at("groups"))
        for (const auto& card : group)
            EXPECT_NE(card, thrown);
}

TEST_F(TableControlsTest, TheClaimThrowsTheLastDeadwoodCardInDeadwoodOrder)
{
    SortingResult result;
    // These are the king of hearts, the king of spades and the ten of hearts. The expected card
    // stands in the middle, so a claim that simply took the first or the last of the list would
    // fail.
    result.deadwoodCards = { CardData(12), CardData(25), CardData(9) };
    const auto claim = TableControls::FormKnockGinData(result);
    ASSERT_TRUE(claim);
    EXPECT_FALSE(claim->IsGin);
    EXPECT_EQ(claim->Thrown, 25) << "two kings: spades above hearts";

    SortingResult joker;
    // 52 is a joker, the first id after the four suits. As the only deadwood card it is thrown and
    // nothing is left, which makes the claim a gin.
    joker.deadwoodCards = { CardData(52) };
    EXPECT_TRUE(TableControls::FormKnockGinData(joker)->IsGin);
    EXPECT_EQ(TableControls::FormKnockGinData(joker)->Thrown, 52);
}

TEST_F(TableControlsTest, AClaimWithNoCardToThrowIsDroppedAndTheTableResynced)
{
    SortingResult threes;
    // With no deadwood and only a run of three, taking a card out would break the meld, so no
    // claim is formed and callers must test the result before using it.
    threes.bestResults = { SortedGroup({ CardData(0), CardData(1), CardData(2) }, true) };
    EXPECT_FALSE(TableControls::FormKnockGinData(threes));

    // Ten cards in three melds of three and a lone set: a gin click on it has nothing to throw.
    JoinTable(true);
    // The cards dealt are ace to three of hearts, spades and diamonds: no deadwood and no meld of
    // four, so the claim has no card to give up.
    StartHand(2, 0, json::array({ 0, 1, 2, 13, 14, 15, 26, 27, 28 }));
    game->ChangeState(GameState::MyThrow);
    SortingHelper::DeadwoodUpdated.Raise(0, 0);
    ClearSent();
    ASSERT_TRUE(Tap("Gin"));
    Run(0.3);
    // The empty claim is not sent. The table asks for its state again with g_12, so the player is
    // not left with a button that did nothing.
    EXPECT_EQ(SentCount("g_8"), 0u);
    EXPECT_EQ(SentCount("g_12"), 1u);
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "This shouldn't happen."));
}

TEST_F(TableControlsTest, TheSortButtonShowsOnlyOnTheTablePage)
{
    auto* sort = Controls()->buttonSort.Get();
    // The state alone is not enough: before the table is joined the button stays hidden even on
    // the player's turn.
    game->ChangeState(GameState::MyTurn);
    EXPECT_FALSE(sort->Owner()->ActiveSelf());
    JoinTable(true);
    StartHand();
    EXPECT_TRUE(sort->Owner()->ActiveSelf());
    game->ChangeState(GameState::BetweenRounds);
    EXPECT_FALSE(sort->Owner()->ActiveSelf());
}

}
}

namespace qb::test {
namespace {

TEST_F(TableControlsTest, TheKnockValueSinksWithTheKnockButtonWhileItIsHeld)
{
    JoinTable(true);
    StartHand();
    game->ChangeState(GameState::MyThrow);
    SortingHelper::DeadwoodUpdated.Raise(12, 10);
    ASSERT_TRUE(KnockShown());
    // One frame passes before the resting position is taken, so later movement can come only from
    // the press.
    Step();
    auto* aligner = FindObject("Knock")->GetComponent<KnockButtonAligner>();
    ASSERT_NE(aligner, nullptr);
    auto* label = engine::RectTransform::Of(view->_labelKnockValue->Owner());
    const engine::Vector2 resting = label->AnchoredPosition();
    const engine::Vector2 point = ScreenCenterOf(FindObject("Knock"));
    // The press and the release are sent separately, so the label can be measured while the button
    // is held. It moves by the aligner's offset in height only, and the release has to bring it
    // back exactly, or it would drift with each press.
    engine::EventSystem::PointerDown(point);
    EXPECT_FLOAT_EQ(label->AnchoredPosition().y, resting.y + aligner->_pressedYOffset);
    EXPECT_FLOAT_EQ(label->AnchoredPosition().x, resting.x);
    engine::EventSystem::PointerUp(point);
    EXPECT_FLOAT_EQ(label->AnchoredPosition().y, resting.y);
}

// The countdown needs only the engine's frames and routines, so these tests run without a table.
class BetweenRoundsTest : public EngineTest {};

TEST_F(BetweenRoundsTest, CountsThreeTwoOneASecondApartAndClearsItsText)
{
    // The cast picks the overload that takes a parent object; a bare nullptr could fit more than
    // one.
    auto* holder = engine::RectTransform::CreateObject("Countdown", static_cast<engine::GameObject*>(nullptr));
    auto* countdown = holder->Owner()->AddComponent<BetweenRounds>();
    countdown->_textCountdown = holder->Owner()->AddComponent<engine::Text>();
    std::vector<std::string> shown;
    auto routine = engine::Routines::Start(countdown->StartCountdown(), "Countdown");
    // Four seconds at 60 frames each, one more than the countdown takes. The text is read before
    // each step, so the "3" set at the start is caught, and repeats are dropped, which leaves one
    // entry per change.
    for (int frame = 0; frame < 4 * 60; ++frame) {
        const std::string text = countdown->_textCountdown->GetText();
        if (shown.empty() || shown.back() != text)
            shown.push_back(text);
        Step();
    }
    EXPECT_EQ(shown, (std::vector<std::string> { "3", "2", "1", "" }));
    EXPECT_TRUE(Console().ContainsText("Timer completed!"));
    EXPECT_FALSE(engine::Routines::IsRunning(routine));
    EXPECT_FLOAT_EQ(holder->LocalScale().x, 1) << "each pulse ends where it began";
}

}
}
