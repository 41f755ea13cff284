/*
 * Turns the vault list of a server reply into VaultData records and keeps them on the
 * RewardManager singleton. Awake subscribes Init to the dispatcher's vault event; Init replaces
 * the stored list and then lowers the smallest key price to match it.
 */
#include "economy/rewards/RewardManager.h"

#include "engine/Debug.h"
#include "foundation/JsonExtensions.h"
#include "net/UserActionDispatcher.h"

#include <algorithm>

namespace qb {

using nlohmann::json;

VaultData VaultData::FromJson(const json& object)
{
    VaultData vault;
    vault.Id = JsonExtensions::GetInt(object, "id");
    vault.Color = JsonExtensions::GetString(object, "color");
    vault.RewardMin = JsonExtensions::GetLong(object, "reward_min");
    vault.RewardMax = JsonExtensions::GetLong(object, "reward_max");
    vault.Tokens = JsonExtensions::GetInt(object, "tokens");
    return vault;
}

std::vector<VaultData> VaultData::FromJArray(const json& array)
{
    std::vector<VaultData> vaults;
    if (!array.is_array()) {
        engine::Debug::LogError("The vaults are not a list: " + array.dump());
        return vaults;
    }
    for (const json& element : array) {
        try {
            vaults.push_back(FromJson(element));
        } catch (const std::exception& error) {
            engine::Debug::LogException(error, "Exception at VaultData.FromJArray");
            // One unreadable vault ends the list: with three entries and a bad second, just the
            // first is returned.
            break;
        }
    }
    return vaults;
}

void RewardManager::Awake()
{
    _authorized = UserActionDispatcher::WhenVaultsReceived.Subscribe([this](const json& vaults) { Init(vaults); });
}

void RewardManager::OnDestroy()
{
    _authorized.Reset();
    MonoSingleton::OnDestroy();
}

void RewardManager::Init(const json& vaults)
{
    Vaults = VaultData::FromJArray(vaults);
    // The minimum starts at the int32 maximum, so an empty list leaves it as it was, while prices
    // 5 and 3 bring it to 3.
    for (const auto& vault : *Vaults)
        MinTokensForVault = std::min(MinTokensForVault, vault.Tokens);
}

}
