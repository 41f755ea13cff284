/*
 * Ties the economy to the rest of the client and supplies sample content for looking at its
 * screens. AddEconomyToSystems brings the managers up, InstallEconomyAnswers gives the lower
 * layers their answers and sets up billing, and AddEconomyScreens registers the views.
 * ShowEconomySample opens one of those views, for most keys after a loader has fed made-up data to
 * the same managers that real replies fill. The loaders use the shape of the server's JSON, so a
 * changed field name has to be changed here too.
 */
#include "EconomyStartup.h"

#include "PaymentDialogs.h"

#include "account/UserManager.h"
#include "economy/EconomyActionDispatcher.h"
#include "economy/ShopDialogs.h"
#include "economy/ShopManager.h"
#include "economy/CurrencyAddedView.h"
#include "economy/DailyBonusView.h"
#include "economy/PiggyBankView.h"
#include "economy/RewardView.h"
#include "economy/ShopView.h"
#include "economy/LobbyEconomyAnswer.h"
#include "economy/chests/ChestManager.h"
#include "economy/lottery/LotteryView.h"
#include "economy/rewards/RewardCenterView.h"
#include "economy/rewards/RewardManager.h"
#include "economy/vip/VipManager.h"
#include "economy/watchwin/WatchAndEarnView.h"
#include "economy/watchwin/WatchWinManager.h"
#include "economy/vip/VipView.h"
#include "economy/wheel/LuckyWheelManager.h"
#include "economy/wheel/LuckyWheelView.h"
#include "foundation/SystemsTemplate.h"
#include "platform/LocalBilling.h"
#include "table/ending/ChestCatalogue.h"
#include "ui/NavigatorQuestions.h"
#include "ui/ViewManager.h"

