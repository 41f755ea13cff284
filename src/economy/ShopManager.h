#pragma once

#include "economy/PiggyBankData.h"
#include "economy/ShopRecords.h"
#include "engine/Event.h"
#include "engine/Tween.h"
#include "foundation/MonoSingleton.h"
#include "platform/Billing.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qb {

// The in-app purchase authority: the catalogue of the sign-in reply, its registration
// with the billing kit, and each purchase through a server order, the store payment
// tagged with that order, the server's verification of the store's proof and the
// finishing of the store transaction after the verdict. Balances change only through
// the server's currency messages.
class ShopManager final : public MonoSingleton<ShopManager> {
public:
    static constexpr float ReInitDelay = 10;
    static constexpr const char* PurchasingText = "Purchasing the item, please don't close the app.";

    static inline engine::Event<int64_t> OnPiggyBankUpdated;

    ProductList BuyableChipProducts;
    ProductList BuyableGemProducts;
    std::shared_ptr<DealProductData> DealChipProduct;
    std::string NextChipDealAvailableAt;
    std::optional<std::string> LastOrderId;
    int64_t LastPiggyDeposit { 0 };
    std::optional<PiggyBankData> PiggyBank;
    std::vector<PiggyBankData> TestPiggyBanks;

    void Init(const nlohmann::json& shop, const nlohmann::json& piggyBank);
    void BuyProduct(const InAppProductData& product);
    void ContinuePurchase(const std::string& orderId, const std::string& storeProductId);
    void MarkPurchaseVerified(const std::string& transactionId, bool verified);
    void UpdatePiggyProgress(const std::optional<PiggyBankData>& pushed, int64_t amountDeposited);
    std::shared_ptr<const InAppProductData> SuggestProductToAchieve(int64_t requiredChips) const;
    // For administrators of a development build only.
    bool EnableTestMode();
    void ReInitializeBillingService();

    std::shared_ptr<InAppProductData> FindProductWithInAppProductId(const std::string& storeProductId) const;
    platform::BillingProductPtr FindBillingProduct(const std::string& storeProductId) const;
    platform::TransactionPtr GetPendingTransaction(const std::string& transactionId) const;
    size_t PendingCount() const { return _pendingTransactions.size(); }
    bool IsInitializedService() const { return _isInitializedService; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { _billingListeners.Reset(); }
    void OnDestroy() override;

private:
    void InitBillingService();
    void RegisterDefinitions(const std::vector<platform::BillingProductDefinition>& definitions);
    void OnInitializeStoreComplete(const std::optional<platform::StoreInitializeResult>& result,
        const std::optional<std::string>& error);
    void LinkBillingProduct(const platform::BillingProductPtr& product);
    void OnTransactionStateChange(const std::vector<platform::TransactionPtr>& transactions);
    void VerifyPendingTransactions();
    void FinishTransaction(const platform::TransactionPtr& transaction, bool verified);

    std::vector<platform::TransactionPtr> _pendingTransactions;
    bool _isInitializedService { false };
    std::map<std::string, platform::BillingProductPtr> _piggyBankBillingProductMap;
    bool _reInitEnabled { true };
    engine::Tween _reInitWait;
    engine::SubscriptionSet _billingListeners;
    engine::SubscriptionSet _dispatcherListeners;
};

}
