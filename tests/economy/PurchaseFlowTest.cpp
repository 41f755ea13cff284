// One purchase after another through the shop: the server order, the store payment
// tagged with it, the verification of each transaction with its own order and the
// finishing only after the verdict; the store's other outcomes; a restart in between.
#include "foundation/MobileDeviceHelper.h"

#include "EconomyFixture.h"

#include <gtest/gtest.h>

namespace qb::test {
namespace {

using platform::LocalBilling;
using platform::ReceiptVerificationState;

// Each test starts with a catalogue already loaded, so products can be bought straight away. Buy
// plays a purchase through with a given order id, and Verdict delivers the server's answer for one
// transaction id.
class PurchaseFlowTest : public EconomyFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first because loading a catalogue needs the shop and store it
        // prepares.
        EconomyFixture::SetUp();
        LoadCatalogue();
    }
    void TearDown() override
    {
        // The platform is static state that outlives a test; without this reset the tests after
        // the iOS one would also run as iOS.
        MobileDeviceHelper::SetCurrent(RunningPlatform::Desktop);
        EconomyFixture::TearDown();
    }
    // Call this only while a transaction is pending, since back() on an empty list is undefined.
    // With several pending it gives the last in the list.
    std::string LastTransactionId() { return store->GetPendingTransactions().back()->Id; }
};

TEST_F(PurchaseFlowTest, AVerifiedChipPurchaseIsFinishedAfterItsVerdictAndThanked)
{
    shop->BuyProduct(*shop->BuyableChipProducts[1]);
    const auto orders = Sent("ia_1");
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].at("p_id"), "gin.chips.2");
    // Only the length of the outgoing order id is checked. The reply below brings an id of its
    // own, order-1, and that is the one the payment gets tagged with.
    EXPECT_EQ(orders[0].at("o_id").get<std::string>().size(), 36u);
    Receive({ { "_c", "ia_1" }, { "result", 0 }, { "o_id", "order-1" }, { "p_id", "gin.chips.2" } });
    // The loader is up from the server's reply until the store's result has been handled.
    EXPECT_TRUE(LoaderShown());
    Step();
    Settle();
    EXPECT_FALSE(LoaderShown());
    EXPECT_EQ(SentCount("ia_3"), 1u);
    ASSERT_EQ(store->GetPendingTransactions().size(), 1u);
    // The order id travels inside the payment, so it can be read back from the transaction later
    // without any memory in the shop.
    EXPECT_EQ(store->GetPendingTransactions()[0]->Payment.Tag, "order-1");
    EXPECT_EQ(store->GetPendingTransactions()[0]->Payment.StoreProductId, "gin.chips.2");
    EXPECT_TRUE(store->Finished().empty()); // not before the verdict
    EXPECT_EQ(shop->PendingCount(), 1u);

    // The verdict names the transaction, not the order. Result 0 finishes it in the store, takes
    // it off the pending count and opens the thank-you screen.
    Verdict(LastTransactionId(), 0);
    ASSERT_EQ(store->Finished().size(), 1u);
    EXPECT_EQ(store->Finished()[0]->VerificationState, ReceiptVerificationState::Success);
    EXPECT_EQ(shop->PendingCount(), 0u);
    EXPECT_TRUE(IsOpen(ViewKey::Purchased));
    const auto* thanked = ExtrasOf<std::shared_ptr<const InAppProductData>>(ViewKey::Purchased);
    ASSERT_TRUE(thanked && *thanked);
    EXPECT_EQ((*thanked)->Amount, 250000);
    EXPECT_EQ(UserManager::Instance()->Chips(), 5000); // balances come only from the server
}

TEST_F(PurchaseFlowTest, TwoPurchasesInOnePassAreEachVerifiedWithTheirOwnOrder)
{
    Buy("gin.chips.1", "order-A");
    Buy("gin.gems.11", "order-B");
    // The second pass sends the first transaction again; each goes under its own order
    // (what the server receives is checked over TCP).
    EXPECT_EQ(SentCount("ia_3"), 3u);
    // Three sends (one in the first pass, two in the second) but two entries: sending a
    // transaction again does not count it twice.
    EXPECT_EQ(shop->PendingCount(), 2u);
    // The shop remembers just the latest order, so using this value for the first transaction
    // would verify it under order-B. The payment's tag is what keeps the two apart.
    EXPECT_EQ(shop->LastOrderId, "order-B");
    const auto unfinished = store->GetPendingTransactions();
    ASSERT_EQ(unfinished.size(), 2u);
    EXPECT_EQ(unfinished[0]->Payment.Tag, "order-A");
    EXPECT_EQ(unfinished[1]->Payment.Tag, "order-B");
    // The id is copied now because it is needed again after the transaction has left the pending
    // list.
    const std::string first = unfinished[0]->Id;

    // The verdicts arrive in reverse order, which shows that they are matched by id and not by
    // position.
    Verdict(unfinished[1]->Id, 0);
    ASSERT_EQ(store->Finished().size(), 1u);
    EXPECT_EQ(store->Finished()[0]->Payment.Tag, "order-B");
    Verdict(first, 0);
    EXPECT_EQ(store->Finished().size(), 2u);
    EXPECT_TRUE(store->GetPendingTransactions().empty());
    // A second verdict for a finished transaction is logged and shows nothing.
    Verdict(first, 0);
    EXPECT_EQ(store->Finished().size(), 2u);
    EXPECT_TRUE(Console().ContainsText("No pending transaction with id"));
}

