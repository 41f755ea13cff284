#include "EconomyStartup.h"

#include "account/UserManager.h"
#include "economy/EconomyActionDispatcher.h"
#include "economy/ShopDialogs.h"
#include "economy/ShopManager.h"
#include "economy/CurrencyAddedView.h"
#include "economy/DailyBonusView.h"
#include "economy/PiggyBankView.h"
#include "economy/RewardView.h"
#include "economy/ShopView.h"
#include "economy/chests/ChestManager.h"
#include "foundation/SystemsTemplate.h"
#include "platform/LocalBilling.h"
#include "table/ending/ChestCatalogue.h"
#include "ui/NavigatorQuestions.h"
#include "ui/ViewManager.h"

namespace qb {

namespace {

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
    std::optional<ChestKindView> GetChest(int chestId) const override
    {
        auto* chests = ChestManager::Instance();
        const auto chest = chests ? chests->GetChest(chestId) : nullptr;
        if (!chest)
            return std::nullopt;
        return ChestKindView { chest->Name, chest->AssetPath() };
    }
};

// The local store asks the player in a plain dialog before it takes a payment.
void ConfirmInDialog(const platform::BillingProduct& product, std::function<void(bool)> answer)
{
    auto* views = ViewManager::Instance();
    if (!views) {
        answer(false);
        return;
    }
    const std::string title = product.Title.empty() ? product.StoreProductId : product.Title;
    views->AlertUnclosable("Confirm Purchase", "Buy " + title + "? This store is a local stand-in: no money is taken.",
        "BUY", [answer] { answer(true); }, "CANCEL", [answer] { answer(false); });
}

}

void AddEconomyToSystems()
{
    static bool added = false;
    if (added)
        return;
    added = true;
    AddSystemsPart([](engine::GameObject& systems) {
        systems.AddComponent<EconomyActionDispatcher>();
        ShopManager::Instance();
        ChestManager::Instance();
    });
}

void InstallEconomyAnswers()
{
    ProductSuggestionSeam.Install(std::make_shared<ShopProductSuggestion>());
    ChestCatalogueSeam.Install(std::make_shared<EconomyChestCatalogue>());
    auto billing = std::make_shared<platform::LocalBilling>();
    billing->SetConfirmation(ConfirmInDialog);
    platform::Billing::Install(billing);
}

namespace {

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
    json chips = json::array({ SampleProduct(1, 25000, 1, 1, "0.99", 10), SampleProduct(2, 150000, 1, 2, "4.99", 50),
        SampleProduct(3, 400000, 1, 3, "9.99", 100), SampleProduct(4, 1000000, 1, 4, "19.99", 200),
        SampleProduct(5, 2500000, 1, 5, "49.99", 500), SampleProduct(6, 6000000, 1, 6, "99.99", 1000) });
    json gems = json::array({ SampleProduct(7, 20, 2, 1, "1.99", 20), SampleProduct(8, 60, 2, 2, "4.99", 50),
        SampleProduct(9, 150, 2, 3, "9.99", 100), SampleProduct(10, 400, 2, 4, "19.99", 200),
        SampleProduct(11, 1000, 2, 5, "49.99", 500) });
    json deal = { { "data", { { "id", 1 }, { "product_id", "sample.3" }, { "chips", 600000 }, { "normal_chips", 400000 },
                                { "expires_at", "" }, { "price", "9.99" } } },
        { "product", SampleProduct(3, 600000, 1, 3, "9.99", 100) } };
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
    const int amounts[] = { 1000, 1500, 2000, 3000, 4000, 5000, 10000 };
    for (int day = 1; day <= 7; ++day)
        days.push_back({ { "day_index", day }, { "reward_amount", amounts[day - 1] }, { "reward_type", "chip" } });
    if (auto* user = UserManager::Instance())
        user->DailyBonusProgress = json { { "rewards", days },
            { "progress", { { "next_available_in", 0 }, { "day_index", 3 }, { "is_reward_ready", true }, { "is_ad_bonus_collectable", true } } } };
}

}

bool ShowEconomySample(ViewManager& navigator, ViewKey key)
{
    switch (key) {
    case ViewKey::Shop: LoadSampleCatalogue(); navigator.Show(key); return true;
    case ViewKey::Purchased: {
        LoadSampleCatalogue();
        std::shared_ptr<const InAppProductData> product = ShopManager::Instance()->BuyableChipProducts[2];
        navigator.Show(key, product);
        return true;
    }
    case ViewKey::NotEnoughChips: {
        LoadSampleCatalogue();
        NotEnoughChipsViewExtras extras;
        extras.ChipsRequired = 120000;
        extras.SuggestedProduct = ShopManager::Instance()->SuggestProductToAchieve(extras.ChipsRequired);
        navigator.Show(key, extras);
        return true;
    }
    case ViewKey::Reward: navigator.RewardAdded(12500, 5, 3, 0); return true;
    case ViewKey::PiggyBank: LoadSampleCatalogue(); navigator.Show(key); return true;
    case ViewKey::DailyBonus: LoadSampleStreak(); navigator.Show(key); return true;
    case ViewKey::PiggyBroken: navigator.Show(key, int64_t { 150000 }); return true;
    case ViewKey::CurrencyAddedView: navigator.CurrencyAdded(2500, 0, true, { 960, 540, 0 }, false); return true;
    default: return false;
    }
}

void AddEconomyScreens(ViewManager& navigator, engine::GameObject& popupCanvas)
{
    navigator.AddView(BuildShopView(&popupCanvas));
    navigator.AddView(BuildPurchasedView(&popupCanvas));
    navigator.AddView(BuildNotEnoughChipsView(&popupCanvas));
    navigator.AddView(BuildRewardView(&popupCanvas));
    navigator.AddView(BuildCurrencyAddedView(&popupCanvas));
    navigator.AddView(BuildPiggyBankView(&popupCanvas));
    navigator.AddView(BuildPiggyBrokenView(&popupCanvas));
    navigator.AddView(BuildDailyBonusView(&popupCanvas));
}

}
