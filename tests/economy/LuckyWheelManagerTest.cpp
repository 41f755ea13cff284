// The lucky wheel's model: the lock, the free spin's timer, spin replies of every kind,
// the mega spin tokens, the purchase push and the choice of the mega wheel to offer.
#include "account/UserManager.h"
#include "economy/EconomyActionDispatcher.h"
#include "economy/wheel/LuckyWheelManager.h"
#include "engine/GameObject.h"
#include "net/NetworkManager.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace qb::test {
namespace {

using json = nlohmann::json;

// Writes the mega spin key only for a mega slot, so a free slot also covers the case of a missing
// key. The is_mega flag follows from the same id.
json Slot(int id, int64_t amount, int megaSpinId = 0)
{
    json slot = { { "id", id }, { "reward_amount", amount }, { "reward_type", "chip" }, { "is_mega", megaSpinId > 0 } };
    if (megaSpinId)
        slot["mega_spin_id"] = megaSpinId;
    return slot;
}

// One catalogue entry with two rewards, numbered from its id: mega spin 1 holds slots 101 and 102.
json Mega(int id, const char* name)
{
    return { { "id", id }, { "display_name", name }, { "tier", 1 },
        { "rewards", json::array({ Slot(id * 100 + 1, 10000, id), Slot(id * 100 + 2, 3000000000, id) }) },
        { "android_price_label", "1.99" }, { "android_iap_id", "gin.megaspin." + std::to_string(id) } };
}

// One owned spin. The first id names the token and the second the mega spin it pays for, so two
// tokens may share the second.
json Token(int id, int megaSpinId) { return { { "id", id }, { "mega_spin_id", megaSpinId } }; }

// The wheel's whole sign-in section. By default nothing is owned and the free spin is already due.
json Section(json tokens = json::array(), int64_t nextFreeIn = 0)
{
    return { { "progress", { { "next_free_spin_in", nextFreeIn } } },
        { "free_rewards", json::array({ Slot(1, 500), Slot(2, 1000) }) },
        { "mega_spin_list", json::array({ Mega(1, "Silver"), Mega(2, "Gold") }) }, { "user_mega_spins", tokens },
        { "interval_free_ms", 14400000 } };
}

// Feeds JSON straight into the dispatcher and records what the wheel announces. Tests check either
// the manager's state or these records; those that count events reset a record after the setup
// that already raised one.
class LuckyWheelManagerTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        auto* systems = engine::GameObject::Create("Systems");
        systems->AddComponent<NetworkManager>();
        dispatcher = systems->AddComponent<EconomyActionDispatcher>();
        wheel = LuckyWheelManager::Instance();
        // This id turns up again in the log line of a refused mega spin.
        UserManager::Instance()->ProfileId = 1001;
        _rewarded = LuckyWheelManager::OnLuckyWheelRewarded.Subscribe([this](const LuckyWheelReward& reward, bool isMega, int64_t vip) {
            rewards.push_back({ reward.Id, isMega, vip });
        });
        _selected = LuckyWheelManager::OnSelectedMegaSpinChanged.Subscribe([this](const MegaSpinPtr& spin) {
            // A cleared selection is recorded as 0, an id the catalogue here does not use.
            selections.push_back(spin ? spin->Id : 0);
        });
        _progress = LuckyWheelManager::OnLuckyWheelProgressUpdated.Subscribe([this] { ++progressUpdates; });
        _purchased = LuckyWheelManager::OnMegaSpinPurchased.Subscribe([this] { ++purchases; });
        Step();
    }

    // Holds copies of the announced values, so they can be checked after the handler has returned.
    struct Rewarded {
        int32_t id;
        bool isMega;
        int64_t vipBonus;
        bool operator==(const Rewarded&) const = default;
    };

    // Skips the network; the "_c" field of the message tells the dispatcher what has arrived.
    void Receive(const json& message) { dispatcher->OnReadMessage(message); }

    EconomyActionDispatcher* dispatcher { nullptr };
    LuckyWheelManager* wheel { nullptr };
    std::vector<Rewarded> rewards;
    std::vector<int32_t> selections;
    int progressUpdates { 0 };
    int purchases { 0 };

