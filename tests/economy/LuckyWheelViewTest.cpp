// The lucky wheel screen as a player uses it: the spin's geometry, free and mega spins
// sent by taps, the wheel stopping on the server's slot, the prize and the turn to the
// mega wheel, buying a mega spin that then plays itself, and the purchase alerts.
#include "economy/wheel/LuckyWheelManager.h"
#include "economy/wheel/LuckyWheelView.h"
#include "economy/wheel/WheelSpinPlan.h"
#include "engine/BuildScope.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/UiInput.h"

#include "EconomyFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qb::test {
namespace {

using json = nlohmann::json;

// A won position on the eight-slot wheel with the whole turns drawn, and the rotation and peg
// ticks expected of them.
struct PlanCase {
    int position; // -1: a reward on no slot
    int turns;
    float degrees;
    size_t ticks;
};

class WheelSpinPlanTest : public testing::TestWithParam<PlanCase> {};

TEST_P(WheelSpinPlanTest, TheWheelTurnsWholeTurnsPlusTheSlotsToGoWithATickAtEveryPeg)
{
    std::vector<LuckyWheelReward> slots;
    for (int i = 0; i < 8; ++i)
        slots.push_back({ 10 + i, 100, "chip", false, 0 });
    // The slots carry ids 10 to 17, so 99 matches none of them.
    const int32_t won = GetParam().position < 0 ? 99 : 10 + GetParam().position;
    // The wheel may have been left past a full turn: 370 degrees is brought back to a start of 10.
    const auto plan = WheelSpinPlan::Make(WheelSpinPlan::SlotsToGo(slots, won), GetParam().turns, 370);
    EXPECT_FLOAT_EQ(plan.StartAngle, 10);
    EXPECT_FLOAT_EQ(plan.TargetAngle - plan.StartAngle, GetParam().degrees);
    EXPECT_EQ(plan.TickAngles.size(), GetParam().ticks);
    // Pegs stand between slots, half a slot from the middle: 10 + 22.5 = 32.5, then one every 45
    // degrees. That makes one tick per slot travelled.
    EXPECT_FLOAT_EQ(plan.TickAngles.front(), 32.5f);
}

// Position p needs 8 - p further slots of 45 degrees: position 3 gives 5 x 45 = 225, and position
// 0 a full extra turn. A reward on no slot travels 9 slots. Dividing by 45 gives the ticks, as in
// 2025 / 45 = 45.
INSTANTIATE_TEST_SUITE_P(Slots, WheelSpinPlanTest,
    testing::Values(PlanCase { 0, 5, 360 * 5 + 360, 48 }, PlanCase { 7, 6, 360 * 6 + 45, 49 }, PlanCase { 3, 5, 360 * 5 + 225, 45 },
        PlanCase { -1, 5, 360 * 5 + 45 * 9, 49 }));

json Slot(int id, int64_t amount, int megaSpinId = 0)
{
    return { { "id", id }, { "reward_amount", amount }, { "reward_type", "chip" }, { "is_mega", megaSpinId > 0 },
        { "mega_spin_id", megaSpinId } };
}

// Eight slots with ids following the mega spin: 1 to 8 for the free wheel, 101 to 108 for mega
// spin 1. Amounts run from 1000 to 8000, so a prize tells its slot.
json Slots(int megaSpinId)
{
    json slots = json::array();
    for (int i = 0; i < 8; ++i)
        slots.push_back(Slot(megaSpinId * 100 + i + 1, 1000 * (i + 1), megaSpinId));
    return slots;
}

json Section(json tokens, const char* goldPrice = "4.99")
{
    json gold = { { "id", 2 }, { "display_name", "Gold" }, { "tier", 2 }, { "rewards", Slots(2) }, { "android_iap_id", "gin.megaspin.2" } };
    // A null price leaves the key out altogether instead of sending an empty label.
    if (goldPrice)
        gold["android_price_label"] = goldPrice;
    json silver = { { "id", 1 }, { "display_name", "Silver" }, { "tier", 1 }, { "rewards", Slots(1) },
        { "android_price_label", "1.99" }, { "android_iap_id", "gin.megaspin.1" } };
    // Silver comes first, so it is the one offered when the player owns no mega spin.
    return { { "progress", { { "next_free_spin_in", 0 } } }, { "free_rewards", Slots(0) },
        { "mega_spin_list", json::array({ silver, gold }) }, { "user_mega_spins", tokens }, { "interval_free_ms", 60000 } };
}

// Runs the real view against the manager, with taps going in and server messages coming back
// through Receive. Each test calls Open first, except where it looks at the screen before its
// first opening.
class LuckyWheelViewTest : public EconomyFixture {
protected:
    void AddScreens() override
    {
        AddScreen(ViewKey::CurrencyAddedView, rig.popups);
        // Built under the scene's scope, as the client builds it: registered hidden, never shown.
        engine::BuildScope scope;
        view = BuildLuckyWheelView(rig.popups);
        rig.navigator->AddView(view);
    }

