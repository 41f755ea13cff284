#pragma once

#include "platform/Billing.h"

#include <deque>
#include <functional>
#include <set>

namespace platform {

// The store on this machine. It sells every declared product except those a test marks
// unknown, answers each purchase after a short round trip with the outcome a test queued
// (a purchase by default), signs its receipts with the store key, and keeps purchased
// transactions that were not finished in the preference store, so the next run finds
// them again. The client asks the player to confirm each purchase in a dialog.
class LocalBilling final : public Billing {
public:
    enum class Outcome { Purchase, Fail, Defer, Refund, PurchaseWithForgedReceipt };
    // Asked before a purchase goes through; answer true to pay.
    using Confirmation = std::function<void(const BillingProduct&, std::function<void(bool)> answer)>;

    static constexpr const char* UnfinishedKey = "local_store_unfinished";
    static constexpr const char* CancelledError = "The player cancelled the payment.";
    static constexpr const char* DeclinedError = "The payment was declined.";
    // Seconds of real time the store takes to answer, as a store's round trip does.
    static constexpr float ResponseSeconds = 0.3f;

    LocalBilling();

    void SetCanMakePayments(bool can) { _canMakePayments = can; }
    void SetUnknownProducts(std::set<std::string> storeProductIds) { _unknown = std::move(storeProductIds); }
    void SetInitializeError(std::optional<std::string> error) { _initializeError = std::move(error); }
    void QueueOutcome(Outcome outcome) { _outcomes.push_back(outcome); }
    void SetConfirmation(Confirmation confirmation) { _confirmation = std::move(confirmation); }

    const std::vector<BillingProductDefinition>& Definitions() const { return _definitions; }
    const std::vector<TransactionPtr>& Finished() const { return _finished; }
    int Purchases() const { return _purchases; }
    int Initializations() const { return _initializations; }

    void InitializeStore(const std::vector<BillingProductDefinition>& definitions) override;
    bool CanMakePayments() const override { return _canMakePayments; }
    void BuyProduct(const BillingProduct& product, int quantity, const std::string& tag) override;
    std::vector<TransactionPtr> GetPendingTransactions() const override { return _unfinished; }
    void FinishTransactions(const std::vector<TransactionPtr>& transactions) override;

private:
    void Complete(BillingPayment payment, bool paid);
    TransactionPtr MakeTransaction(BillingPayment payment, TransactionState state, bool forged) const;
    void Post(std::function<void(LocalBilling&)> work);
    void LoadUnfinished();
    void SaveUnfinished() const;

    bool _canMakePayments { true };
    std::set<std::string> _unknown;
    std::optional<std::string> _initializeError;
    std::deque<Outcome> _outcomes;
    Confirmation _confirmation;
    std::vector<BillingProductDefinition> _definitions;
    std::vector<TransactionPtr> _unfinished;
    std::vector<TransactionPtr> _finished;
    int _purchases { 0 };
    int _initializations { 0 };
    std::string _signingKey;
    std::shared_ptr<bool> _alive { std::make_shared<bool>(true) };
};

}
