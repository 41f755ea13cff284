// The chest records and ChestManager on a fixed device clock, the "che_" replies and the
// lobby's slots and unlock panel.
#include "economy/chests/ChestManager.h"
#include "foundation/InAppProductType.h"
#include "lobby/LobbyChests.h"
#include "ui/CountdownText.h"
#include "engine/ManualClock.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "EconomyFixture.h"

#include <gtest/gtest.h>

namespace qb::test {
namespace {

using json = nlohmann::json;
using namespace std::chrono_literals;

// Runs the chest manager on a clock that moves only when a test changes now, so times can be
// compared exactly.
class ChestTest : public EconomyFixture {
protected:
    void SetUp() override
    {
        EconomyFixture::SetUp();
        // The replacement reads the fixture's now on each call, so a test moves time by changing
        // that field.
        CountdownText::Now = [this] { return now; };
        chests = ChestManager::Instance();
    }
    void TearDown() override
    {
        // The function set in SetUp holds a pointer to this fixture. It has to be replaced before
        // the fixture goes, or a later read of the time would use a dead object.
        CountdownText::Now = [] { return CountdownText::Clock::now(); };
        EconomyFixture::TearDown();
    }
    // One kind of chest for the catalogue: duration in minutes, gem price per minute and the game
    // templates that can drop it.
    static json Kind(int id, int minutes, float perMinute, json drops = json::array())
    {
        return { { "id", id }, { "tier", id }, { "name", "Kind " + std::to_string(id) }, { "duration", minutes },
            { "unlock_gem_cost_per_minute", perMinute }, { "min_chips", 100 }, { "max_chips", 900 }, { "can_be_dropped_at", drops } };
    }
    // A chest the player holds, in the slot given by index. With no unlock times it counts as
    // locked.
    static json Held(int id, int kind, int index) { return { { "id", id }, { "chest_id", kind }, { "index", index } }; }
    void Load(json held)
    {
        // Template 7 can drop both kinds and template 3 only the first, which the lookup test
        // relies on.
        chests->Authorized({ { "info", json::array({ Kind(1, 180, 1.5f, { 3, 7 }), Kind(2, 60, 0.01f, { 7 }) }) }, { "chests", held } });
    }