private:
    // Held as long as the fixture, because the handlers write into its members.
    engine::Subscription _rewarded, _selected, _progress, _purchased;
};

TEST_F(LuckyWheelManagerTest, TheFreeWheelUnlocksAtTenTablesAndCountsTheHandsLeft)
{
    // The count is not clamped: twelve tables give 10 - 12 = -2. Code that shows it must ask for
    // the lock first.
    for (auto [played, locked, left] : { std::tuple { 0, true, 10 }, { 9, true, 1 }, { 10, false, 0 }, { 12, false, -2 } }) {
        UserManager::Instance()->SetTablesPlayed(played);
        EXPECT_EQ(wheel->IsFreeLuckyWheelLocked(), locked) << played;
        EXPECT_EQ(wheel->HandsLeftToUnlockLuckyWheel(), left) << played;
    }
}

TEST_F(LuckyWheelManagerTest, TheSignInSectionFillsEveryRecordAndAFreeSpinIsDueAtZeroOrBelow)
{
    // Before any section has been read no free spin is offered, even though a timer of zero would
    // mean one is due.
    EXPECT_FALSE(wheel->IsFreeLuckyWheelAvailable());
    for (auto [nextIn, available] : { std::pair<int64_t, bool> { 0, true }, { -5, true }, { 1, false } }) {
        wheel->Authorized(Section(json::array(), nextIn));
        EXPECT_EQ(wheel->IsFreeLuckyWheelAvailable(), available) << nextIn;
    }
    // One update for each of the three sections read above.
    EXPECT_EQ(progressUpdates, 3);
    EXPECT_EQ(wheel->FreeRewardList.size(), 2u);
    ASSERT_EQ(wheel->MegaSpinList.size(), 2u);
    // Three billion does not fit in 32 bits, so this also holds the amounts to a 64-bit type.
    EXPECT_EQ(wheel->MegaSpinList[1]->MaxReward(), 3000000000);
    // The store id is built from the entry's id, while the in-app purchase id is taken as the
    // record gives it.
    EXPECT_EQ(wheel->MegaSpinList[0]->IdForStore(), "MegaSpin_1");
    EXPECT_EQ(wheel->MegaSpinList[0]->PlatformSpecificIapId(), "gin.megaspin.1");
    EXPECT_EQ(wheel->FreeIntervalInMillis, 14400000);
}

TEST_F(LuckyWheelManagerTest, ABrokenSectionKeepsWhatWasReadBeforeItAndABadSlotEndsItsList)
{
    wheel->Authorized(Section(json::array({ Token(7, 2) })));
    json broken = Section();
    // The second slot has only an id, so reading the list stops there. The third slot is well
    // formed but is not reached, which leaves one entry.
    broken["free_rewards"] = json::array({ Slot(1, 500), { { "id", 2 } }, Slot(3, 1500) });
    // With this key gone the read fails at the tokens: the free rewards before it are already
    // replaced, while token 7 and the old interval stay.
    broken.erase("user_mega_spins");
    broken["interval_free_ms"] = 60000;
    wheel->Authorized(broken);
    EXPECT_EQ(wheel->FreeRewardList.size(), 1u);
    EXPECT_EQ(wheel->UserMegaSpins.size(), 1u) << "the failing key keeps its previous value";
    EXPECT_EQ(wheel->FreeIntervalInMillis, 14400000) << "keys after the failing one are not read";
    EXPECT_TRUE(Console().ContainsText("Exception at LuckyWheelManager.Authorized"));
}

// One reply and what it should announce. The mega flag and the bonus are compared per announced
// reward, so they carry no weight in cases with an empty id list.
struct SpinCase {
    const char* name;
    json reply;
    std::vector<int32_t> rewardedIds;
    bool isMega;
    int64_t vipBonus;
};

