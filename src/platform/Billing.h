#pragma once

#include "engine/Event.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class TransactionState { Purchasing = 0, Purchased = 1, Failed = 2, Restored = 3, Deferred = 4, Refunded = 5 };
enum class ReceiptVerificationState { NotDetermined = 0, Success = 1, Failed = 2 };

const char* TransactionStateName(TransactionState state);

// One item the app sells, as it is declared to the store. Every item is consumable.
struct BillingProductDefinition {
    std::string Id;             // the app's own definition id
    std::string StoreProductId; // the id the store knows
    std::string Title;
};

// A product the store confirmed at initialization.
struct BillingProduct {
    std::string Id;
    std::string StoreProductId;
    std::string Title;
    std::string PriceText;
};

struct BillingPayment {
    std::string ProductId;
    std::string StoreProductId;
    int Quantity { 1 };
    // The app's tag of the purchase: the server order it pays for, or none.
    std::optional<std::string> Tag;
};

// One store transaction. The store keeps it until the app finishes it.
struct BillingTransaction {
    std::string Id;
    TransactionState State { TransactionState::Purchasing };
    BillingPayment Payment;
    std::string Error;
    std::string Receipt;             // iOS
    std::string AndroidPurchaseData; // Android
    std::string AndroidSignature;
    ReceiptVerificationState VerificationState { ReceiptVerificationState::NotDetermined };
};

using TransactionPtr = std::shared_ptr<BillingTransaction>;
using BillingProductPtr = std::shared_ptr<const BillingProduct>;

struct StoreInitializeResult {
    std::vector<BillingProductPtr> Products;
    std::vector<std::string> InvalidProductIds;
};

// The in-app billing kit: store products, purchases tagged by the app, receipts, the
// unfinished transactions the store keeps between runs, and finishing. Its events come
// on the main thread.
class Billing {
public:
    virtual ~Billing() = default;

    // Either a result or an error text; both may come.
    engine::Event<const std::optional<StoreInitializeResult>&, const std::optional<std::string>&> OnInitializeStoreComplete;
    engine::Event<const std::vector<TransactionPtr>&> OnTransactionStateChange;
    engine::Event<> OnRestorePurchasesComplete;

    virtual void InitializeStore(const std::vector<BillingProductDefinition>& definitions) = 0;
    virtual bool CanMakePayments() const = 0;
    virtual void BuyProduct(const BillingProduct& product, int quantity, const std::string& tag) = 0;
    virtual std::vector<TransactionPtr> GetPendingTransactions() const = 0;
    virtual void FinishTransactions(const std::vector<TransactionPtr>& transactions) = 0;

    static Billing& Current();
    static void Install(std::shared_ptr<Billing> billing);
};

}
