// The economy family: balance refreshes, store orders, the verification of the local
// store's receipts and the piggy bank.
#include "devserver/handlers/Economy.h"
#include "devserver/handlers/Handlers.h"

#include "platform/StoreReceipt.h"

#include <iostream>

namespace devserver {

namespace {

using json = nlohmann::json;

constexpr int OrderNotFound = 80008001;
constexpr int ProductNotFound = 80008002;
constexpr int ReceiptError = 80008003;
constexpr int NotReady = 1;

Account* SignedIn(HandlerContext& context)
{
    return context.session.authorized ? context.state.accounts.Find(context.session.profileId) : nullptr;
}

Economy& EconomyOf(ServerState& state) { return EconomyFor(state); }

// A missing key and a value that isn't a string both give nullopt, so handlers can treat a
// malformed request like an incomplete one instead of catching exceptions.
std::optional<std::string> TextOf(const json& request, const char* key)
{
    const auto found = request.find(key);
    if (found == request.end() || !found->is_string())
        return std::nullopt;
    return found->get<std::string>();
}

json Refusal(const std::string& code, int result) { return { { "_c", code }, { "result", result } }; }

// "ia_1": an order for one store product, under the client's own order id.
void CreateOrder(HandlerContext& context, const json& request)
{
    Account* account = SignedIn(context);
    const auto orderId = TextOf(request, "o_id");
    const auto productId = TextOf(request, "p_id");
    Economy& economy = EconomyOf(context.state);
    // The piggy bank isn't in the catalogue that FindProduct searches, and mega spins have their
    // own lookup, so each kind needs its own test here.
    const bool known = productId
        && (economy.FindProduct(*productId) || *productId == Economy::PiggyStoreId || MegaSpinSoldAs(*productId) != 0);
    if (!account || !orderId || orderId->empty() || !known) {
        context.Reply(Refusal("ia_1", ProductNotFound));
        return;
    }
    // A repeated order id replaces the product stored before. Verdict later compares this product
    // with the one on the receipt.
    economy.Of(account->id).orders[*orderId] = *productId;
    context.Reply({ { "_c", "ia_1" }, { "result", 0 }, { "o_id", *orderId }, { "p_id", *productId } });
}

// The signature covers the exact text of purchaseData, so that text is kept as received and parsed
// only after the check.
struct Proof {
    std::string purchaseData;
    std::string signature;
};

// The verdict on one transaction: the store's signature, the order it names and the
// product it paid for must all hold.
int Verdict(EconomyAccount& economy, const std::string& key, const json& request, const Proof& proof)
{
    const auto transactionId = TextOf(request, "t_id");
    const auto productId = TextOf(request, "p_id");
    // The signature is checked before the data is parsed, so no field of an unsigned receipt is
    // used.
    if (!transactionId || !productId || !platform::StoreReceipt::Holds(key, proof.purchaseData, proof.signature))
        return ReceiptError;
    // With exceptions turned off, bad JSON gives a discarded value, which fails the is_object test
    // below and ends as ReceiptError.
    const json data = json::parse(proof.purchaseData, nullptr, false);
    if (!data.is_object() || data.value("purchaseToken", "") != *transactionId || data.value("productId", "") != *productId)
        return ReceiptError;
    // This must come before the order check: Verify erases the order once it is paid, so a client
    // repeating its request would otherwise get OrderNotFound for a purchase it already has.
    if (economy.paidTransactions.contains(*transactionId))
        return 0;
    // The contains test comes first because reading a missing key of a const object is undefined.
    // The reference keeps the temporary alive to the end of the function.
    const json& tagged = data.contains("orderId") ? data["orderId"] : json(nullptr);
    const auto orderId = TextOf(request, "o_id");
    // When the signed data names an order, the request must name the same one, this account must
    // hold it, and it must be for the same product.
    if (tagged.is_string()) {
        const auto order = economy.orders.find(tagged.get<std::string>());
        if (!orderId || *orderId != tagged.get<std::string>() || order == economy.orders.end() || order->second != *productId)
            return OrderNotFound;
    }
    return -1; // to be paid out
}

// The balance messages go out from here, so the client has them before Verify's closing reply to
// the receipt.
void PayOut(HandlerContext& context, Account& account, const std::string& productId)
{
    Economy& economy = EconomyOf(context.state);
    EconomyAccount& held = economy.Of(account.id);
    if (productId == Economy::PiggyStoreId) {
        // The deposit is copied before it is zeroed because "ia_8" still reports it. A fresh
        // account's 150000 goes to its chips, and the PiggyJson built afterwards shows 0.
        const int64_t deposit = held.piggyDeposit;
        account.chips += deposit;
        held.piggyDeposit = 0;
        context.Reply({ { "_c", "us_3" }, { "chips", account.chips } });
        context.Reply({ { "_c", "ia_8" }, { "deposit", deposit } });
        context.Reply({ { "_c", "us_37" }, { "piggy", economy.PiggyJson(account.id) }, { "deposit_amount", 0 } });
        return;
    }
    // Zero means the product isn't a mega spin, and the catalogue lookup below takes over.
    if (const int megaSpinId = MegaSpinSoldAs(productId)) {
        GiveMegaSpin(context, account, megaSpinId);
        return;
    }
    const StoreProduct* product = economy.FindProduct(productId);
    // These points come from the catalogue entry; the piggy bank and mega spin branches have
    // returned before this line.
    held.vipPoints += product->vipPoints;
    if (product->category == 1) {
        account.chips += product->amount;
        context.Reply({ { "_c", "us_3" }, { "chips", account.chips } });
    } else {
        // Amounts are 64-bit for the sake of chips; the largest gem pack is 1000, so the narrowing
        // loses nothing.
        account.gems += static_cast<int>(product->amount);
        context.Reply({ { "_c", "us_5" }, { "gems", account.gems } });
    }
}

// Both stores share this path: they differ in how the proof is read and in the code the reply
// carries. An empty proof means the receipt could not be read and is refused as ReceiptError.
void Verify(HandlerContext& context, const json& request, const std::string& code, const std::optional<Proof>& proof)
{
    Account* account = SignedIn(context);
    if (!account) {
        context.Reply(Refusal(code, 1));
        return;
    }
    Economy& economy = EconomyOf(context.state);
    // PayOut looks up the same account again, but map references stay valid when entries are
    // added, so this one can still be used after it.
    EconomyAccount& held = economy.Of(account->id);
    int result = proof ? Verdict(held, economy.signingKey, request, *proof) : ReceiptError;
    const std::string transactionId = TextOf(request, "t_id").value_or("");
    const std::string productId = TextOf(request, "p_id").value_or("");
    // The value -1 stays inside the server: it means valid and not yet paid, and becomes 0 before
    // the reply. Recording the transaction makes a second verification return 0 from Verdict,
    // which skips this block.
    if (result == -1) {
        PayOut(context, *account, productId);
        held.paidTransactions.insert(transactionId);
        // A paid order is used up. Erasing an id that isn't held does nothing, so a receipt
        // without a stored order passes through here too.
        if (const auto orderId = TextOf(request, "o_id"))
            held.orders.erase(*orderId);
        result = 0;
    }
    if (result != 0)
        std::cerr << "devserver: refused the receipt of transaction " << transactionId << " (" << result << ")\n";
    // An absent order id is answered as null, while an absent product or transaction id is
    // answered as empty text.
    const auto orderId = TextOf(request, "o_id");
    context.Reply({ { "_c", code }, { "result", result }, { "o_id", orderId ? json(*orderId) : json(nullptr) },
        { "p_id", productId }, { "t_id", transactionId } });
}

void VerifyAndroid(HandlerContext& context, const json& request)
{
    const auto data = TextOf(request, "js_d");
    const auto signature = TextOf(request, "sign");
    std::optional<Proof> proof;
    // Both parts are needed; with either one missing the proof stays empty and Verify refuses the
    // receipt.
    if (data && signature)
        proof = Proof { *data, *signature };
    Verify(context, request, "ia_3", proof);
}

void VerifyIos(HandlerContext& context, const json& request)
{
    std::optional<Proof> proof;
    Proof read;
    // One receipt text carries both the data and the signature. The result goes to a scratch value
    // first, so the proof is set only when the whole receipt could be read.
    if (const auto receipt = TextOf(request, "rcpt"); receipt && platform::StoreReceipt::ReadIosReceipt(*receipt, read.purchaseData, read.signature))
        proof = read;
    Verify(context, request, "ia_4", proof);
}

void RefreshChips(HandlerContext& context, const json&)
{
    // A session that isn't signed in gets no answer at all here, unlike the order and receipt
    // handlers, which reply with a refusal.
    if (Account* account = SignedIn(context))
        context.Reply({ { "_c", "us_3" }, { "chips", account->chips } });
}

void RefreshGems(HandlerContext& context, const json&)
{
    if (Account* account = SignedIn(context))
        context.Reply({ { "_c", "us_5" }, { "gems", account->gems } });
}

// "us_36": may the piggy bank be bought now?
void BreakPiggy(HandlerContext& context, const json&)
{
    Account* account = SignedIn(context);
    // This only asks and leaves the deposit alone; PayOut empties it. The starting 150000 is above
    // the minimum of 100000, while a bank just paid out stands at 0 and is not ready.
    const bool ready = account && EconomyOf(context.state).Of(account->id).piggyDeposit >= Economy::PiggyMinDeposit;
    context.Reply({ { "_c", "us_36" }, { "result", ready ? 0 : NotReady } });
}

}

Economy::Economy() : signingKey(platform::StoreReceipt::SigningKey())
{
    const struct {
        int64_t amount;
        const char* label;
        int price;
        int vip;
    } chips[] = { { 25000, "0.99", 1, 10 }, { 150000, "4.99", 5, 50 }, { 400000, "9.99", 10, 100 },
        { 1000000, "19.99", 20, 200 }, { 2500000, "49.99", 50, 500 }, { 6000000, "99.99", 100, 1000 } },
      gems[] = { { 20, "1.99", 2, 20 }, { 60, "4.99", 5, 50 }, { 150, "9.99", 10, 100 }, { 400, "19.99", 20, 200 },
          { 1000, "49.99", 50, 500 } };
    // Ids run on across both lists while tiers start again: chips get ids 1 to 6, gems 7 to 11.
    // Inserting a chip pack would shift every gem id.
    int id = 1;
    int tier = 1;
    // The tier goes up after the push, so the name, the store id and the tier field of one pack
    // agree: the first is "Chip Pack 1" with "gin.chips.1".
    for (const auto& pack : chips)
        _products.push_back({ id++, "Chip Pack " + std::to_string(tier), pack.amount, "gin.chips." + std::to_string(tier), 1,
            pack.price, pack.label, tier, pack.vip }), ++tier;
    tier = 1;
    for (const auto& pack : gems)
        _products.push_back({ id++, "Gem Pack " + std::to_string(tier), pack.amount, "gin.gems." + std::to_string(tier), 2,
            pack.price, pack.label, tier, pack.vip }), ++tier;
}

// The pointer leads into the product list, which is filled once in the constructor, so it holds as
// long as the economy does. An unknown id gives null.
const StoreProduct* Economy::FindProduct(const std::string& storeProductId) const
{
    for (const auto& product : _products)
        if (product.storeProductId == storeProductId)
            return &product;
    return nullptr;
}

json Economy::ShopJson() const
{
    json chips = json::array();
    json gems = json::array();
    for (const auto& product : _products) {
        json entry = { { "id", product.id }, { "name", product.name }, { "amount", product.amount },
            { "normal_amount", product.amount }, { "product_id", product.storeProductId },
            { "product_category_id", product.category }, { "price", product.price }, { "price_label", product.priceLabel },
            { "platform", 2 }, { "tier", product.tier }, { "vip_points", product.vipPoints } };
        (product.category == 1 ? chips : gems).push_back(std::move(entry));
    }
    // Index 2 is the third chip pack in both lists, because the constructor adds chips first. Its
    // 400000 chips become 400000 * 3 / 2 = 600000; multiplying before dividing avoids cutting 3 /
    // 2 down to 1.
    const StoreProduct& deal = _products[2];
    // A copy, so the raised amount stays out of the ordinary chip list, and its "normal_amount"
    // still shows 400000.
    json dealProduct = chips[2];
    dealProduct["amount"] = deal.amount * 3 / 2;
    return { { "chips", chips }, { "gems", gems },
        { "deal_chips", { { "data", { { "id", 1 }, { "product_id", deal.storeProductId }, { "chips", deal.amount * 3 / 2 },
                                        { "normal_chips", deal.amount }, { "expires_at", "2030-01-01 00:00:00" },
                                        { "price", deal.priceLabel } } },
                            { "product", dealProduct } } } };
}

json Economy::PiggyJson(int profileId)
{
    // Of creates the account's entry if there is none, so a first call shows the default deposit.
    return { { "id", PiggyId }, { "tier", PiggyTier }, { "deposit", Of(profileId).piggyDeposit },
        { "min_deposit", PiggyMinDeposit }, { "max_deposit", PiggyMaxDeposit }, { "price_label", PiggyPriceLabel },
        { "android_iap_id", PiggyStoreId } };
}

Economy& EconomyFor(ServerState& state)
{
    // Later calls get the same object, which is what keeps orders, streaks and paid transactions
    // from one request to the next.
    if (!state.economy)
        state.economy = std::make_shared<Economy>();
    return *state.economy;
}

json EconomySections(const Account& account, ServerState& state)
{
    json sections = { { "chests", EconomyFor(state).ChestsJson(account.id, LobbyOf(state)) },
        { "daily_bonus", EconomyFor(state).DailyBonusJson(account.id) }, { "lucky_wheel", LuckyWheelSection(account, state) },
        { "watch_win", WatchWinSection(account, state) } };
    // The merge is by key, so a later section would replace an earlier one of the same name;
    // section names must stay distinct.
    sections.update(RewardSections(account, state));
    sections.update(VipSections(account, state));
    return sections;
}

json ShopSection(ServerState& state) { return EconomyOf(state).ShopJson(); }
json PiggyBankSection(const Account& account, ServerState& state) { return EconomyOf(state).PiggyJson(account.id); }

void RegisterEconomyHandlers(HandlerRegistry& registry)
{
    registry.Add("ia_1", CreateOrder);
    registry.Add("ia_3", VerifyAndroid);
    registry.Add("ia_4", VerifyIos);
    registry.Add("us_3", RefreshChips);
    registry.Add("us_5", RefreshGems);
    registry.Add("us_36", BreakPiggy);
    // The other economy families are registered from here, so this one call brings in all of them.
    RegisterChestHandlers(registry);
    RegisterDailyBonusHandlers(registry);
    RegisterWheelHandlers(registry);
    RegisterRewardHandlers(registry);
    RegisterWatchWinHandlers(registry);
}

}