TEST_F(PurchaseFlowTest, IosVerifiesWithTheReceiptUnderTheTransactionsOrder)
{
    // The platform has to be set before buying, because it decides whether the verification goes
    // out as ia_4 or ia_3.
    MobileDeviceHelper::SetCurrent(RunningPlatform::Ios);
    Buy("gin.chips.1", "order-ios");
    EXPECT_EQ(SentCount("ia_4"), 1u);
    EXPECT_EQ(SentCount("ia_3"), 0u);
}

// One server verdict and what must follow. The state is compared only for rows that finish, so in
// the other rows it has no effect.
struct VerdictCase {
    const char* name;
    int result;
    bool finished;
    ReceiptVerificationState state;
};

class VerdictTest : public PurchaseFlowTest, public testing::WithParamInterface<VerdictCase> {};

TEST_P(VerdictTest, OnlySuccessAndAReceiptErrorFinishTheTransaction)
{
    Buy("gin.chips.1", "order-1");
    // The reply is passed as ia_4 here, so the table covers verdicts under that command, while the
    // tests above use the helper's default.
    Verdict(LastTransactionId(), GetParam().result, "ia_4");
    EXPECT_EQ(store->Finished().size(), GetParam().finished ? 1u : 0u);
    // A transaction that is not finished stays pending, which leaves it open to a later
    // verification.
    EXPECT_EQ(shop->PendingCount(), GetParam().finished ? 0u : 1u);
    if (GetParam().finished) {
        EXPECT_EQ(store->Finished()[0]->VerificationState, GetParam().state);
    }
    // Finishing and thanking are separate: the refused receipt finishes the transaction but shows
    // no thank-you screen.
    EXPECT_EQ(IsOpen(ViewKey::Purchased), GetParam().result == 0);
}

// Result 80008003 closes the transaction as Failed, while 80008001 and 1 leave it in the store.
// Treating every nonzero result alike would either drop unverified payments or keep refused ones
// for good.
INSTANTIATE_TEST_SUITE_P(Results, VerdictTest,
    testing::Values(VerdictCase { "Verified", 0, true, ReceiptVerificationState::Success },
        VerdictCase { "ReceiptRefused", 80008003, true, ReceiptVerificationState::Failed },
        VerdictCase { "OrderNotFound", 80008001, false, ReceiptVerificationState::NotDetermined },
        VerdictCase { "OtherFailure", 1, false, ReceiptVerificationState::NotDetermined }),
    [](const auto& info) { return std::string(info.param.name); });

// What the store answers and what the player then sees. In finishedUnverified rows the transaction
// is finished as Failed without the server being asked.
struct OutcomeCase {
    const char* name;
    LocalBilling::Outcome outcome;
    const char* toast;  // null: no toast
    const char* alert;  // null: no alert
    bool finishedUnverified;
};

class StoreOutcomeTest : public PurchaseFlowTest, public testing::WithParamInterface<OutcomeCase> {};

