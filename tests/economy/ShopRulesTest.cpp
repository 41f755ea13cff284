// The shop's and the piggy bank's pure rules, as tables of cases.
#include "economy/PiggyBankData.h"
#include "economy/ShopManager.h"
#include "foundation/BuildFlavor.h"

#include "EconomyFixture.h"

#include <gtest/gtest.h>

namespace qb::test {
namespace {

using json = nlohmann::json;

// A set of chip packs, the chips a player lacks and the amount of the pack that should be offered.
struct SuggestionCase {
    const char* name;
    std::vector<int64_t> chipAmounts;
    int64_t required;
    int64_t expected; // 0: none
};

class SuggestionTest : public EconomyFixture, public testing::WithParamInterface<SuggestionCase> {};

TEST_P(SuggestionTest, OffersTheSmallestChipPackAboveTheShortfall)
{
    // The gem pack below goes into the chips list with an amount above every shortfall in the
    // table. If the category were ignored, it would be suggested in NoneAbove and EmptyCatalogue,
    // where nothing may be.
    json chips = json::array();
    int id = 1;
    for (int64_t amount : GetParam().chipAmounts)
        chips.push_back(Product(id++, amount, 1));
    chips.push_back(Product(99, 9000000000, 2)); // a gem pack is never suggested
    LoadCatalogue({ { "chips", chips } });
    const auto suggested = shop->SuggestProductToAchieve(GetParam().required);
    if (GetParam().expected == 0) {
        EXPECT_EQ(suggested, nullptr);
        return;
    }
    ASSERT_NE(suggested, nullptr);
    EXPECT_EQ(suggested->Amount, GetParam().expected);
}

// The pack must be strictly larger: for a shortfall of 100000 the pack of 100000 is passed over
// and 250000 chosen. In Beyond32Bits the pack of 2147483648 equals the shortfall, and of the two
// above it the smaller, 3000000000, wins. The packs are not listed in ascending order, so taking
// the first match would fail.
INSTANTIATE_TEST_SUITE_P(Shortfalls, SuggestionTest,
    testing::Values(SuggestionCase { "EqualIsNotEnough", { 250000, 100000 }, 100000, 250000 },
        SuggestionCase { "NoneAbove", { 100000, 50000 }, 100000, 0 },
        SuggestionCase { "Beyond32Bits", { 5000000000, 3000000000, 2147483648 }, 2147483648, 3000000000 },
        SuggestionCase { "EmptyCatalogue", {}, 1, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

// Deposit, minimum and maximum, followed by everything derived from them. The ratios are fractions
// from 0 to 1, the percentage a whole number.
struct PiggyCase {
    const char* name;
    int64_t deposit, min, max;
    bool breakable, full;
    int32_t percentage;
    float depositRatio, minRatio, fillFromMin;
};

class PiggyRatioTest : public testing::TestWithParam<PiggyCase> {};

TEST_P(PiggyRatioTest, DerivesItsRatiosWithoutDividingByZero)
{
    const auto& c = GetParam();
    PiggyBankData piggy;
    piggy.Deposit = c.deposit;
    piggy.MinDeposit = c.min;
    piggy.MaxDeposit = c.max;
    EXPECT_EQ(piggy.IsUnlockEnabled(), c.breakable);
    EXPECT_EQ(piggy.IsFull(), c.full);
    EXPECT_EQ(piggy.ExtraChipsPercentage(), c.percentage);
    EXPECT_FLOAT_EQ(piggy.DepositRatio(), c.depositRatio);
    EXPECT_FLOAT_EQ(piggy.MinDepositRatio(), c.minRatio);
    EXPECT_FLOAT_EQ(piggy.FillProgressFromMinDeposit(), c.fillFromMin);
}

// Breakable: 150000 / 400000 = 0.375, 100000 / 400000 = 0.25, and from the minimum (150000 -
// 100000) / (400000 - 100000). OverFull gives 300% and not 400%, because the deposit counts only
// up to the maximum: (400000 - 100000) / 100000. OneShort stays at 0 instead of going negative.
// Where a divisor would be 0, as in MinimumIsMaximum and NoCapacity, the ratio is 1, and without a
// minimum the extra is 0%.
INSTANTIATE_TEST_SUITE_P(Deposits, PiggyRatioTest,
    testing::Values(PiggyCase { "Breakable", 150000, 100000, 400000, true, false, 50, 0.375f, 0.25f, 50000.0f / 300000 },
        PiggyCase { "OneShort", 99999, 100000, 400000, false, false, 0, 99999.0f / 400000, 0.25f, 0 },
        PiggyCase { "OverFull", 500000, 100000, 400000, true, true, 300, 1, 0.25f, 1 },
        PiggyCase { "MinimumIsMaximum", 400000, 400000, 400000, true, true, 0, 1, 1, 1 },
        PiggyCase { "NoCapacity", 0, 0, 0, true, true, 0, 1, 1, 1 },
        PiggyCase { "Beyond32Bits", 6000000000, 4000000000, 8000000000, true, false, 50, 0.75f, 0.5f, 0.5f }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PiggyRecordTest, ReadsEveryKeyStrictlyWithExactAmounts)
{
    // 5000000001 fits neither a 32-bit integer nor, exactly, a 32-bit float, so a narrowing
    // anywhere in the reading would show.
    auto piggy = PiggyBankData::FromJson(EconomyFixture::Piggy(5000000001, 5000000000, 9000000000));
    EXPECT_EQ(piggy.Deposit, 5000000001);
    EXPECT_EQ(piggy.IdForStore(), "Piggy_1");
    EXPECT_EQ(piggy.Name(), "Piggy Bank 2");
    // One missing key rejects the whole piggy with an exception, unlike a shop product, which is
    // kept with the fields read so far.
    json missing = EconomyFixture::Piggy(1);
    missing.erase("android_iap_id");
    EXPECT_THROW(PiggyBankData::FromJson(missing), std::exception);
}

class PiggyPushTest : public EconomyFixture {};

TEST_F(PiggyPushTest, ADepositPushTakesOnlyTheDepositAndRaisesTheIncrease)
{
    std::vector<int64_t> increases;
    auto listener = ShopManager::OnPiggyBankUpdated.Subscribe([&](int64_t increase) { increases.push_back(increase); });
    Receive({ { "_c", "us_37" }, { "piggy", Piggy(1) }, { "deposit_amount", 1 } }); // before the sign-in reply: ignored
    LoadCatalogue();
    // This push also carries a minimum of 1 and a maximum of 2, which must be ignored; the minimum
    // is still 100000 at the end.
    Receive({ { "_c", "us_37" }, { "piggy", Piggy(180000, 1, 2) }, { "deposit_amount", 30000 } });
    // The deposit falls from 180000 to 170000, so the event reports 0: neither -10000 nor the 5
    // from deposit_amount. The lower deposit is still taken over.
    Receive({ { "_c", "us_37" }, { "piggy", Piggy(170000) }, { "deposit_amount", 5 } });
    EXPECT_EQ(increases, (std::vector<int64_t> { 30000, 0 }));
    EXPECT_EQ(shop->PiggyBank->Deposit, 170000);
    EXPECT_EQ(shop->PiggyBank->MinDeposit, 100000);
    // The amount in the message is kept apart from the reported increase, so it is 5 here although
    // the increase was 0.
    EXPECT_EQ(shop->LastPiggyDeposit, 5);
}

class CatalogueTest : public EconomyFixture {};

TEST_F(CatalogueTest, ReadsProductsStrictlyAndEndsTheListAtAnElementThatIsNotAnObject)
{
    json shopJson = Catalogue();
    // A product without its tier stays in the list, with the fields read before that key set and
    // the tier at its default.
    shopJson["chips"][1].erase("tier");
    // The 7 is not an object and ends the list, so the valid product added after it is not read
    // and three remain.
    shopJson["chips"].push_back(7);
    shopJson["chips"].push_back(Product(8, 1, 1));
    LoadCatalogue(shopJson);
    ASSERT_EQ(shop->BuyableChipProducts.size(), 3u);
    EXPECT_EQ(shop->BuyableChipProducts[1]->Platform, 2);
    EXPECT_EQ(shop->BuyableChipProducts[1]->Tier, 0); // the read stopped at the missing key
    EXPECT_EQ(shop->BuyableChipProducts[2]->Amount, 3000000000);
    EXPECT_EQ(shop->BuyableGemProducts.size(), 2u);
    EXPECT_EQ(shop->DealChipProduct, nullptr);
}

TEST_F(CatalogueTest, RegistersChipsGemsAndThePiggyBankAndLinksWhatTheStoreKnows)
{
    // Set before loading, because the products are matched with the store during that load.
    store->SetUnknownProducts({ "gin.gems.12" });
    LoadCatalogue();
    // Three chip packs, two gem packs and the piggy, which comes last. The product unknown to the
    // store is among them: it is registered like the others and only fails to be linked.
    ASSERT_EQ(store->Definitions().size(), 6u);
    EXPECT_EQ(store->Definitions().back().Id, "Piggy_1");
    EXPECT_EQ(store->Definitions().back().Title, "Piggy Bank 2");
    EXPECT_TRUE(shop->BuyableChipProducts[0]->IsLinked());
    EXPECT_TRUE(shop->BuyableGemProducts[0]->IsLinked());
    EXPECT_FALSE(shop->BuyableGemProducts[1]->IsLinked());
    ASSERT_TRUE(shop->PiggyBank->BillingProduct);
    EXPECT_TRUE(Console().ContainsText("Total invalid products: 1"));
}

TEST_F(CatalogueTest, WithoutChipProductsNothingIsRegistered)
{
    // The gems are present, yet without chip products even they are not registered with the store.
    LoadCatalogue({ { "chips", json::array() }, { "gems", Catalogue()["gems"] } });
    EXPECT_TRUE(store->Definitions().empty());
    // The service still counts as initialized, so a purchase is not held back but ends in a log,
    // as its product has no link.
    EXPECT_TRUE(shop->IsInitializedService());
    shop->BuyProduct(*shop->BuyableGemProducts[0]);
    EXPECT_TRUE(Console().ContainsText("gin.gems.11 is not linked with any billing product."));
    EXPECT_TRUE(Sent("ia_1").empty());
}

// The build and the role of the user, and whether the test catalogue may be turned on.
struct TestModeCase {
    const char* name;
    bool development;
    bool admin;
    bool enabled;
};

class TestModeTest : public EconomyFixture, public testing::WithParamInterface<TestModeCase> {
protected:
    void TearDown() override
    {
        // The build flavour is static state, so the release case would otherwise carry over into
        // later tests.
        BuildFlavor::SetDevelopmentForTests(true);
        EconomyFixture::TearDown();
    }
};

TEST_P(TestModeTest, TheTestCatalogueIsForAdministratorsOfADevelopmentBuildOnly)
{
    // The regular catalogue is loaded first, so a refused switch can be seen to leave its three
    // chip packs in place.
    LoadCatalogue();
    BuildFlavor::SetDevelopmentForTests(GetParam().development);
    UserManager::Instance()->IsAdmin = GetParam().admin;
    EXPECT_EQ(shop->EnableTestMode(), GetParam().enabled);
    if (!GetParam().enabled) {
        EXPECT_EQ(shop->BuyableChipProducts.size(), 3u);
        return;
    }
    // The 42 test products replace the three regular chip packs and are not added to them.
    ASSERT_EQ(shop->BuyableChipProducts.size(), 42u);
    const auto& last = *shop->BuyableChipProducts.back();
    EXPECT_EQ(last.Id, 42);
    EXPECT_EQ(last.InAppProductId, "ios.vantrel.prod.7.ext.60");
    EXPECT_EQ(last.Amount, 67200000);
    EXPECT_EQ(shop->BuyableChipProducts[1]->Amount, 72000);
    EXPECT_TRUE(last.IsTestProduct);
    EXPECT_EQ(shop->TestPiggyBanks.size(), 7u);
    EXPECT_EQ(shop->TestPiggyBanks[6].IapId, "ios.vantrel.piggy.7");
    // 42 chip products and 7 piggy banks make 49, so the regular products are no longer among the
    // store's definitions.
    EXPECT_EQ(store->Definitions().size(), 49u);
    EXPECT_EQ(shop->SuggestProductToAchieve(1), nullptr); // test products carry no category
}

INSTANTIATE_TEST_SUITE_P(Builds, TestModeTest,
    testing::Values(TestModeCase { "AdminInDevelopment", true, true, true }, TestModeCase { "PlayerInDevelopment", true, false, false },
        TestModeCase { "AdminInRelease", false, true, false }),
    [](const auto& info) { return std::string(info.param.name); });

}
}