    CountdownText::TimePoint now { CountdownText::Clock::now() };
    ChestManager* chests { nullptr };
};

// A price per minute, the time left and the gems expected for opening at once.
struct CostCase {
    const char* name;
    float perMinute;
    std::chrono::milliseconds left;
    int32_t cost;
};

class UnlockNowCostTest : public ChestTest, public testing::WithParamInterface<CostCase> {};

TEST_P(UnlockNowCostTest, CostsTheWholeMinutesLeftRoundedUpAndAtLeastOneGem)
{
    // Both times are relative to now: the unlock began one second ago and ends after the time
    // left.
    chests->Authorized({ { "info", json::array({ Kind(1, 600, GetParam().perMinute) }) },
        { "chests", json::array({ { { "id", 9 }, { "chest_id", 1 }, { "index", 0 }, { "started_unlock_for_ms", 1000 },
                        { "ready_in_ms", GetParam().left.count() } } }) } });
    EXPECT_EQ(chests->UserChests()[0]->UnlockNowCost(), GetParam().cost);
}

// Seconds are dropped first: 90 min 30 s at 0.5 costs 45, and 10 min 59 s at 1.5 costs 15. Under a
// minute no whole minute is left and the cost is 0. Thirty minutes at 0.01 come to 0.3, which is
// raised to 1.
INSTANTIATE_TEST_SUITE_P(TimeLeft, UnlockNowCostTest,
    testing::Values(CostCase { "NinetyMinutes", 0.5f, 90min + 30s, 45 }, CostCase { "UnderAMinute", 0.5f, 59s, 0 },
        CostCase { "TenMinutesFiftyNine", 1.5f, 10min + 59s, 15 }, CostCase { "AtLeastOne", 0.01f, 30min, 1 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChestTest, TimesFollowTheDeviceClockFromLockedToUnlockingToReady)
{
    // The second chest began 10 minutes ago and has 50 to go, which adds up to the 60 minutes of
    // its kind. The first has no times and stays locked.
    chests->Authorized({ { "info", json::array({ Kind(1, 60, 1) }) },
        { "chests", json::array({ Held(1, 1, 0), { { "id", 2 }, { "chest_id", 1 }, { "index", 2 }, { "started_unlock_for_ms", 600000 }, { "ready_in_ms", 3000000 } } }) } });
    const auto locked = chests->FindUserChestData(0);
    const auto unlocking = chests->FindUserChestData(2);
    EXPECT_TRUE(locked->IsLocked());
    EXPECT_FALSE(locked->IsReadyToOpen());
    EXPECT_EQ(locked->UnlockNowCost(), 0);
    EXPECT_EQ(unlocking->StartedUnlockAt, now - 10min);
    EXPECT_TRUE(unlocking->IsUnlockInProgress());
    // Asked for the locked chest the answer is yes, because of the other one; a chest's own unlock
    // does not count against it.
    EXPECT_TRUE(chests->IsAnotherUnlockInProgress(locked));
    EXPECT_FALSE(chests->IsAnotherUnlockInProgress(unlocking));
    // False although chest 1 is locked, because an unlock is running. Once that chest is ready the
    // same call returns true.
    EXPECT_FALSE(chests->AreThereLockedChests());
    EXPECT_EQ(chests->FindUserChestData(1), nullptr);
    // No message arrives here. The states are worked out from the clock at each call, so moving it
    // is enough to make the chest ready.
    now += 50min;
    EXPECT_TRUE(unlocking->IsReadyToOpen());
    EXPECT_FALSE(unlocking->IsUnlockInProgress());
    EXPECT_TRUE(chests->AreThereLockedChests());
}

TEST_F(ChestTest, KindsAreListedPerTemplateInCatalogueOrder)
{
    Load(json::array());
    ASSERT_NE(chests->GetChestsAvailableForGameTemplate(7), nullptr);
    EXPECT_EQ(chests->GetChestsAvailableForGameTemplate(7)->size(), 2u);
    EXPECT_EQ(chests->GetChestsAvailableForGameTemplate(3)->front()->Id, 1);
    // A template that drops nothing gives null, not an empty list, so callers must check before
    // use.
    EXPECT_EQ(chests->GetChestsAvailableForGameTemplate(5), nullptr);
    EXPECT_EQ(chests->GetChest(1)->UnlockDurationInHours(), 3);
    EXPECT_EQ(chests->GetChest(0), nullptr);
    // A kind without chip limits has no chips to show. Its 150 minutes come to 2 hours, as the
    // part hour is dropped.
    const auto bare = ChestData::FromJson({ { "id", 4 }, { "tier", 1 }, { "name", "Plain" }, { "duration", 150 }, { "unlock_gem_cost_per_minute", 1 } });
    EXPECT_FALSE(bare->HasChips());
    EXPECT_FALSE(bare->HasGems());
    EXPECT_EQ(bare->UnlockDurationInHours(), 2);
}

TEST_F(ChestTest, TheRepliesUnlockOpenAndAddChests)
{
    Load(json::array({ Held(1, 1, 0), Held(2, 2, 1) }));
    std::vector<int32_t> opened;
    auto listener = ChestManager::OnUserChestOpened.Subscribe([&](const UserChestPtr& chest, int32_t chips, int32_t) {
        opened.push_back(chest->Id);
        EXPECT_EQ(chips, 700);
    });
    // The replies name a chest by its own id, while FindUserChestData takes the slot: chest 2 is
    // in slot 1.
    Receive({ { "_c", "che_2" }, { "result", 0 }, { "user_chest_id", 2 }, { "started_unlock_for_ms", 0 }, { "ready_in_ms", 3600000 } });
    now += 1s;
    EXPECT_TRUE(chests->FindUserChestData(1)->IsUnlockInProgress());
    // Opening removes the chest from the held ones, tells the listener, sends one us_5 and shows
    // the reward view.
    Receive({ { "_c", "che_1" }, { "result", 0 }, { "user_chest_id", 1 }, { "chips", 700 }, { "gems", 2 }, { "gems_spent", 4 } });
    EXPECT_EQ(opened, (std::vector<int32_t> { 1 }));
    EXPECT_EQ(chests->UserChests().size(), 1u);
    EXPECT_EQ(SentCount("us_5"), 1u);
    EXPECT_TRUE(IsOpen(ViewKey::Reward));
    // A chest that arrives by message is marked new, which the lobby uses to decide whether it
    // falls into its slot.
    Receive({ { "_c", "che_3" }, { "chest", Held(5, 1, 3) } });
    EXPECT_TRUE(chests->FindUserChestData(3)->IsNew);
}

struct RefusalCase {
    const char* name;
    int result;
    const char* title;
    const char* accept;
};

class ChestRefusalTest : public ChestTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(ChestRefusalTest, OnlyTheNotEnoughGemsCodeOffersGems)
{
    // A refusal carries no chest id, so the alert has to be chosen from the result code alone.
    Receive({ { "_c", "che_1" }, { "result", GetParam().result } });
    const auto* alert = ExtrasOf<AlertExtras>(ViewKey::Alert);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->Title, GetParam().title);
    EXPECT_EQ(alert->AcceptLabel, GetParam().accept);
}

// The neighbouring code and the plain failure share the general alert, so only the exact gem code
// leads to buying gems.
INSTANTIATE_TEST_SUITE_P(Results, ChestRefusalTest,
    testing::Values(RefusalCase { "NotEnoughGems", 80008001, "Not Enough Gems", "BUY GEMS" },
        RefusalCase { "ChestNotFound", 80008002, "Chest Not Opened", "OK" }, RefusalCase { "Fail", 1, "Chest Not Opened", "OK" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChestTest, AChestDroppedWhileTheLobbyWasAwayFallsIntoItsSlotWhenTheLobbyIsBack)
{
    // A resting height other than 0 shows that the fall is measured from the picture's own
    // position.
    constexpr float Resting = 14;
    auto* row = engine::GameObject::Create("Row");
    auto* holder = row->AddComponent<LobbyChestHolder>();
    std::vector<engine::RectTransform*> pictures;
    for (int i = 0; i < 4; ++i) {
        auto* slot = engine::GameObject::Create("Slot", row)->AddComponent<LobbyChestItem>();
        auto* picture = engine::RectTransform::CreateObject("Chest", slot->Owner());
        picture->SetAnchoredPosition({ 0, Resting });
        slot->chest = picture->Owner();
        // A slot's place in this list is the chest index it shows, so the slots are added in
        // order.
        holder->chestItems.emplace_back(slot);
        pictures.push_back(picture);
    }
    // This chest comes with the full list, not as a drop, so it must appear at rest.
    Load(json::array({ Held(1, 1, 0) }));
    Step();
    row->SetActive(false); // a game is played
    Receive({ { "_c", "che_3" }, { "chest", Held(5, 2, 2) } });
    EXPECT_EQ(holder->chestItems[2]->CurrentState(), ChestState::Empty);

    row->SetActive(true);
    // Back on screen, the row shows the chest and clears its new mark, so that it falls only once.
    // The picture starts ArrivalHeight above its resting place.
    Step();
    EXPECT_EQ(holder->chestItems[2]->CurrentState(), ChestState::Locked);
    EXPECT_FALSE(chests->FindUserChestData(2)->IsNew);
    EXPECT_FLOAT_EQ(pictures[2]->AnchoredPosition().y, Resting + LobbyChestItem::ArrivalHeight);
    // Past the delay and halfway through the fall the picture must be lower than its start. The
    // next advance goes beyond the end, and it must stop exactly at rest.
    engine::ManualClock().Advance(LobbyChestItem::ArrivalDelay + LobbyChestItem::ArrivalSeconds / 2);
    EXPECT_LT(pictures[2]->AnchoredPosition().y, Resting + LobbyChestItem::ArrivalHeight);
    engine::ManualClock().Advance(LobbyChestItem::ArrivalSeconds);
    EXPECT_FLOAT_EQ(pictures[2]->AnchoredPosition().y, Resting);
    EXPECT_FLOAT_EQ(pictures[0]->AnchoredPosition().y, Resting) << "a chest held before does not fall again";

    // Shown once more, the chest stays where it is.
    row->SetActive(false);
    row->SetActive(true);
    // Nothing is marked new any more, so showing the row again starts no fall.
    Step();
    EXPECT_FLOAT_EQ(pictures[2]->AnchoredPosition().y, Resting);
}

TEST_F(ChestTest, ALockedSlotTellsItsUnlockTimeInMinutesBelowAnHourAndInWholeHoursAbove)
{
    auto* row = engine::GameObject::Create("Row");
    auto* holder = row->AddComponent<LobbyChestHolder>();
    std::vector<engine::Text*> labels;
    for (int i = 0; i < 4; ++i) {
        auto* slot = engine::GameObject::Create("Slot", row)->AddComponent<LobbyChestItem>();
        auto* label = engine::RectTransform::CreateObject("Locked", slot->Owner())->Owner()->AddComponent<engine::Text>();
        slot->textLocked = label;
        holder->chestItems.emplace_back(slot);
        labels.push_back(label);
    }
    // The durations sit on both sides of the hour: 59 stays in minutes, 60 becomes 1h, and 150
    // shows 2h because the rest is dropped.
    chests->Authorized({ { "info", json::array({ Kind(1, 15, 1), Kind(2, 59, 1), Kind(3, 60, 1), Kind(4, 150, 1) }) },
        { "chests", json::array({ Held(1, 1, 0), Held(2, 2, 1), Held(3, 3, 2), Held(4, 4, 3) }) } });
    Step();
    const std::vector<std::string> shown { labels[0]->GetText(), labels[1]->GetText(), labels[2]->GetText(), labels[3]->GetText() };
    EXPECT_EQ(shown, (std::vector<std::string> { "15m", "59m", "1h", "2h" }));
}

TEST_F(ChestTest, AnUpdateForASlotOutsideTheRowIsLoggedAndChangesNothing)
{
    auto* row = engine::GameObject::Create("Row");
    auto* holder = row->AddComponent<LobbyChestHolder>();
    for (int i = 0; i < 4; ++i)
        holder->chestItems.emplace_back(engine::GameObject::Create("Slot", row)->AddComponent<LobbyChestItem>());
    // Lets the row start before the chests arrive, so the update below reaches a running holder.
    Step();
    // Slot 7 does not exist in a row of four. The manager still holds the chest, so the unlock
    // reply is accepted and the failure occurs only when the row looks for the slot.
    Load(json::array({ Held(1, 1, 7) }));
    Receive({ { "_c", "che_2" }, { "result", 0 }, { "user_chest_id", 1 }, { "started_unlock_for_ms", 0 }, { "ready_in_ms", 1000 } });
    EXPECT_TRUE(Console().ContainsText("Exception at OnUserChestUpdated"));
    for (auto& slot : holder->chestItems)
        EXPECT_EQ(slot->CurrentState(), ChestState::Empty);
}

}
}
