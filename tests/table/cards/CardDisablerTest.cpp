// A tap on a stock or discard card that may not be taken now explains itself.
#include "foundation/ViewExtras.h"
#include "support/NavigatorRig.h"
#include "table/cards/CardDisabler.h"
#include "table/cards/HandTableFixture.h"
#include "table/cards/TableChatState.h"

#include <gtest/gtest.h>

#include <any>

namespace qb::test {
namespace {

using json = nlohmann::json;

// Fills the toast slot of the navigator with a view that does nothing itself; the tests read the
// extras it was opened with.
class ToastScreen final : public View {
public:
    void Initialize() override {}
    void Reopened() override {}
};

enum class Pile { Stock, Discard };

// One refused tap: the fields from `currentPos` to `discardLocked` shape the table, `pile` says
// what is tapped, and `toast` and `syncs` say what must follow.
struct Refusal {
    const char* name;
    Pile pile;
    int currentPos;
    bool holdsEleven;
    json passable;
    bool discardLocked;
    const char* toast; // none: no toast
    bool syncs;
};

// Serves both TEST_P and TEST_F here. A TEST_F has no parameter, so it must hand its own Refusal
// to SetTable and not call GetParam.
class CardDisablerTest : public HandTable, public testing::WithParamInterface<Refusal> {
protected:
    void SetUp() override
    {
        HandTable::SetUp();
        rig = NavigatorRig::Create();
        toast = engine::GameObject::Create("Toast", rig.popups)->AddComponent<ToastScreen>();
        toast->SetKey(ViewKey::Toast);
        rig.navigator->AddView(toast);
    }

    void TearDown() override
    {
        // The chat flag is static, so a test that opens the chat would otherwise silence the
        // toasts of the next one.
        TableChatState::SetChatVisible(false);
        HandTable::TearDown();
    }

    // Brings the table into the wanted state through a received sync message, as a server would.
    // The hand has ten cards, and `holdsEleven` adds 11 as the eleventh, the state after a take.
    void SetTable(const Refusal& refusal)
    {
        json cards = json::array({ 0, 15, 29, 42, 4, 19, 33, 46, 8, 23 });
        if (refusal.holdsEleven)
            cards.push_back(11);
        json message = SyncMessage(cards, json::array({ 40, 7 }), 29, refusal.currentPos, 25);
        message["table"]["passable"] = refusal.passable;
        message["table"]["is_discard_locked"] = refusal.discardLocked;
        Receive(message);
        Run(0.5);
        // Forgets what the setup sent, so that the later counts hold the messages of the tap
        // alone.
        ClearSent();
    }

    Card* PileTop(Pile pile) const { return pile == Pile::Stock ? game->Deck()->TopCard() : discard->TopCard(); }

    std::string Toasted() const
    {
        // The open check comes first: any_cast by value throws when the extras hold no
        // ToastExtras. A closed toast reads as an empty string.
        return rig.navigator->IsOpen(ViewKey::Toast) ? std::any_cast<ToastExtras>(toast->Extras()).Message : std::string();
    }

    NavigatorRig rig;
    ToastScreen* toast { nullptr };
};

TEST_P(CardDisablerTest, SaysWhyTheCardCannotBeTaken)
{
    const Refusal& refusal = GetParam();
    SetTable(refusal);
    Card* card = PileTop(refusal.pile);
    ASSERT_NE(card, nullptr);
    // The tap must meet a card that refuses dragging, otherwise the case would exercise a take.
    ASSERT_FALSE(card->IsDraggable());
    TapAtWorld(PositionOf(card));
    Step();
    EXPECT_EQ(Toasted(), refusal.toast ? refusal.toast : "");
    EXPECT_EQ(SentCount("g_12"), refusal.syncs ? 1u : 0u);
    EXPECT_EQ(SentCount("g_4") + SentCount("g_5"), 0u) << "nothing is taken";
    EXPECT_EQ(PileTop(refusal.pile), card) << "the card stays on its pile";
}

const json NoPass = json::array();
const json BothPass = json::array({ 0, 1 });

// Position 1 gives the turn message even when `passable` is filled. The two locked rows differ in
// `passable` alone: an empty list gives just the toast, while { 0 } also expects one g_12.
INSTANTIATE_TEST_SUITE_P(Taps, CardDisablerTest,
    testing::Values(Refusal { "StockOnTheOpponentsTurn", Pile::Stock, 1, false, NoPass, false, "It's not your turn!", false },
        Refusal { "DiscardOnTheOpponentsTurn", Pile::Discard, 1, false, BothPass, false, "It's not your turn!", false },
        Refusal { "StockAfterTaking", Pile::Stock, 0, true, NoPass, false, "You need to discard a card from your deck.", false },
        Refusal { "DiscardAfterTaking", Pile::Discard, 0, true, NoPass, false, "You need to discard a card from your deck.", false },
        Refusal { "StockInThePassingPhase", Pile::Stock, 0, false, BothPass, false, "You can only pick discard at this stage.", false },
        Refusal { "LockedDiscard", Pile::Discard, 0, false, NoPass, true, "You can only pick from stack at this stage.", false },
        // The open card may be taken whenever passing is allowed: the table is behind.
        Refusal { "LockedDiscardWhilePassingIsAllowed", Pile::Discard, 0, false, json::array({ 0 }), true,
            "You can only pick from stack at this stage.", true }),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(CardDisablerTest, StaysSilentWhileTheChatIsOpenAndForAPressThatDidNotStartOnIt)
{
    // The state of the first row above; SetTable doesn't read the empty name or the null toast.
    SetTable({ "", Pile::Stock, 1, false, NoPass, false, nullptr, false });
    Card* card = PileTop(Pile::Stock);
    TableChatState::SetChatVisible(true);
    TapAtWorld(PositionOf(card));
    Step();
    EXPECT_EQ(Toasted(), "");

    // Pressed once while the chat was open: the press still counts when the chat has closed.
    TableChatState::SetChatVisible(false);
    auto* disabler = card->GetComponentInChildren<CardDisabler>();
    ASSERT_NE(disabler, nullptr);
    EXPECT_TRUE(disabler->IsMouseDown());
    TapAtWorld(PositionOf(card));
    Step();
    EXPECT_EQ(Toasted(), "It's not your turn!");
    EXPECT_FALSE(disabler->IsMouseDown()) << "the handled click clears the press";
}

}
}