class LuckyWheelSpinTest : public LuckyWheelManagerTest, public testing::WithParamInterface<SpinCase> {};

TEST_P(LuckyWheelSpinTest, EveryReplyReplacesTheTimerAndOnlyASuccessWithARewardIsAnnounced)
{
    wheel->Authorized(Section());
    // Reading the section raised an update of its own, which must not count towards the reply's.
    progressUpdates = 0;
    json reply = GetParam().reply;
    reply["_c"] = "us_39";
    // The section made a free spin due, so finding it unavailable afterwards proves that this
    // timer was taken, on failures too.
    reply["progress"] = { { "next_free_spin_in", 5000 } };
    Receive(reply);
    EXPECT_EQ(progressUpdates, 1);
    EXPECT_FALSE(wheel->IsFreeLuckyWheelAvailable());
    std::vector<int32_t> ids;
    for (const auto& rewarded : rewards) {
        ids.push_back(rewarded.id);
        EXPECT_EQ(rewarded.isMega, GetParam().isMega);
        EXPECT_EQ(rewarded.vipBonus, GetParam().vipBonus);
    }
    // Compares the whole list, so an empty expectation also fails if anything was announced.
    EXPECT_EQ(ids, GetParam().rewardedIds);
}

// A mega spin id of 0 counts as a free spin, just like a missing one. The two failures carry a
// reward on purpose: a non-zero result must keep it from being announced.
INSTANTIATE_TEST_SUITE_P(Replies, LuckyWheelSpinTest,
    testing::Values(SpinCase { "FreeWithBonus", { { "result", 0 }, { "reward", Slot(2, 1000) }, { "vip_bonus", 250 } }, { 2 }, false, 250 },
        SpinCase { "WithoutBonus", { { "result", 0 }, { "reward", Slot(1, 500) } }, { 1 }, false, 0 },
        SpinCase { "MegaIdZero", { { "result", 0 }, { "reward", Slot(1, 500) }, { "mega_spin_id", 0 } }, { 1 }, false, 0 },
        SpinCase { "Mega", { { "result", 0 }, { "reward", Slot(101, 10000, 1) }, { "mega_spin_id", 1 } }, { 101 }, true, 0 },
        SpinCase { "NoReward", { { "result", 0 } }, {}, false, 0 },
        SpinCase { "NotReady", { { "result", 80008001 }, { "reward", Slot(1, 500) } }, {}, false, 0 },
        SpinCase { "OtherFailure", { { "result", 7 }, { "reward", Slot(1, 500) } }, {}, false, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LuckyWheelManagerTest, AMegaSpinRefusedIsLoggedWithThePlayerAndStillReplacesTheTokens)
{
    wheel->Authorized(Section(json::array({ Token(7, 2) })));
    // The refusal concerns mega spin 1, yet the empty token list it brings still removes the token
    // held for mega spin 2.
    Receive({ { "_c", "us_39" }, { "result", 80008002 }, { "mega_spin_id", 1 }, { "progress", { { "next_free_spin_in", 0 } } },
        { "user_mega_spins", json::array() } });
    EXPECT_TRUE(rewards.empty());
    EXPECT_FALSE(wheel->HasMegaSpins());
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "Lucky wheel not enough mega lucky spins for user: 1001"));
}

TEST_F(LuckyWheelManagerTest, TwoTokensOfOneMegaSpinLastTwoSpins)
{
    wheel->Authorized(Section(json::array({ Token(7, 2), Token(8, 2) })));
    // Kept as a raw pointer across both replies, which bring new tokens but no new catalogue.
    const MegaSpin* gold = wheel->GetMegaSpinWithId(2).get();
    EXPECT_TRUE(wheel->HasMegaSpinsFor(gold));
    EXPECT_FALSE(wheel->HasMegaSpinsFor(wheel->GetMegaSpinWithId(1).get()));
    // The server's list is the remaining balance: after the first spin token 8 is left, after the
    // second none.
    for (json left : { json::array({ Token(8, 2) }), json::array() }) {
        Receive({ { "_c", "us_39" }, { "result", 0 }, { "mega_spin_id", 2 }, { "reward", Slot(201, 30000, 2) },
            { "progress", { { "next_free_spin_in", 0 } } }, { "user_mega_spins", left } });
        EXPECT_EQ(wheel->HasMegaSpinsFor(gold), !left.empty());
    }
    EXPECT_FALSE(wheel->HasMegaSpinsFor(nullptr));
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "Mega spin is null at HasMegaSpinsFor"));
}