    void Open(json tokens = json::array(), const char* goldPrice = "4.99")
    {
        wheel = LuckyWheelManager::Instance();
        // The section is read before the screen is shown, so that the opening finds the wheels'
        // rewards.
        wheel->Authorized(Section(std::move(tokens), goldPrice));
        for (LuckyWheel* widget : { view->_freeWheel, view->_megaWheel })
            widget->drawTurns = [] { return 5; };
        rig.navigator->Show(ViewKey::LuckyWheel);
        Step();
        Seconds(2);
    }
    void Seconds(double seconds) { engine::ManualClock().Advance(seconds); }
    void Reply(json reply)
    {
        reply["_c"] = "us_39";
        // Each reply puts the next free spin a minute away, whatever kind of spin it answers.
        reply["progress"] = { { "next_free_spin_in", 60000 } };
        Receive(reply);
    }
    // The angle of the wheel's face within one turn.
    static float Resting(const LuckyWheel* widget)
    {
        // fmod keeps the sign of its first argument, so an angle of -135 becomes 225 here.
        const float angle = std::fmod(widget->wheel->LocalEulerAngles().z, 360.0f);
        return angle < 0 ? angle + 360 : angle;
    }
    const CurrencyAddedExtras* CurrencyShown() const { return ExtrasOf<CurrencyAddedExtras>(ViewKey::CurrencyAddedView); }