TEST_P(StoreOutcomeTest, EveryOutcomeHidesTheLoaderAndNoneIsVerified)
{
    // The outcome must be queued before buying, as the store uses it for the payment made inside
    // Buy.
    store->QueueOutcome(GetParam().outcome);
    Buy("gin.chips.1", "order-1");
    EXPECT_FALSE(LoaderShown());
    EXPECT_EQ(SentCount("ia_3"), 0u);
    EXPECT_EQ(shop->PendingCount(), 0u);
    // Nothing may stay pending after these outcomes, whether the transaction was finished or, as
    // with a deferral or refund, never counted as finished.
    EXPECT_TRUE(store->GetPendingTransactions().empty());
    EXPECT_EQ(store->Finished().size(), GetParam().finishedUnverified ? 1u : 0u);
    if (GetParam().finishedUnverified) {
        EXPECT_EQ(store->Finished()[0]->VerificationState, ReceiptVerificationState::Failed);
    }
    EXPECT_EQ(IsOpen(ViewKey::Toast), GetParam().toast != nullptr);
    if (GetParam().toast) {
        EXPECT_EQ(ExtrasOf<ToastExtras>(ViewKey::Toast)->Message, GetParam().toast);
    }
    EXPECT_EQ(IsOpen(ViewKey::Alert), GetParam().alert != nullptr);
    if (GetParam().alert) {
        EXPECT_EQ(ExtrasOf<AlertExtras>(ViewKey::Alert)->Title, GetParam().alert);
    }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, StoreOutcomeTest,
    testing::Values(OutcomeCase { "Deferred", LocalBilling::Outcome::Defer, "Your purchase is waiting for approval.", nullptr, false },
        OutcomeCase { "Refunded", LocalBilling::Outcome::Refund, "The payment was refunded.", nullptr, false },
        OutcomeCase { "Failed", LocalBilling::Outcome::Fail, nullptr, "Purchase Failed", true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PurchaseFlowTest, ARefusedOrderHidesTheLoaderAndStartsNoPayment)
{
    // The test raises the loader itself, so the later check proves that a refusal takes down a
    // loader that was showing.
    rig.navigator->ShowLoader(ShopManager::PurchasingText);
    shop->BuyProduct(*shop->BuyableChipProducts[0]);
    Receive({ { "_c", "ia_1" }, { "result", 1 } });
    Step();
    Settle();
    EXPECT_FALSE(LoaderShown());
    EXPECT_EQ(store->Purchases(), 0);
    EXPECT_EQ(ExtrasOf<ToastExtras>(ViewKey::Toast)->Message, "The purchase could not be started. Please try again.");
}

TEST_F(PurchaseFlowTest, APurchaseLeftPendingAtExitIsVerifiedWithItsOwnOrderAtTheNextStart)
{
    Buy("gin.chips.2", "order-before-exit");
    ASSERT_EQ(store->GetPendingTransactions().size(), 1u);
    const std::string transactionId = LastTransactionId();
    // The count from before the restart is kept because it carries on afterwards; one more send is
    // then the resumed verification.
    const size_t sentBefore = SentCount("ia_3");

    Restart();
    // The remembered order is gone after a restart, so the id used below can come only from the
    // tag stored with the payment.
    EXPECT_EQ(shop->LastOrderId, std::nullopt);
    // Loading the catalogue is enough to get the old transaction sent again; the player buys
    // nothing here.
    LoadCatalogue();
    EXPECT_EQ(SentCount("ia_3"), sentBefore + 1);
    ASSERT_EQ(store->GetPendingTransactions().size(), 1u);
    EXPECT_EQ(store->GetPendingTransactions()[0]->Id, transactionId);
    EXPECT_EQ(store->GetPendingTransactions()[0]->Payment.Tag, "order-before-exit");
    EXPECT_EQ(shop->PendingCount(), 1u);
    Verdict(transactionId, 0);
    EXPECT_EQ(store->Finished().size(), 1u);
    EXPECT_TRUE(store->GetPendingTransactions().empty());
}

TEST_F(PurchaseFlowTest, AnUnlinkedProductAlertsAdministratorsAndReRegistersOncePerTenSeconds)
{
    // This comes before the catalogue is loaded again, since products are linked while the
    // catalogue is being registered.
    store->SetUnknownProducts({ "gin.chips.3" });
    UserManager::Instance()->IsAdmin = true;
    LoadCatalogue();
    // A baseline for the two attempts below, taken after both SetUp's load and this one.
    EXPECT_EQ(store->Initializations(), 1);
    shop->BuyProduct(*shop->BuyableChipProducts[2]);
    EXPECT_EQ(ExtrasOf<AlertExtras>(ViewKey::Alert)->Title, "TEST: Not Linked");
    EXPECT_TRUE(Sent("ia_1").empty());
    // The first attempt on the unlinked product registers the products again at once, taking the
    // count from 1 to 2, and sends no order.
    EXPECT_EQ(store->Initializations(), 2);
    // No time is advanced between the attempts, so this one falls within the ten seconds and the
    // count stays at 2.
    shop->BuyProduct(*shop->BuyableChipProducts[2]);
    EXPECT_EQ(store->Initializations(), 2);
}

TEST_F(PurchaseFlowTest, PaymentsImpossibleAlertsAndSendsNoOrder)
{
    // The check comes before the order, so the server does not hear of a purchase that could not
    // be paid.
    store->SetCanMakePayments(false);
    shop->BuyProduct(*shop->BuyableChipProducts[0]);
    EXPECT_EQ(ExtrasOf<AlertExtras>(ViewKey::Alert)->Message, "User cannot make payments.");
    EXPECT_TRUE(Sent("ia_1").empty());
}

TEST_F(PurchaseFlowTest, AnOrderForAStoreProductNobodyLinkedEndsInALog)
{
    // An accepted order whose product is not in the catalogue stops at the lookup: no loader is
    // left up and no payment starts.
    Receive({ { "_c", "ia_1" }, { "result", 0 }, { "o_id", "x" }, { "p_id", "gin.unknown" } });
    EXPECT_TRUE(Console().ContainsText("BillingProduct with gin.unknown not found!"));
    EXPECT_FALSE(LoaderShown());
    EXPECT_EQ(store->Purchases(), 0);
}

}
}
