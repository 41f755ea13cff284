/*
 * Keeps the shop catalogue and takes purchases from order to verified finish. Init reads the
 * server's chips, gems, deal and piggy bank and registers them with the billing service, whose
 * answer links a billing product to each entry. BuyProduct asks the server for an order,
 * ContinuePurchase starts the payment for it, and transaction updates lead to verification by the
 * server. MarkPurchaseVerified then finishes the transaction and, for chips and gems, opens the
 * thanks. _pendingTransactions holds what awaits a verdict.
 */
#include "economy/ShopManager.h"

#include "account/UserManager.h"
#include "economy/wheel/LuckyWheelManager.h"
#include "engine/Debug.h"
#include "engine/DelayedCall.h"
#include "foundation/BuildFlavor.h"
#include "foundation/Constants.h"
#include "foundation/JsonExtensions.h"
#include "foundation/MobileDeviceHelper.h"
#include "net/UserActionDispatcher.h"
#include "net/UserServices.h"
#include "ui/ViewManager.h"

#include <fmt/format.h>

#include <algorithm>

namespace qb {

using engine::Debug;
using nlohmann::json;
using platform::Billing;
using platform::TransactionState;

namespace {

ViewManager* Views() { return ViewManager::Instance(); }

void HideLoader()
{
    if (auto* views = Views())
        views->HideLoader();
}

void AlertCannotMakePayments()
{
    if (auto* views = Views())
        views->Alert("Cannot make payments", "User cannot make payments.", "OK");
}

// The store's id comes first and the catalogue's own id second; DefinitionOf fills the fields in
// the same order.
std::vector<platform::BillingProductDefinition> DefinitionsOf(const ProductList& products)
{
    std::vector<platform::BillingProductDefinition> definitions;
    for (const auto& product : products)
        definitions.push_back({ product->IdForStore(), product->InAppProductId, product->Name });
    return definitions;
}

const std::vector<MegaSpinPtr>& MegaSpins()
{
    // A reference is returned, so the empty list has to outlive the call; a local one would dangle
    // when no wheel exists.
    static const std::vector<MegaSpinPtr> none;
    auto* wheel = LuckyWheelManager::Instance();
    return wheel ? wheel->MegaSpinList : none;
}

platform::BillingProductDefinition DefinitionOf(const PiggyBankData& piggy)
{
    return { piggy.IdForStore(), piggy.IapId, piggy.Name() };
}

}

void ShopManager::Awake()
{
    _dispatcherListeners += UserActionDispatcher::WhenShopReceived.Subscribe(
        [this](const json& shop, const json& piggyBank) { Init(shop, piggyBank); });
}

void ShopManager::OnEnable()
{
    Billing& billing = Billing::Current();
    _billingListeners += billing.OnInitializeStoreComplete.Subscribe(
        [this](const auto& result, const auto& error) { OnInitializeStoreComplete(result, error); });
    _billingListeners += billing.OnTransactionStateChange.Subscribe(
        [this](const std::vector<platform::TransactionPtr>& transactions) { OnTransactionStateChange(transactions); });
    _billingListeners += billing.OnRestorePurchasesComplete.Subscribe([] {});
}

void ShopManager::OnDestroy()
{
    // The delayed call captures this, so it must not fire after the manager is gone.
    _reInitWait.Kill();
    _dispatcherListeners.Reset();
    MonoSingleton::OnDestroy();
}

void ShopManager::Init(const json& shop, const json& piggyBank)
{
    // The piggy bank, chips and gems are read in separate try blocks, so bad data in one does not
    // keep the others from loading. An unreadable piggy bank is cleared, while chips and gems keep
    // their former list if parsing throws before the assignment.
    try {
        PiggyBank = PiggyBankData::FromJson(piggyBank);
    } catch (const std::exception& error) {
        Debug::LogException(error, "Error reading the piggy bank.");
        PiggyBank.reset();
    }
    try {
        if (shop.contains("chips")) {
            BuyableChipProducts = InAppProductData::FromJArray(&shop.at("chips"));
            Debug::Log(fmt::format("There are {0} chip products.", BuyableChipProducts.size()));
            if (const auto* deal = JsonExtensions::TryGetJson(shop, "deal_chips")) {
                // A deal with a product replaces the current one. One with "wait" clears it and
                // notes when the next comes. With neither key the old deal stays, and with no deal
                // entry at all it is cleared.
                if (deal->contains("product")) {
                    DealChipProduct = DealProductData::FromJson(*deal);
                } else if (deal->contains("wait")) {
                    DealChipProduct.reset();
                    NextChipDealAvailableAt = JsonExtensions::GetString(*deal, "next_available_at");
                }
            } else {
                DealChipProduct.reset();
            }
        }
    } catch (const std::exception& error) {
        Debug::LogException(error, "Error initializing buyable products.");
    }
    try {
        // A message without gems leaves the earlier gem list in place.
        if (shop.contains("gems")) {
            BuyableGemProducts = InAppProductData::FromJArray(&shop.at("gems"));
            Debug::Log(fmt::format("There are {0} gem products.", BuyableGemProducts.size()));
        }
    } catch (const std::exception& error) {
        Debug::LogException(error, "Error initializing gems.");
    }
    Debug::Log("Initializing billing service.");
    InitBillingService();
}

void ShopManager::InitBillingService()
{
    // Init runs for every shop message, but the store is set up only once, until
    // ReInitializeBillingService clears the flag.
    if (_isInitializedService)
        return;
    if (BuyableChipProducts.empty()) {
        _isInitializedService = true;
        return;
    }
    // One registration covers packs, gems, mega spins and the piggy bank, because the definitions
    // are handed to the store as a single list.
    auto definitions = DefinitionsOf(BuyableChipProducts);
    for (auto& definition : DefinitionsOf(BuyableGemProducts))
        definitions.push_back(std::move(definition));
    // The spins are taken from the wheel as it is at this moment; without a wheel, none are
    // registered.
    for (const auto& megaSpin : MegaSpins())
        definitions.push_back({ megaSpin->IdForStore(), megaSpin->PlatformSpecificIapId(), megaSpin->DisplayName });
    if (PiggyBank)
        definitions.push_back(DefinitionOf(*PiggyBank));
    RegisterDefinitions(definitions);
    _isInitializedService = true;
}

void ShopManager::RegisterDefinitions(const std::vector<platform::BillingProductDefinition>& definitions)
{
    // An exception is logged and goes no further, so InitBillingService still sets its flag and a
    // new attempt has to come through ReInitializeBillingService.
    try {
        Billing::Current().InitializeStore(definitions);
    } catch (const std::exception& error) {
        Debug::LogException(error, "Exception at initializing store.");
    }
}

void ShopManager::OnInitializeStoreComplete(const std::optional<platform::StoreInitializeResult>& result,
    const std::optional<std::string>& error)
{
    if (error) {
        Debug::LogError("Store initialization failed with error. Error: " + *error);
    } else if (result) {
        Debug::Log("Store initialized successfully.");
        Debug::Log("Total products fetched: " + std::to_string(result->Products.size()));
        Debug::Log("Below are the available products:");
        for (const auto& product : result->Products) {
            // The try stands inside the loop so that one product that cannot be linked does not
            // stop the rest.
            try {
                LinkBillingProduct(product);
            } catch (const std::exception& exception) {
                Debug::LogException(exception, "Error at linking product!");
            }
        }
    }
    // Checked apart from the success branch, as a store can return valid products and rejected ids
    // together.
    if (result && !result->InvalidProductIds.empty()) {
        Debug::LogError("Total invalid products: " + std::to_string(result->InvalidProductIds.size()));
        Debug::Log("Here are the invalid product ids:");
        for (size_t i = 0; i < result->InvalidProductIds.size(); ++i)
            Debug::Log(fmt::format("[{0}]: {1}", i, result->InvalidProductIds[i]));
    }
    // Runs after a failed start too, and picks up paid purchases left unfinished, for example when
    // the app closed before the server's verdict.
    VerifyPendingTransactions();
}

// Finds the catalogue entry whose id equals the store product's id and attaches the product to it.
// The first match wins, in the order chips, gems, mega spins, piggy bank, test piggy banks; an
// unknown id changes nothing.
void ShopManager::LinkBillingProduct(const platform::BillingProductPtr& product)
{
    if (!product)
        return;
    const std::string& id = product->StoreProductId;
    Debug::Log(id);
    // The lists are const here, but their elements are shared pointers to mutable products, so the
    // link can still be written.
    for (const ProductList* list : { &BuyableChipProducts, &BuyableGemProducts }) {
        auto found = std::find_if(list->begin(), list->end(), [&](const auto& item) { return item->InAppProductId == id; });
        if (found != list->end()) {
            (*found)->BillingProduct = product;
            return;
        }
    }
    for (const auto& megaSpin : MegaSpins())
        if (megaSpin->PlatformSpecificIapId() == id) {
            megaSpin->BillingProduct = product;
            return;
        }
    if (PiggyBank && PiggyBank->IapId == id) {
        PiggyBank->BillingProduct = product;
        // Piggy banks are also entered in a map by id, the test ones included.
        _piggyBankBillingProductMap[id] = product;
        return;
    }
    for (auto& piggy : TestPiggyBanks)
        if (piggy.IapId == id) {
            piggy.BillingProduct = product;
            _piggyBankBillingProductMap[id] = product;
            return;
        }
}

void ShopManager::BuyProduct(const InAppProductData& product)
{
    const bool canPay = Billing::Current().CanMakePayments();
    // A real product needs its billing product before it can be ordered. The tap is not retried:
    // the store is set up again, and the player has to buy once more after linking. Test products
    // pass without a link.
    if (!product.IsLinked() && !product.IsTestProduct) {
        const std::string message = product.InAppProductId + " is not linked with any billing product.";
        if (auto* views = Views())
            views->TestAlert("Not Linked", message, "OK");
        Debug::LogError(message);
        ReInitializeBillingService();
        return;
    }
    // Test products stop here silently, while a real one tells the player.
    if (!canPay) {
        if (!product.IsTestProduct)
            AlertCannotMakePayments();
        return;
    }
    // No payment starts yet; it begins in ContinuePurchase, which needs the order's id.
    UserServices::CreateMobileOrder(product.InAppProductId);
}

// Looks through the same kinds of entry as LinkBillingProduct and returns what was linked. A
// matching entry without a link gives null, which the caller cannot tell from an unknown id.
platform::BillingProductPtr ShopManager::FindBillingProduct(const std::string& storeProductId) const
{
    for (const ProductList* list : { &BuyableChipProducts, &BuyableGemProducts }) {
        auto found = std::find_if(list->begin(), list->end(), [&](const auto& item) { return item->InAppProductId == storeProductId; });
        if (found != list->end())
            return (*found)->BillingProduct;
    }
    // The comparison goes through the linked product, so an unlinked piggy bank is skipped and the
    // search goes on.
    if (PiggyBank && PiggyBank->BillingProduct && PiggyBank->BillingProduct->StoreProductId == storeProductId)
        return PiggyBank->BillingProduct;
    for (const auto& piggy : TestPiggyBanks)
        if (piggy.IapId == storeProductId)
            return piggy.BillingProduct;
    for (const auto& megaSpin : MegaSpins())
        if (megaSpin->PlatformSpecificIapId() == storeProductId)
            return megaSpin->BillingProduct;
    return nullptr;
}

void ShopManager::ContinuePurchase(const std::string& orderId, const std::string& storeProductId)
{
    const auto product = FindBillingProduct(storeProductId);
    // Without a product nothing is touched: LastOrderId keeps its value and no loader appears that
    // would have to be hidden.
    if (!product) {
        Debug::LogError("BillingProduct with " + storeProductId + " not found!");
        return;
    }
    LastOrderId = orderId;
    // The loader goes up before the store is called, and the transaction updates take it down
    // again for every state but Purchasing.
    if (auto* views = Views())
        views->ShowLoader(PurchasingText);
    Billing::Current().BuyProduct(*product, 1, orderId);
}

void ShopManager::OnTransactionStateChange(const std::vector<platform::TransactionPtr>& transactions)
{
    for (const auto& transaction : transactions) {
        if (!transaction)
            continue;
        switch (transaction->State) {
        case TransactionState::Failed:
            if (auto* views = Views())
                views->Alert("Purchase Failed", "No payment is made on your side.", "OK");
            Debug::Log(fmt::format("Buy product with id:{0} failed with error. Error: {1}", transaction->Payment.ProductId,
                transaction->Error));
            // A failed payment needs no verdict from the server, so it is finished at once as
            // unverified, which also keeps the thanks from opening.
            FinishTransaction(transaction, false);
            HideLoader();
            break;
        case TransactionState::Purchased:
            Debug::Log(fmt::format("Buy product with id:{0} finished successfully.", transaction->Payment.ProductId));
            // The purchase is only sent for verification here. It stays unfinished until
            // MarkPurchaseVerified brings the result, so an interrupted check can be repeated from
            // the store's pending list.
            VerifyPendingTransactions();
            HideLoader();
            break;
        case TransactionState::Deferred:
            // The payment waits for someone's approval; the store tells again when it is decided.
            Debug::Log("Transaction state changed to Deferred");
            HideLoader();
            if (auto* views = Views())
                views->Toast("Your purchase is waiting for approval.");
            break;
        case TransactionState::Refunded:
            Debug::Log("Transaction state changed to Refunded");
            HideLoader();
            if (auto* views = Views())
                views->Toast("The payment was refunded.");
            break;
        case TransactionState::Restored:
            Debug::Log("Transaction state changed to Restored");
            HideLoader();
            break;
        // The payment is still under way, so this is the one state that leaves the loader up.
        case TransactionState::Purchasing:
            Debug::Log("Transaction state changed to Purchasing");
            break;
        }
    }
}

void ShopManager::VerifyPendingTransactions()
{
    Debug::Log("Verifying pending transactions");
    // The store's list is the source, not _pendingTransactions, so purchases from an earlier
    // session are found as well.
    const auto unfinished = Billing::Current().GetPendingTransactions();
    for (const auto& transaction : unfinished) {
        // Only a paid purchase carries a proof to verify; the store keeps the others to itself.
        if (!transaction || transaction->State != TransactionState::Purchased)
            continue;
        Debug::Log("Verifying transaction = " + transaction->Id);
        // The tag is sent as the order id. It is optional, so a transaction can reach the server
        // without one.
        const std::optional<std::string>& orderId = transaction->Payment.Tag;
        const std::string& productId = transaction->Payment.StoreProductId;
        // The desktop client verifies as Android does, so no build skips the server's verdict.
        if (MobileDeviceHelper::IsIOS())
            UserServices::VerifyIOSPurchase(orderId, productId, transaction->Receipt, transaction->Id);
        else
            UserServices::VerifyAndroidPurchase(orderId, productId, transaction->AndroidPurchaseData,
                transaction->AndroidSignature, transaction->Id);
        // The same transaction can turn up in several passes, and this check keeps it in the list
        // once. It must be held here, or MarkPurchaseVerified would not find it.
        if (!GetPendingTransaction(transaction->Id))
            _pendingTransactions.push_back(transaction);
    }
}

platform::TransactionPtr ShopManager::GetPendingTransaction(const std::string& transactionId) const
{
    auto found = std::find_if(_pendingTransactions.begin(), _pendingTransactions.end(),
        [&](const auto& transaction) { return transaction->Id == transactionId; });
    return found == _pendingTransactions.end() ? nullptr : *found;
}

void ShopManager::MarkPurchaseVerified(const std::string& transactionId, bool verified)
{
    // This copy of the shared pointer keeps the transaction alive while FinishTransaction erases
    // the list's own entry.
    auto transaction = GetPendingTransaction(transactionId);
    if (!transaction) {
        Debug::LogError("No pending transaction with id " + transactionId + " to mark verified.");
        return;
    }
    // A rejected purchase is finished as well, so it leaves the pending list and is not offered
    // for verification from there again.
    FinishTransaction(transaction, verified);
}

void ShopManager::FinishTransaction(const platform::TransactionPtr& transaction, bool verified)
{
    Debug::Log("Entered FinishTransaction");
    if (!transaction) {
        Debug::LogError("Billing transaction is null at FinishTransaction!");
        return;
    }
    Debug::Log("Finishing transaction " + transaction->Id + " isVerified = " + (verified ? "True" : "False"));
    // The verdict is written before the transaction goes to the billing service, which receives
    // the same object and can read it there.
    transaction->VerificationState = verified ? platform::ReceiptVerificationState::Success : platform::ReceiptVerificationState::Failed;
    Billing::Current().FinishTransactions({ transaction });
    auto pending = std::find_if(_pendingTransactions.begin(), _pendingTransactions.end(),
        [&](const auto& held) { return held->Id == transaction->Id; });
    // A failed payment was usually never held here, so a missing entry is normal.
    if (pending != _pendingTransactions.end())
        _pendingTransactions.erase(pending);
    if (!verified)
        return;
    // The search covers chips and gems only, so a verified piggy bank or mega spin opens no thanks
    // from here. The conversion to a pointer to const is needed because PurchasedView casts its
    // extras to exactly that type.
    if (auto product = FindProductWithInAppProductId(transaction->Payment.StoreProductId))
        if (auto* views = Views())
            views->Show(ViewKey::Purchased, std::shared_ptr<const InAppProductData>(product));
}

std::shared_ptr<InAppProductData> ShopManager::FindProductWithInAppProductId(const std::string& storeProductId) const
{
    for (const ProductList* list : { &BuyableChipProducts, &BuyableGemProducts }) {
        auto found = std::find_if(list->begin(), list->end(), [&](const auto& item) { return item->InAppProductId == storeProductId; });
        if (found != list->end())
            return *found;
    }
    return nullptr;
}

void ShopManager::ReInitializeBillingService()
{
    // Limits repeated taps on an unlinked product: after one new setup, further calls do nothing
    // until ReInitDelay has passed.
    if (!_reInitEnabled)
        return;
    // InitBillingService returns at once while this flag is set, so it has to be cleared first.
    _isInitializedService = false;
    InitBillingService();
    _reInitEnabled = false;
    // The handle is kept so that OnDestroy can cancel the wait.
    _reInitWait = engine::DelayedCall(ReInitDelay, [this] { _reInitEnabled = true; }, true);
}

void ShopManager::UpdatePiggyProgress(const std::optional<PiggyBankData>& pushed, int64_t amountDeposited)
{
    // Progress needs both the pushed data and a piggy bank already loaded; otherwise no event is
    // raised.
    if (!pushed || !PiggyBank)
        return;
    // The old deposit is read before it is overwritten, since the event carries the difference.
    const int64_t old = PiggyBank->Deposit;
    LastPiggyDeposit = amountDeposited;
    // Only the deposit is taken over, so the billing product linked to the current piggy bank is
    // kept.
    PiggyBank->Deposit = pushed->Deposit;
    // Listeners get the growth and never a negative number: from 500 to 800 raises 300, from 800
    // to 0 raises 0.
    OnPiggyBankUpdated.Raise(PiggyBank->Deposit > old ? PiggyBank->Deposit - old : 0);
}

std::shared_ptr<const InAppProductData> ShopManager::SuggestProductToAchieve(int64_t requiredChips) const
{
    // The packs are copied so that sorting them does not change the order of the catalogue. The
    // copies are shared pointers, so the products themselves stay the same.
    ProductList chips;
    std::copy_if(BuyableChipProducts.begin(), BuyableChipProducts.end(), std::back_inserter(chips),
        [](const auto& product) { return product->IsChips(); });
    std::sort(chips.begin(), chips.end(), [](const auto& a, const auto& b) { return a->Amount < b->Amount; });
    // In ascending order, the first amount strictly above the need is the smallest such pack: with
    // packs of 60000, 450000 and 1400000, a need of 100000 gives 450000. When no pack is larger
    // the result is null.
    auto found = std::find_if(chips.begin(), chips.end(), [&](const auto& product) { return product->Amount > requiredChips; });
    return found == chips.end() ? nullptr : *found;
}

// Replaces the chip catalogue with 42 generated products, seven tiers in six variants, and adds
// seven test piggy banks. Gems are left alone. It returns false before changing anything unless a
// signed-in administrator uses a development build.
bool ShopManager::EnableTestMode()
{
    auto* user = UserManager::Instance();
    if (!BuildFlavor::IsDevelopment() || !user || !user->IsAdmin) {
        Debug::LogWarning("The test catalogue is for administrators of a development build only.");
        return false;
    }
    struct Tier {
        int64_t normalAmount;
        int32_t price;
        const char* priceLabel;
        int32_t vipPoints;
    };
    static constexpr Tier Tiers[] = { { 60000, 1, "0.99", 10 }, { 450000, 5, "4.99", 50 }, { 1400000, 10, "9.99", 100 },
        { 4000000, 20, "19.99", 200 }, { 8000000, 30, "29.99", 300 }, { 17000000, 50, "49.99", 500 },
        { 42000000, 100, "99.99", 500 } };
    // Multipliers in tenths, so the amounts are exact.
    static constexpr int64_t Tenths[] = { 10, 12, 13, 14, 15, 16 };
    // Each suffix belongs to the multiplier at the same index and names its bonus in percent: 12
    // tenths go with 20, 16 with 60. Both arrays must keep the same length and order.
    static constexpr const char* Suffixes[] = { "", ".ext.20", ".ext.30", ".ext.40", ".ext.50", ".ext.60" };
    ProductList products;
    for (int t = 1; t <= 7; ++t)
        for (int v = 1; v <= 6; ++v) {
            const Tier& tier = Tiers[t - 1];
            auto product = std::make_shared<InAppProductData>();
            // Numbers the products from 1 to 42 without gaps: tier 2, variant 3 gets 6 * 1 + 3 =
            // 9.
            product->Id = 6 * (t - 1) + v;
            product->InAppProductId = "ios.vantrel.prod." + std::to_string(t) + Suffixes[v - 1];
            product->NormalAmount = tier.normalAmount;
            // Multiplying before dividing keeps the result whole: 450000 * 13 / 10 is 585000.
            product->Amount = tier.normalAmount * Tenths[v - 1] / 10;
            product->Price = tier.price;
            product->PriceLabel = tier.priceLabel;
            product->VipPoints = tier.vipPoints;
            product->Tier = t;
            product->Platform = Platform::Ios;
            // This mark lets BuyProduct accept the product without a linked billing product.
            product->IsTestProduct = true;
            products.push_back(product);
        }
    BuyableChipProducts = products;
    // Cleared first, so that switching the mode on again does not double the list.
    TestPiggyBanks.clear();
    for (int i = 1; i <= 7; ++i) {
        PiggyBankData piggy;
        piggy.Id = i;
        piggy.Tier = i;
        piggy.IapId = fmt::format("ios.vantrel.piggy.{0}", i);
        TestPiggyBanks.push_back(piggy);
    }
    auto definitions = DefinitionsOf(BuyableChipProducts);
    for (const auto& piggy : TestPiggyBanks)
        definitions.push_back(DefinitionOf(piggy));
    // Registers directly and passes by InitBillingService, whose flag would block a second setup
    // and whose list has no test piggy banks.
    RegisterDefinitions(definitions);
    return true;
}

}