    LuckyWheelView* view { nullptr };
    LuckyWheelManager* wheel { nullptr };
};

TEST_F(LuckyWheelViewTest, TheWheelsArePaintedWhenTheScreenFirstOpensAndShareTheirLightsAndPointer)
{
    EXPECT_EQ(view->_freeWheel->wheel->GetComponent<engine::Image>()->GetSprite(), nullptr) << "a closed screen holds no pictures";
    EXPECT_EQ(view->_megaWheel->light1->GetSprite(), nullptr);
    Open();
    const LuckyWheel* free = view->_freeWheel;
    const LuckyWheel* mega = view->_megaWheel;
    ASSERT_NE(free->light1->GetSprite(), nullptr);
    // Compares sprite pointers: both wheels must use the same picture object, not two alike.
    EXPECT_EQ(free->light1->GetSprite(), mega->light1->GetSprite());
    EXPECT_EQ(free->light2->GetSprite(), mega->light2->GetSprite());
    EXPECT_NE(free->light1->GetSprite(), free->light2->GetSprite());
    EXPECT_EQ(free->picker->GetComponent<engine::Image>()->GetSprite(), mega->picker->GetComponent<engine::Image>()->GetSprite());
    EXPECT_NE(free->wheel->GetComponent<engine::Image>()->GetSprite(), mega->wheel->GetComponent<engine::Image>()->GetSprite())
        << "each wheel keeps its own face";
}

TEST_F(LuckyWheelViewTest, AFreeSpinStopsOnTheWonSlotShowsThePrizeAndTurnsToTheMegaWheel)
{
    Open();
    EXPECT_EQ(view->_freeWheel->textRewards[0]->GetText(), "1,000");
    // Two presses without a reply between them: the button is not held back while the first
    // request is pending.
    ASSERT_TRUE(Tap("Free Spin"));
    ASSERT_TRUE(Tap("Free Spin"));
    EXPECT_EQ(Sent("us_39").size(), 2u) << "each press asks, before any reply";
    EXPECT_FALSE(Sent("us_39")[0].contains("mega_spin_id"));

    Reply({ { "result", 0 }, { "reward", Slot(4, 4000) } });
    Seconds(6);
    // Slot id 4 sits at position 3, so the wheel goes 8 - 3 = 5 slots past its whole turns: 5 x 45
    // = 225. In all that is 2025 degrees, or 45 ticks.
    EXPECT_FLOAT_EQ(Resting(view->_freeWheel), 225) << "slot 3 rests under the pointer after 5 turns and 5 slots";
    EXPECT_EQ(view->_freeWheel->TickCount(), 45u);
    EXPECT_GT(view->_freeWheel->TicksPlayed(), 20u) << "the pointer ticks as the pegs pass it";
    Seconds(4.5);
    ASSERT_TRUE(CurrencyShown());
    EXPECT_EQ(CurrencyShown()->Chips, 4000);
    EXPECT_TRUE(CurrencyShown()->CurrencyWasAdded);
    EXPECT_FALSE(view->spinRewardSummary->plusSign->Owner()->ActiveSelf()) << "no VIP bonus, no plus sign";
    // The prize is already up while the free wheel is still in front; the turn to the mega wheel
    // comes within the next four seconds.
    EXPECT_EQ(view->CurrentState(), LuckyWheelState::Normal);
    Seconds(4);
    EXPECT_EQ(view->CurrentState(), LuckyWheelState::Mega) << "after a free prize the mega wheel comes forward";
    EXPECT_FALSE(view->_freeWheel->SpinButton()->Interactable()) << "the next free spin is hours away";
}

TEST_F(LuckyWheelViewTest, AVipBonusIsAddedToThePrizeAndShownBesideIt)
{
    Open();
    ASSERT_TRUE(Tap("Free Spin"));
    // A bonus of one chip makes the sum unmistakable: 1000 + 1. Slot 1 is position 0, so the wheel
    // ends on a full turn and rests at 0.
    Reply({ { "result", 0 }, { "reward", Slot(1, 1000) }, { "vip_bonus", 1 } });
    Seconds(12);
    ASSERT_TRUE(CurrencyShown());
    EXPECT_EQ(CurrencyShown()->Chips, 1001);
    EXPECT_TRUE(view->spinRewardSummary->plusSign->Owner()->ActiveSelf());
    EXPECT_EQ(view->spinRewardSummary->chipLabelVipBonus->GetText(), "1");
    EXPECT_FLOAT_EQ(Resting(view->_freeWheel), 0);
}

TEST_F(LuckyWheelViewTest, AFailedSpinLeavesTheWheelAndTheButtonAsTheyWere)
{
    Open();
    ASSERT_TRUE(Tap("Free Spin"));
    // A failed result carries no reward, so there is no slot to stop on and no prize to show.
    Reply({ { "result", 80008001 } });
    Seconds(3);
    EXPECT_FLOAT_EQ(Resting(view->_freeWheel), 0);
    EXPECT_FALSE(CurrencyShown());
}

TEST_F(LuckyWheelViewTest, BuyingAMegaSpinOrdersItAndThePushedTokenIsSpentAtOnce)
{
    Open();
    ASSERT_TRUE(Tap("Mega Wheel"));
    Seconds(3);
    ASSERT_EQ(view->CurrentState(), LuckyWheelState::Mega);
    EXPECT_EQ(view->titleMegaSpinText->GetText(), "SILVER SPIN");
    // With no token owned the press places an order with the entry's purchase id and asks for no
    // spin yet.
    ASSERT_TRUE(Tap("Mega Spin"));
    ASSERT_EQ(Sent("ia_1").size(), 1u);
    EXPECT_EQ(Sent("ia_1")[0].at("p_id"), "gin.megaspin.1");
    EXPECT_TRUE(Sent("us_39").empty());

    // The push brings the token and names the bought mega spin. Its arrival alone sends the spin
    // request, which is why no tap follows.
    Receive({ { "_c", "ia_7" }, { "mega_spin_id", 1 }, { "user_mega_spins", json::array({ { { "id", 5 }, { "mega_spin_id", 1 } } }) } });
    ASSERT_EQ(Sent("us_39").size(), 1u) << "the bought spin plays without a further press";
    EXPECT_EQ(Sent("us_39")[0].at("mega_spin_id"), 1);
    // Slot 108 is the last of its wheel, position 7, leaving one slot to go: 45 degrees. The empty
    // list confirms that the token is spent.
    Reply({ { "result", 0 }, { "reward", Slot(108, 8000, 1) }, { "mega_spin_id", 1 }, { "user_mega_spins", json::array() } });
    Seconds(12);
    EXPECT_FLOAT_EQ(Resting(view->_megaWheel), 45);
    ASSERT_TRUE(CurrencyShown());
    EXPECT_EQ(CurrencyShown()->Chips, 8000);
    EXPECT_EQ(view->CurrentState(), LuckyWheelState::Mega) << "a mega prize keeps the mega wheel in front";
}

TEST_F(LuckyWheelViewTest, AnOwnedMegaSpinIsOfferedFirstAndSpentWithoutAnOrder)
{
    Open(json::array({ { { "id", 5 }, { "mega_spin_id", 2 } } }));
    // Gold is second in the catalogue, but the token for it puts it ahead of Silver.
    EXPECT_EQ(wheel->SelectedMegaSpin()->Id, 2);
    EXPECT_FALSE(view->_megaWheel->textPrice->Owner()->ActiveSelf()) << "an owned spin shows no price";
    EXPECT_EQ(view->_megaWheel->textMegaSpins->GetText(), "Mega Spins Available");
    ASSERT_TRUE(Tap("Mega Wheel"));
    Seconds(3);
    ASSERT_TRUE(Tap("Mega Spin"));
    EXPECT_TRUE(Sent("ia_1").empty());
    ASSERT_EQ(Sent("us_39").size(), 1u);
    EXPECT_EQ(Sent("us_39")[0].at("mega_spin_id"), 2);
}

TEST_F(LuckyWheelViewTest, APickFromTheListShowsItsPriceWithADollarSignAndARefreshWithout)
{
    Open(json::array(), nullptr);
    ASSERT_TRUE(Tap("Mega Wheel"));
    Seconds(3);
    const auto* items = view->_megaWheel->megaSpinSelector->listContainer;
    ASSERT_EQ(items->Owner()->ChildCount(), 2u);
    // The list follows the catalogue's order, so the second child is Gold.
    TapAt(ScreenCenterOf(items->Owner()->Child(1)));
    EXPECT_EQ(wheel->SelectedMegaSpin()->Id, 2);
    EXPECT_EQ(view->_megaWheel->textPrice->GetText(), "$") << "Gold has no price label";
    // The mega wheel shortens its amounts, 8000 to "8K", where the free wheel writes 1000 out as
    // "1,000".
    EXPECT_EQ(view->_megaWheel->textRewards[7]->GetText(), "8K");
    // A pick puts the dollar sign before the label, even an empty one, while a refresh writes the
    // label alone.
    view->_megaWheel->Refresh();
    EXPECT_EQ(view->_megaWheel->textPrice->GetText(), "");
}

TEST_F(LuckyWheelViewTest, AMegaSpinThatCannotBePaidOrIsNotChosenAlertsThePlayer)
{
    Open();
    ASSERT_TRUE(Tap("Mega Wheel"));
    Seconds(3);
    store->SetCanMakePayments(false);
    ASSERT_TRUE(Tap("Mega Spin"));
    ASSERT_TRUE(ExtrasOf<AlertExtras>(ViewKey::Alert));
    EXPECT_EQ(ExtrasOf<AlertExtras>(ViewKey::Alert)->Title, "Cannot Make Payments");
    EXPECT_EQ(ExtrasOf<AlertExtras>(ViewKey::Alert)->Message, "User cannot make payments. Code: MW");
    rig.navigator->Hide(ViewKey::Alert);
    // Payments are still switched off here, so the different title shows that a missing selection
    // takes precedence over the payment check.
    wheel->SetSelectedMegaSpin(nullptr);
    ASSERT_TRUE(Tap("Mega Spin"));
    EXPECT_EQ(ExtrasOf<AlertExtras>(ViewKey::Alert)->Title, "Purchase Failed");
    // Neither press may leave an order behind.
    EXPECT_TRUE(Sent("ia_1").empty());
}

}
}