namespace qb {

namespace {

// Passes the question on to the shop; null when there is no shop, so callers must expect no
// suggestion.
class ShopProductSuggestion final : public ProductSuggestion {
public:
    std::shared_ptr<const InAppProductData> SuggestedProduct(int64_t chipsRequired) const override
    {
        auto* shop = ShopManager::Instance();
        return shop ? shop->SuggestProductToAchieve(chipsRequired) : nullptr;
    }
};

// The post-game chest card names and pictures a dropped chest from the economy's catalogue.
class EconomyChestCatalogue final : public ChestCatalogue {
public:
    // No value both when the chest manager is absent and when it does not know the id.
    std::optional<ChestKindView> GetChest(int chestId) const override
    {
        auto* chests = ChestManager::Instance();
        const auto chest = chests ? chests->GetChest(chestId) : nullptr;
        if (!chest)
            return std::nullopt;
        return ChestKindView { chest->Name, chest->AssetPath() };
    }
};

}

void AddEconomyToSystems()
{
    // The pointers that Instance returns are dropped: the calls are made to have the managers up
    // early, before anything asks them a question.
    AddSystemsPart([](engine::GameObject& systems) {
        systems.AddComponent<EconomyActionDispatcher>();
        ShopManager::Instance();
        ChestManager::Instance();
        LuckyWheelManager::Instance();
        RewardManager::Instance();
        VipManager::Instance();
        WatchWinManager::Instance();
    });
}

void InstallEconomyAnswers()
{
    ProductSuggestionSeam.Install(std::make_shared<ShopProductSuggestion>());
    ChestCatalogueSeam.Install(std::make_shared<EconomyChestCatalogue>());
    LobbyEconomySeam.Install(std::make_shared<LobbyEconomyAnswer>());
    LobbyRewardStatesSeam.Install(std::make_shared<LobbyRewardStatesAnswer>());
    auto billing = std::make_shared<platform::LocalBilling>();
    // The closure shares ownership of the dialogs, so they live as long as the billing keeps this
    // function. It is set before Install, so the installed store asks before a purchase from the
    // start.
    billing->SetConfirmation([dialogs = std::make_shared<PaymentDialogs>()](const platform::BillingProduct& product,
                                 std::function<void(bool)> answer) { dialogs->Ask(product, std::move(answer)); });
    platform::Billing::Install(billing);
}

namespace {

// Category 1 makes a chip pack and the other value used here, 2, a gem pack. Id 3 with tier 3
// becomes "Chip Pack 3" with the product id "sample.3". Both amounts are equal, so the product
// itself shows no bonus.
nlohmann::json SampleProduct(int id, int64_t amount, int category, int tier, const char* price, int vip)
{
    return { { "id", id }, { "name", (category == 1 ? "Chip Pack " : "Gem Pack ") + std::to_string(tier) }, { "amount", amount },
        { "normal_amount", amount }, { "product_id", "sample." + std::to_string(id) }, { "product_category_id", category },
        { "price", 1 }, { "price_label", price }, { "platform", 2 }, { "tier", tier }, { "vip_points", vip } };
}

// The catalogue a fresh guest of the development server sees.
void LoadSampleCatalogue()
{
    using nlohmann::json;
    // Ids run on from the chips (1 to 6) to the gems (7 to 11), because the product id is built
    // from the id alone and must not occur twice.
    json chips = json::array({ SampleProduct(1, 25000, 1, 1, "0.99", 10), SampleProduct(2, 150000, 1, 2, "4.99", 50),
        SampleProduct(3, 400000, 1, 3, "9.99", 100), SampleProduct(4, 1000000, 1, 4, "19.99", 200),
        SampleProduct(5, 2500000, 1, 5, "49.99", 500), SampleProduct(6, 6000000, 1, 6, "99.99", 1000) });
    json gems = json::array({ SampleProduct(7, 20, 2, 1, "1.99", 20), SampleProduct(8, 60, 2, 2, "4.99", 50),
        SampleProduct(9, 150, 2, 3, "9.99", 100), SampleProduct(10, 400, 2, 4, "19.99", 200),
        SampleProduct(11, 1000, 2, 5, "49.99", 500) });
    // The deal sells the product id of the third chip pack at the same price but with 600000 chips
    // instead of 400000, half as much again. Both parts of the deal must carry the same amount.
    json deal = { { "data", { { "id", 1 }, { "product_id", "sample.3" }, { "chips", 600000 }, { "normal_chips", 400000 },
                                { "expires_at", "" }, { "price", "9.99" } } },
        { "product", SampleProduct(3, 600000, 1, 3, "9.99", 100) } };
    // The deposit of 150000 lies between the minimum of 100000 and the maximum of 400000, so the
    // bank is neither too empty nor full.
    json piggy = { { "id", 1 }, { "tier", 1 }, { "deposit", 150000 }, { "min_deposit", 100000 }, { "max_deposit", 400000 },
        { "price_label", "4.99" }, { "android_iap_id", "sample.piggy" } };
    if (auto* shop = ShopManager::Instance())
        shop->Init({ { "chips", chips }, { "gems", gems }, { "deal_chips", deal } }, piggy);
}

// Day 3 of a week's streak, today's reward ready.
void LoadSampleStreak()
{
    using nlohmann::json;
    json days = json::array();
    // One amount for each day from 1 to 7, read at day - 1: day 3 gives 2000. A longer week needs
    // more entries here.
    const int amounts[] = { 1000, 1500, 2000, 3000, 4000, 5000, 10000 };
    for (int day = 1; day <= 7; ++day)
        days.push_back({ { "day_index", day }, { "reward_amount", amounts[day - 1] }, { "reward_type", "chip" } });
    // The fields have to agree with each other: a wait of 0 goes with a reward that is ready.
    if (auto* user = UserManager::Instance())
        user->DailyBonusProgress = json { { "rewards", days },
            { "progress", { { "next_available_in", 0 }, { "day_index", 3 }, { "is_reward_ready", true }, { "is_ad_bonus_collectable", true } } } };
}

// A free spin ready, three mega wheels and one Gold token owned.
void LoadSampleWheel()
{
    using nlohmann::json;
    const int64_t free[] = { 500, 1000, 1500, 2500, 5000, 7500, 10000, 25000 };
    // Builds the eight slots of one wheel. With a list it takes the amounts from there, which must
    // hold eight; with null it grows them by the square of the position. Gold has id 2 and base
    // 20000, so its slots run from 20000 over 80000 up to 1280000. Slot ids start at the wheel's
    // id times 100, so Gold has 201 to 208 and the free wheel, with id 0, has 1 to 8.
    auto slots = [](int megaSpinId, int64_t base, const int64_t* amounts) {
        json list = json::array();
        for (int i = 0; i < 8; ++i)
            list.push_back({ { "id", megaSpinId * 100 + i + 1 }, { "reward_amount", amounts ? amounts[i] : base * (i + 1) * (i + 1) },
                { "reward_type", "chip" }, { "is_mega", megaSpinId > 0 }, { "mega_spin_id", megaSpinId } });
        return list;
    };
    json catalogue = json::array();
    const char* names[] = { "Silver", "Gold", "Diamond" };
    const char* prices[] = { "1.99", "4.99", "9.99" };
    // Ids start at 1 and the name and price lists at 0, hence id - 1. The id also serves as the
    // tier.
    for (int id = 1; id <= 3; ++id)
        catalogue.push_back({ { "id", id }, { "display_name", names[id - 1] }, { "tier", id }, { "rewards", slots(id, 10000 * id, nullptr) },
            { "android_price_label", prices[id - 1] }, { "android_iap_id", "sample.megaspin." + std::to_string(id) } });
    // A wait of 0 makes the free spin ready now, and the interval of 14400000 ms is four hours.
    // The owned token has its own id, 1, and points to Gold through mega_spin_id 2.
    if (auto* wheel = LuckyWheelManager::Instance())
        wheel->Authorized({ { "progress", { { "next_free_spin_in", 0 } } }, { "free_rewards", slots(0, 0, free) },
            { "mega_spin_list", catalogue }, { "user_mega_spins", json::array({ { { "id", 1 }, { "mega_spin_id", 2 } } }) },
            { "interval_free_ms", 14400000 } });
}

// Three vaults and keys for the first two.
void LoadSampleVaults()
{
    using nlohmann::json;
    // Twelve tokens cover the vaults that cost 5 and 10 but not the one that costs 25, so the
    // screen shows both cases. This overwrites the chips and tokens of the current user.
    if (auto* user = UserManager::Instance()) {
        user->SetChips(125400);
        user->SetRewardTokens(12);
    }
    if (auto* rewards = RewardManager::Instance())
        rewards->Init(json::array({ { { "id", 1 }, { "color", "Bronze" }, { "reward_min", 5000 }, { "reward_max", 20000 }, { "tokens", 5 } },
            { { "id", 2 }, { "color", "Silver" }, { "reward_min", 25000 }, { "reward_max", 100000 }, { "tokens", 10 } },
            { { "id", 3 }, { "color", "Gold" }, { "reward_min", 150000 }, { "reward_max", 1000000 }, { "tokens", 25 } } }));
}

// A five-level ladder with the player two thirds of the way through the second level.
void LoadSampleVip()
{
    using nlohmann::json;
    const char* names[] = { "Bronze", "Silver", "Gold", "Platinum", "Diamond" };
    // The points at which each level starts, in rising order. Each level also takes the next entry
    // as its goal: Silver starts at 500 and has next_points 2000.
    const int points[] = { 0, 500, 2000, 6000, 15000 };
    json levels = json::array();
    for (int i = 0; i < 5; ++i) {
        json level = { { "id", i + 1 }, { "name", std::string(names[i]) + " VIP" }, { "tier", i + 1 }, { "points", points[i] },
            { "is_max", i == 4 }, { "purchase_reward", 5 * (i + 1) }, { "lucky_wheel_reward", 4 * (i + 1) },
            { "daily_reward", 10 * (i + 1) } };
        // The last level has no next entry to read, so it gets no next_points and is marked is_max
        // instead.
        if (i < 4)
            level["next_points"] = points[i + 1];
        levels.push_back(level);
    }
    if (auto* vip = VipManager::Instance())
        vip->Authorized(levels);
    // 1500 points are 1000 into Silver's span of 1500, from 500 to 2000, which gives the two
    // thirds. A change to the ladder above moves this share.
    if (auto* user = UserManager::Instance())
        user->SetVipPoints(1500);
}

// Four steps, the second to watch next.
void LoadSampleWatchWin()
{
    using nlohmann::json;
    json steps = json::array();
    // The third amount is small because that step pays gems; the i == 2 below has to stay in line
    // with its place in this list.
    const int amounts[] = { 500, 1000, 5, 2500 };
    for (int i = 0; i < 4; ++i)
        steps.push_back({ { "id", i + 1 }, { "index", i }, { "reward_amount", amounts[i] }, { "reward_type", i == 2 ? "gem" : "chip" } });
    // The step index counts from 0, so 1 is the second step. The progress renews in 3600000 ms,
    // one hour.
    if (auto* watchWin = WatchWinManager::Instance())
        watchWin->Authorized({ { "progress", { { "id", 1 }, { "current_step_index", 1 }, { "renews_in", 3600000 }, { "is_completed", false } } },
            { "list", steps } });
}

}

// Sample data is loaded before the view is shown, so that the view finds it when it opens. The
// data goes into the live managers and stays there after the screen closes. Reward and
// CurrencyAddedView go through the navigator's own calls, which take the amounts directly.
bool ShowEconomySample(ViewManager& navigator, ViewKey key)
{
    switch (key) {
    case ViewKey::Shop: LoadSampleCatalogue(); navigator.Show(key); return true;
    case ViewKey::Purchased: {
        LoadSampleCatalogue();
        // The list is filled by the loader one line above, and index 2 needs at least three chip
        // products in it. The variable's type is written out so that the view is handed a pointer
        // to const product data.
        std::shared_ptr<const InAppProductData> product = ShopManager::Instance()->BuyableChipProducts[2];
        navigator.Show(key, product);
        return true;
    }
    case ViewKey::NotEnoughChips: {
        LoadSampleCatalogue();
        NotEnoughChipsViewExtras extras;
        extras.ChipsRequired = 120000;
        // The shop is asked with the same amount the extras carry, so the suggestion fits the
        // shortage on the screen. It needs the catalogue to be loaded already.
        extras.SuggestedProduct = ShopManager::Instance()->SuggestProductToAchieve(extras.ChipsRequired);
        navigator.Show(key, extras);
        return true;
    }
    case ViewKey::Reward: navigator.RewardAdded(12500, 5, 3, 0); return true;
    case ViewKey::PiggyBank: LoadSampleCatalogue(); navigator.Show(key); return true;
    case ViewKey::DailyBonus: LoadSampleStreak(); navigator.Show(key); return true;
    case ViewKey::LuckyWheel: LoadSampleWheel(); navigator.Show(key); return true;
    case ViewKey::RewardCenter: LoadSampleVaults(); navigator.Show(key); return true;
    case ViewKey::Vip: LoadSampleVip(); navigator.Show(key); return true;
    case ViewKey::WatchAndEarn: LoadSampleWatchWin(); navigator.Show(key); return true;
    case ViewKey::Lottery: navigator.Show(key); return true;
    // The braces make the amount a 64-bit integer; a plain 150000 would be passed as an int. It
    // equals the deposit of the sample piggy bank.
    case ViewKey::PiggyBroken: navigator.Show(key, int64_t { 150000 }); return true;
    case ViewKey::CurrencyAddedView: navigator.CurrencyAdded(2500, 0, true, { 960, 540, 0 }, false); return true;
    default: return false;
    }
}

// Registers one view for each key that ShowEconomySample handles; a new economy screen needs an
// entry in both.
void AddEconomyScreens(ViewManager& navigator, engine::GameObject& popupCanvas, engine::GameObject& flyInCanvas)
{
    navigator.AddView(BuildShopView(&popupCanvas));
    navigator.AddView(BuildPurchasedView(&popupCanvas));
    navigator.AddView(BuildNotEnoughChipsView(&popupCanvas));
    navigator.AddView(BuildRewardView(&popupCanvas));
    navigator.AddView(BuildCurrencyAddedView(&flyInCanvas));
    navigator.AddView(BuildPiggyBankView(&popupCanvas));
    navigator.AddView(BuildPiggyBrokenView(&popupCanvas));
    navigator.AddView(BuildDailyBonusView(&popupCanvas));
    navigator.AddView(BuildLuckyWheelView(&popupCanvas));
    navigator.AddView(BuildRewardCenterView(&popupCanvas));
    navigator.AddView(BuildVipView(&popupCanvas));
    navigator.AddView(BuildWatchAndEarnView(&popupCanvas));
    navigator.AddView(BuildLotteryView(&popupCanvas));
}

}
