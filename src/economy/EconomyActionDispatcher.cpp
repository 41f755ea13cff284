#include "economy/EconomyActionDispatcher.h"

#include "account/UserManager.h"
#include "economy/ShopManager.h"
#include "engine/Debug.h"
#include "foundation/JsonExtensions.h"
#include "foundation/Results.h"
#include "net/NetworkManager.h"
#include "ui/ViewManager.h"

namespace qb {

using engine::Debug;
using nlohmann::json;

void EconomyActionDispatcher::OnEnable()
{
    _onReadMessage = NetworkManager::OnReadMessage.Subscribe([this](const json& message) { OnReadMessage(message); });
}

void EconomyActionDispatcher::OnReadMessage(const json& message)
{
    if (!message.is_object())
        return;
    const auto code = message.find("_c");
    if (code == message.end() || !code->is_string())
        return;
    const auto& name = code->get_ref<const std::string&>();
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
            WhenPiggyBroken.Raise(JsonExtensions::GetInt(message, "result", 1));
        } else if (name == "us_37") {
            HandlePiggyProgress(message);
        } else if (name == "ia_8") {
            HandlePiggyPurchased(message);
        }
    } catch (const std::exception& error) {
        Debug::LogError("Message " + name + " could not be read: " + error.what());
    }
}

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
    if (result == Results::Success)
        shop->MarkPurchaseVerified(transactionId, true);
    else if (result == Results::IOSVerificationReceiptError)
        shop->MarkPurchaseVerified(transactionId, false);
    else
        Debug::LogWarning("Transaction " + transactionId + " stays pending after result " + std::to_string(result));
}

void EconomyActionDispatcher::HandlePiggyProgress(const json& message)
{
    std::optional<PiggyBankData> piggy;
    if (const auto* pushed = JsonExtensions::TryGetJson(message, "piggy"))
        piggy = PiggyBankData::FromJson(*pushed);
    const int64_t deposited = JsonExtensions::GetLong(message, "deposit_amount");
    if (auto* shop = ShopManager::Instance())
        shop->UpdatePiggyProgress(piggy, deposited);
}

void EconomyActionDispatcher::HandlePiggyPurchased(const json& message)
{
    const int64_t deposit = JsonExtensions::GetLong(message, "deposit", 0);
    if (auto* views = ViewManager::Instance())
        views->Show(ViewKey::PiggyBroken, deposit, true);
}

}
