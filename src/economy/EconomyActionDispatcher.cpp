/*
 * Receives server messages from NetworkManager and routes the economy ones by their "_c" code to
 * the manager, event or screen concerned. Most handlers follow one path: check the result, read
 * the fields, update the user or a manager, then raise an event or show a view. Balances are
 * stored before events are raised, so listeners find them up to date. Managers are looked up anew
 * for each message, and a missing one means that its step is skipped. A message that cannot be
 * read is logged and dropped.
 */
#include "economy/EconomyActionDispatcher.h"

#include "account/UserManager.h"
#include "economy/ShopManager.h"
#include "economy/rewards/RewardManager.h"
#include "economy/watchwin/WatchWinManager.h"
#include "economy/chests/ChestManager.h"
#include "economy/wheel/LuckyWheelManager.h"
#include "foundation/InAppProductType.h"
#include "net/UserServices.h"
#include "engine/Debug.h"
#include "foundation/JsonExtensions.h"
#include "foundation/Results.h"
#include "foundation/UnclaimedRewardData.h"
#include "engine/Tween.h"
#include "net/NetworkManager.h"
#include "ui/ViewManager.h"

namespace qb {

using engine::Debug;
using nlohmann::json;

void EconomyActionDispatcher::OnEnable()
{
    // The handler captures this, so the subscription is held as a member to be released with or
    // before the object.
    _onReadMessage = NetworkManager::OnReadMessage.Subscribe([this](const json& message) { OnReadMessage(message); });
}

// Messages that are not objects, or have no text under "_c", are ignored without a log, as are
// codes not listed here.
void EconomyActionDispatcher::OnReadMessage(const json& message)
{
    if (!message.is_object())
        return;
    const auto code = message.find("_c");
    if (code == message.end() || !code->is_string())
        return;
    const auto& name = code->get_ref<const std::string&>();
    // One catch covers all the handlers, so they can use at() freely. A missing field ends that
    // message alone and does not throw into the network event; steps done before the throw are not
    // undone.
    try {
        if (name == "us_3") {
            if (auto* user = UserManager::Instance())
                user->SetChips(JsonExtensions::GetLong(message, "chips"));
        } else if (name == "us_5") {
            if (auto* user = UserManager::Instance())
                user->SetGems(JsonExtensions::GetInt(message, "gems"));
        } else if (name == "ia_1") {
            HandleOrderCreated(message);
        } else if (name == "ia_3" || name == "ia_4") {
            HandlePurchaseVerified(message);
        } else if (name == "us_36") {
            // A message without "result" is reported as 1.
            WhenPiggyBroken.Raise(JsonExtensions::GetInt(message, "result", 1));
        } else if (name == "us_37") {
            HandlePiggyProgress(message);
        } else if (name == "ia_8") {
            HandlePiggyPurchased(message);
        } else if (name == "us_38") {
            HandleDailyBonusClaimed(message);
        } else if (name == "us_43") {
            HandleDailyBonusAdRewardClaimed(message);
        } else if (name == "che_1") {
            HandleChestOpened(message);
        } else if (name == "che_2") {
            HandleChestUnlocked(message);
        } else if (name == "us_39" || name == "us_42" || name == "ia_7") {
            HandleLuckyWheel(name, message);
        } else if (name == "us_40") {
            if (auto* watchWin = WatchWinManager::Instance())
                watchWin->UserProgressed(message);
        } else if (name == "us_14") {
            HandleUnclaimedRewards(message);
        } else if (name == "us_13") {
            HandleRewardClaimed(message);
        } else if (name == "us_32") {
            HandleVaultUnlocked(message);
        } else if (name == "che_3") {
            if (auto* chests = ChestManager::Instance())
                chests->ChestAdded(message.at("chest"));
        }
    } catch (const std::exception& error) {
        Debug::LogError("Message " + name + " could not be read: " + error.what());
    }
}

// The second step of a purchase: the server has created an order, and the shop goes on to the
// store payment with its id and product.
void EconomyActionDispatcher::HandleOrderCreated(const json& message)
{
    if (JsonExtensions::GetInt(message, "result") != Results::Success) {
        // No store payment follows a refused order: the player is not left waiting.
        Debug::LogWarning("The server refused the order: " + message.dump());
        if (auto* views = ViewManager::Instance()) {
            views->HideLoader();
            views->Toast("The purchase could not be started. Please try again.");
        }
        return;
    }
    const std::string orderId = JsonExtensions::GetString(message, "o_id");
    const std::string productId = JsonExtensions::GetString(message, "p_id");
    if (auto* shop = ShopManager::Instance())
        shop->ContinuePurchase(orderId, productId);
}

void EconomyActionDispatcher::HandlePurchaseVerified(const json& message)
{
    JsonExtensions::TryGetString(message, "o_id");
    JsonExtensions::GetString(message, "p_id");
    const int result = JsonExtensions::GetInt(message, "result");
    const std::string transactionId = JsonExtensions::GetString(message, "t_id");
    auto* shop = ShopManager::Instance();
    if (!shop)
        return;
    // Success and a receipt error both settle the transaction, as verified or as rejected. With
    // other results the shop is not told, so the transaction is left pending.
    if (result == Results::Success)
        shop->MarkPurchaseVerified(transactionId, true);
    else if (result == Results::IOSVerificationReceiptError)
        shop->MarkPurchaseVerified(transactionId, false);
    else
        Debug::LogWarning("Transaction " + transactionId + " stays pending after result " + std::to_string(result));
}

void EconomyActionDispatcher::HandlePiggyProgress(const json& message)
{
    // Stays empty when the message has no "piggy", and the shop still receives the deposited
    // amount.
    std::optional<PiggyBankData> piggy;
    if (const auto* pushed = JsonExtensions::TryGetJson(message, "piggy"))
        piggy = PiggyBankData::FromJson(*pushed);
    const int64_t deposited = JsonExtensions::GetLong(message, "deposit_amount");
    if (auto* shop = ShopManager::Instance())
        shop->UpdatePiggyProgress(piggy, deposited);
}

void EconomyActionDispatcher::HandleChestOpened(const json& message)
{
    const int result = JsonExtensions::GetInt(message, "result");
    if (result != Results::Success) {
        ChestOpenRefused(result);
        return;
    }
    const int32_t userChestId = JsonExtensions::GetInt(message, "user_chest_id");
    // The new gem balance is not taken from this message; the presence of the field is only a
    // signal to ask the server for it.
    if (message.contains("gems_spent"))
        UserServices::RefreshGems();
    const int32_t chips = JsonExtensions::GetInt(message, "chips");
    const int32_t gems = JsonExtensions::GetInt(message, "gems");
    if (auto* chests = ChestManager::Instance())
        chests->ChestOpened(userChestId, chips, gems);
}

// Tells a lack of gems, where the player is offered the shop, from other refusals, which get a
// plain alert.
void EconomyActionDispatcher::ChestOpenRefused(int result)
{
    auto* views = ViewManager::Instance();
    if (!views)
        return;
    if (result == ChestNotEnoughGems) {
        views->Alert("Not Enough Gems", "You don't have enough gems to unlock this chest.", "BUY GEMS",
            [] {
                // Looked up again because the button is pressed later, when the earlier pointer
                // may no longer hold.
                if (auto* navigator = ViewManager::Instance())
                    navigator->Show(ViewKey::Shop, InAppProductType::Gems, true);
            });
        return;
    }
    views->Alert("Chest Not Opened", "The chest could not be opened. Please try again.", "OK");
}

// A refused unlock is dropped without a message to the player. Both times are in milliseconds and
// are passed on as they came.
void EconomyActionDispatcher::HandleChestUnlocked(const json& message)
{
    if (JsonExtensions::GetInt(message, "result") != Results::Success)
        return;
    const int32_t userChestId = JsonExtensions::GetInt(message, "user_chest_id");
    const int64_t startedFor = JsonExtensions::GetLong(message, "started_unlock_for_ms");
    const int64_t readyIn = JsonExtensions::GetLong(message, "ready_in_ms");
    if (auto* chests = ChestManager::Instance())
        chests->ChestUnlocked(userChestId, startedFor, readyIn);
}

void EconomyActionDispatcher::HandleDailyBonusClaimed(const json& message)
{
    const int result = JsonExtensions::GetInt(message, "result");
    if (result != Results::Success) {
        // The refusal is raised as its own event so that the screen can offer a way out.
        WhenDailyBonusClaimFailed.Raise(result);
        return;
    }
    // All fields are read before anything changes. If "reward" is missing, at() throws here and
    // neither the balance nor the event is touched.
    const auto reward = DailyBonusRewardData::FromJson(message.at("reward"));
    const int64_t vipBonus = JsonExtensions::GetLong(message, "vip_bonus");
    const int64_t chips = JsonExtensions::GetLong(message, "user_chips");
    // The field holds the whole balance, not the gain, so it replaces the old value and the reward
    // must not be added again.
    if (auto* user = UserManager::Instance())
        user->SetChips(chips);
    WhenDailyBonusClaimed.Raise(reward, vipBonus);
}

// Works like the claim itself, except that a refusal raises no event and there is no VIP bonus.
void EconomyActionDispatcher::HandleDailyBonusAdRewardClaimed(const json& message)
{
    if (JsonExtensions::GetInt(message, "result") != Results::Success)
        return;
    const int64_t chips = JsonExtensions::GetLong(message, "user_chips");
    const auto reward = DailyBonusRewardData::FromJson(message.at("reward"));
    if (auto* user = UserManager::Instance())
        user->SetChips(chips);
    WhenDailyBonusAdRewardClaimed.Raise(reward);
}

// Serves three codes. Progress and mega spin messages count only if they carry their own field;
// without it they are passed over silently.
void EconomyActionDispatcher::HandleLuckyWheel(const std::string& code, const json& message)
{
    auto* wheel = LuckyWheelManager::Instance();
    if (!wheel)
        return;
    if (code == "us_39")
        wheel->LuckyWheelSpun(message);
    else if (code == "us_42" && message.contains("progress"))
        wheel->UpdateProgress(message);
    else if (code == "ia_7" && message.contains("mega_spin_id"))
        wheel->MegaSpinPurchased(JsonExtensions::GetInt(message, "mega_spin_id"), message.at("user_mega_spins"));
}

void EconomyActionDispatcher::HandleUnclaimedRewards(const json& message)
{
    const auto held = message.find("rewards");
    // A message without "rewards" is passed on as a null pointer, not as an empty array.
    auto rewards = UnclaimedRewardData::FromJArray(held == message.end() ? nullptr : &*held);
    if (rewards.empty())
        return;
    // One at a time: the next is asked for once this one's reward screen has ended.
    engine::Tweens::DelayedCall(1, [first = rewards.front()] {
        if (auto* views = ViewManager::Instance())
            views->Show(ViewKey::UnclaimedReward, first);
    });
}

// Shows the granted reward and, when that display ends, asks the server for the rewards still
// held. A list that arrives empty ends the chain in HandleUnclaimedRewards.
void EconomyActionDispatcher::HandleRewardClaimed(const json& message)
{
    if (JsonExtensions::GetInt(message, "result") != Results::Success)
        return;
    const auto granted = UnclaimedRewardData::FromJson(message.at("reward"));
    if (auto* views = ViewManager::Instance())
        views->RewardAdded(granted.ToGenericReward(), [] { UserServices::GetRewards(); });
}

void EconomyActionDispatcher::HandleVaultUnlocked(const json& message)
{
    if (JsonExtensions::GetInt(message, "result") != Results::Success)
        return;
    const int32_t vaultId = JsonExtensions::GetInt(message, "vault_id");
    const int32_t chips = JsonExtensions::GetInt(message, "reward");
    const int32_t tokens = JsonExtensions::GetInt(message, "tokens");
    // Tokens are stored as a new total, while the chips are only handed to the event's listeners
    // and change no balance here.
    if (auto* user = UserManager::Instance())
        user->SetRewardTokens(tokens);
    WhenVaultUnlocked.Raise(vaultId, chips);
}

void EconomyActionDispatcher::HandlePiggyPurchased(const json& message)
{
    // A message without a deposit opens the screen with 0.
    const int64_t deposit = JsonExtensions::GetLong(message, "deposit", 0);
    if (auto* views = ViewManager::Instance())
        views->Show(ViewKey::PiggyBroken, deposit, true);
}

}