TEST_F(LuckyWheelManagerTest, APurchasePushSelectsTheBoughtMegaSpinUnlessTheCatalogueLacksIt)
{
    wheel->Authorized(Section());
    Receive({ { "_c", "ia_7" }, { "mega_spin_id", 2 }, { "user_mega_spins", json::array({ Token(9, 2) }) } });
    EXPECT_EQ(selections, (std::vector<int32_t> { 2 }));
    EXPECT_EQ(purchases, 1);
    // Mega spin 5 is not in the catalogue. The tokens are still taken, giving two, but nothing is
    // selected and no purchase is announced.
    Receive({ { "_c", "ia_7" }, { "mega_spin_id", 5 }, { "user_mega_spins", json::array({ Token(9, 2), Token(10, 5) }) } });
    EXPECT_EQ(wheel->UserMegaSpins.size(), 2u);
    EXPECT_EQ(selections.size(), 1u);
    EXPECT_EQ(purchases, 1);
    // The empty token list would clear both tokens if it were read; lacking the mega spin id, the
    // push changes nothing.
    Receive({ { "_c", "ia_7" }, { "user_mega_spins", json::array() } });
    EXPECT_EQ(wheel->UserMegaSpins.size(), 2u) << "a push without the mega spin is not read";
}

TEST_F(LuckyWheelManagerTest, TheOfferIsTheFirstOwnedMegaSpinInTheCatalogueElseTheFirstEntry)
{
    struct Case {
        json tokens;
        json catalogue;
        int32_t selected;
    };
    const json both = json::array({ Mega(1, "Silver"), Mega(2, "Gold") });
    // A token for mega spin 9 matches no entry and is passed over: with a token for 2 beside it
    // the offer is 2, alone it falls back to entry 1. An empty catalogue selects nothing, recorded
    // as 0.
    for (const auto& [tokens, catalogue, selected] : { Case { json::array({ Token(1, 9), Token(2, 2) }), both, 2 },
             Case { json::array({ Token(1, 9) }), both, 1 }, Case { json::array(), both, 1 }, Case { json::array(), json::array(), 0 } }) {
        json section = Section(tokens);
        section["mega_spin_list"] = catalogue;
        wheel->Authorized(section);
        // Drops the previous case's selection, so the list below holds this call's alone.
        selections.clear();
        wheel->SelectFirstOrBoughtSpin();
        EXPECT_EQ(selections, (std::vector<int32_t> { selected })) << tokens.dump();
    }
    // The last case had an empty catalogue, so no mega spin is selected here and the query answers
    // false with an error in the log.
    EXPECT_FALSE(wheel->HasMegaSpinsForSelectedSpin());
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "SelectedMegaSpin is null at HasMegaSpinsFor"));
}

TEST_F(LuckyWheelManagerTest, AProgressPushReplacesTheTimerOnlyWhenItHoldsOne)
{
    // A wait of 1000 ms means no spin is due yet, so the change at the end can come only from the
    // second push.
    wheel->Authorized(Section(json::array(), 1000));
    progressUpdates = 0;
    Receive({ { "_c", "us_42" } });
    EXPECT_EQ(progressUpdates, 0);
    Receive({ { "_c", "us_42" }, { "progress", { { "next_free_spin_in", 0 } } } });
    EXPECT_EQ(progressUpdates, 1);
    EXPECT_TRUE(wheel->IsFreeLuckyWheelAvailable());
}

}
}
