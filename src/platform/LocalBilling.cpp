/*
 * Plays the part of a store: it lists products, takes purchases and reports each result through an
 * event after a delay. BuyProduct leads, through an optional confirmation, to Complete, which
 * picks the outcome, builds the transaction and raises it. A purchased transaction stays in
 * _unfinished, mirrored in the preferences, until FinishTransactions removes it, so an interrupted
 * delivery can be resumed by the next run. Delayed work goes through Post, which drops it once the
 * store is gone.
 */
#include "platform/LocalBilling.h"

#include "engine/Debug.h"
#include "engine/DelayedCall.h"
#include "engine/PlayerPrefs.h"
#include "platform/InstalledService.h"
#include "platform/StoreReceipt.h"

#include <nlohmann/json.hpp>
#include <openssl/rand.h>

#include <algorithm>

namespace platform {

using nlohmann::json;

const char* TransactionStateName(TransactionState state)
{
    switch (state) {
    case TransactionState::Purchasing: return "Purchasing";
    case TransactionState::Purchased: return "Purchased";
    case TransactionState::Failed: return "Failed";
    case TransactionState::Restored: return "Restored";
    case TransactionState::Deferred: return "Deferred";
    case TransactionState::Refunded: return "Refunded";
    }
    return "Unknown";
}

Billing& Billing::Current() { return *Installed<Billing, LocalBilling>(); }
void Billing::Install(std::shared_ptr<Billing> billing) { Installed<Billing, LocalBilling>() = std::move(billing); }

namespace {

// Eight random bytes become sixteen hex digits, high half first: the byte 0xa7 adds "a7". With the
// "LOCAL." prefix an id is 22 characters long. The transactions are later matched by this id, so a
// failing random source throws instead of yielding a predictable one.
std::string NewTransactionId()
{
    unsigned char bytes[8];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        throw std::runtime_error("the random source failed");
    static constexpr char Hex[] = "0123456789abcdef";
    std::string id = "LOCAL.";
    for (unsigned char byte : bytes) {
        id += Hex[byte >> 4];
        id += Hex[byte & 0xf];
    }
    return id;
}

json PaymentJson(const BillingPayment& payment)
{
    // A missing tag is stored as null, which keeps it distinct from an empty one when it is read
    // back.
    return { { "product_id", payment.ProductId }, { "store_product_id", payment.StoreProductId },
        { "tag", payment.Tag ? json(*payment.Tag) : json(nullptr) } };
}

json TransactionJson(const BillingTransaction& transaction)
{
    return { { "id", transaction.Id }, { "payment", PaymentJson(transaction.Payment) }, { "receipt", transaction.Receipt },
        { "purchase_data", transaction.AndroidPurchaseData }, { "signature", transaction.AndroidSignature } };
}

// A missing field or a wrong type throws, and LoadUnfinished catches it. The field names must stay
// in step with TransactionJson and PaymentJson, or transactions saved by an earlier run can no
// longer be read.
TransactionPtr TransactionFromJson(const json& object)
{
    auto transaction = std::make_shared<BillingTransaction>();
    transaction->Id = object.at("id").get<std::string>();
    // The state is not stored, since Complete puts only purchased transactions on the unfinished
    // list.
    transaction->State = TransactionState::Purchased;
    const json& payment = object.at("payment");
    transaction->Payment.ProductId = payment.at("product_id").get<std::string>();
    transaction->Payment.StoreProductId = payment.at("store_product_id").get<std::string>();
    if (payment.at("tag").is_string())
        transaction->Payment.Tag = payment.at("tag").get<std::string>();
    transaction->Receipt = object.at("receipt").get<std::string>();
    // Purchase data and signature are restored as saved and not rebuilt, because the signature
    // covers that exact text.
    transaction->AndroidPurchaseData = object.at("purchase_data").get<std::string>();
    transaction->AndroidSignature = object.at("signature").get<std::string>();
    return transaction;
}

}

LocalBilling::LocalBilling() : _signingKey(StoreReceipt::SigningKey()) { LoadUnfinished(); }

void LocalBilling::LoadUnfinished()
{
    const std::string stored = engine::PlayerPrefs::GetString(UnfinishedKey, "[]");
    try {
        for (const json& entry : json::parse(stored))
            _unfinished.push_back(TransactionFromJson(entry));
    } catch (const std::exception& error) {
        engine::Debug::LogError(std::string("The local store's unfinished transactions could not be read: ") + error.what());
        // Entries read before the bad one are dropped too, so the list is never half loaded. The
        // stored text itself stays as it is until the next SaveUnfinished overwrites it.
        _unfinished.clear();
    }
}

void LocalBilling::SaveUnfinished() const
{
    json entries = json::array();
    for (const auto& transaction : _unfinished)
        entries.push_back(TransactionJson(*transaction));
    engine::PlayerPrefs::SetString(UnfinishedKey, entries.dump());
}

// The weak flag is checked before this is used, so work still waiting when the store is destroyed
// is skipped. Work receives the store as an argument and so need not capture it.
void LocalBilling::Post(std::function<void(LocalBilling&)> work)
{
    std::weak_ptr<bool> alive = _alive;
    engine::DelayedCall(ResponseSeconds, [this, alive, work = std::move(work)] {
        if (alive.lock())
            work(*this);
    }, true);
}

void LocalBilling::InitializeStore(const std::vector<BillingProductDefinition>& definitions)
{
    _definitions = definitions;
    ++_initializations;
    StoreInitializeResult result;
    for (const auto& definition : definitions) {
        // The unknown set holds store product ids, not the game's own ids. A product found there
        // is reported as invalid and left out of the products.
        if (_unknown.contains(definition.StoreProductId))
            result.InvalidProductIds.push_back(definition.StoreProductId);
        else
            result.Products.push_back(std::make_shared<BillingProduct>(
                BillingProduct { definition.Id, definition.StoreProductId, definition.Title, "" }));
    }
    // Both the result and the error are captured now, so later changes to the script do not alter
    // an answer already on its way. When an error is set, listeners get no result, only the error.
    Post([result = std::move(result), error = _initializeError](LocalBilling& billing) {
        std::optional<StoreInitializeResult> answer;
        if (!error)
            answer = result;
        billing.OnInitializeStoreComplete.Raise(answer, error);
    });
}

void LocalBilling::BuyProduct(const BillingProduct& product, int quantity, const std::string& tag)
{
    BillingPayment payment { product.Id, product.StoreProductId, quantity, tag };
    // Counts attempts, including those the player then cancels or the store declines.
    ++_purchases;
    if (!_confirmation) {
        Post([payment](LocalBilling& billing) { billing.Complete(payment, true); });
        return;
    }
    // The player may answer long after the store is gone, hence the weak flag here as well. The
    // store's delay starts only after that answer. The confirmation must answer once, as each call
    // would complete another purchase.
    std::weak_ptr<bool> alive = _alive;
    _confirmation(product, [this, alive, payment](bool paid) {
        if (alive.lock())
            Post([payment, paid](LocalBilling& billing) { billing.Complete(payment, paid); });
    });
}

TransactionPtr LocalBilling::MakeTransaction(BillingPayment payment, TransactionState state, bool forged) const
{
    auto transaction = std::make_shared<BillingTransaction>();
    transaction->Id = NewTransactionId();
    transaction->State = state;
    transaction->Payment = std::move(payment);
    // Failed, deferred and refunded transactions carry no purchase data, signature or receipt.
    if (state != TransactionState::Purchased)
        return transaction;
    const json& tag = transaction->Payment.Tag ? json(*transaction->Payment.Tag) : json(nullptr);
    // The caller's tag travels as the order id, or null without one, and the transaction id
    // doubles as the purchase token.
    transaction->AndroidPurchaseData = json { { "orderId", tag }, { "productId", transaction->Payment.StoreProductId },
        { "purchaseToken", transaction->Id } }.dump();
    // The signature is made over the dumped text, so that text must not be serialised again
    // afterwards. A forged receipt has the same form but is signed with a different key.
    transaction->AndroidSignature = StoreReceipt::Sign(forged ? "forged" : _signingKey, transaction->AndroidPurchaseData);
    transaction->Receipt = StoreReceipt::MakeIosReceipt(transaction->AndroidPurchaseData, transaction->AndroidSignature);
    return transaction;
}

void LocalBilling::Complete(BillingPayment payment, bool paid)
{
    // An outcome is taken when the purchase completes, even if the player cancelled. With Fail and
    // Defer queued, a cancelled purchase uses up Fail and the next paid one is deferred; an empty
    // queue means a normal purchase.
    Outcome outcome = Outcome::Purchase;
    if (!_outcomes.empty()) {
        outcome = _outcomes.front();
        _outcomes.pop_front();
    }
    TransactionPtr transaction;
    if (!paid) {
        transaction = MakeTransaction(std::move(payment), TransactionState::Failed, false);
        transaction->Error = CancelledError;
    } else if (outcome == Outcome::Fail) {
        transaction = MakeTransaction(std::move(payment), TransactionState::Failed, false);
        transaction->Error = DeclinedError;
    } else if (outcome == Outcome::Defer) {
        transaction = MakeTransaction(std::move(payment), TransactionState::Deferred, false);
    } else if (outcome == Outcome::Refund) {
        transaction = MakeTransaction(std::move(payment), TransactionState::Refunded, false);
    } else {
        transaction = MakeTransaction(std::move(payment), TransactionState::Purchased, outcome == Outcome::PurchaseWithForgedReceipt);
        // Listed and saved before the event is raised: a listener may finish the transaction at
        // once, and it must already be there to be removed. If the program ends before that, the
        // next run finds it.
        _unfinished.push_back(transaction);
        SaveUnfinished();
    }
    OnTransactionStateChange.Raise({ transaction });
}

void LocalBilling::FinishTransactions(const std::vector<TransactionPtr>& transactions)
{
    for (const auto& transaction : transactions) {
        if (!transaction)
            continue;
        // Matching by id also works when the caller holds a different object for the same
        // transaction. One that was never on the list, such as a failed purchase, removes nothing
        // but is still recorded as finished.
        std::erase_if(_unfinished, [&](const TransactionPtr& held) { return held->Id == transaction->Id; });
        _finished.push_back(transaction);
    }
    SaveUnfinished();
}

}
