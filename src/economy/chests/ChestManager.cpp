/*
 * Keeps the player's chest state in memory and answers questions about it. Authorized loads
 * everything from one message: first the catalogue and the per-template lists, then the held
 * chests, which link to catalogue entries. The smaller messages afterwards change single held
 * chests, and unlocking and opening also raise events. Lookups return null when nothing matches,
 * so callers test the result before using it.
 */
#include "economy/chests/ChestManager.h"

#include "engine/Debug.h"
#include "foundation/Helpers.h"
#include "net/UserActionDispatcher.h"
#include "ui/CountdownText.h"
#include "ui/ViewManager.h"

#include <algorithm>

namespace qb {

using engine::Debug;
using nlohmann::json;

namespace {

const json& ArrayOf(const json& payload, const char* key)
{
    // Static because a reference to it is returned and has to outlive the call. A null value reads
    // as an empty list, while a missing key still throws from at.
    static const json empty = json::array();
    const json& value = payload.at(key);
    return value.is_null() ? empty : value;
}

}

void ChestManager::Awake()
{
    _authorized = UserActionDispatcher::WhenChestsReceived.Subscribe([this](const json& chests) { Authorized(chests); });
}

void ChestManager::OnDestroy()
{
    _authorized.Reset();
    MonoSingleton::OnDestroy();
}

void ChestManager::Authorized(const json& payload)
{
    const json& info = ArrayOf(payload, "info");
    const json& chests = ArrayOf(payload, "chests");
    try {
        _catalogue.clear();
        _templateChests.clear();
        for (const json& element : info.get_ref<const json::array_t&>()) {
            ChestPtr chest = ChestData::FromJson(element);
            // emplace inserts nothing for an Id that is already present, so a repeated kind ends
            // the load through the catch below.
            if (!_catalogue.emplace(chest->Id, chest).second)
                throw std::runtime_error("chest kind " + std::to_string(chest->Id) + " is listed twice");
            // A kind that names templates 3 and 7 is appended to both lists, which share the one
            // object.
            for (int32_t templateId : chest->CanBeDroppedAt)
                _templateChests[templateId].push_back(chest);
        }
        _userChests.clear();
        // Each held chest looks its kind up in _catalogue, so this loop has to follow the one
        // above.
        for (const json& element : chests.get_ref<const json::array_t&>())
            _userChests.push_back(ReadHeldChest(element));
        std::vector<std::string> names;
        for (const auto& chest : _userChests)
            names.push_back(chest->ToString());
        Debug::Log("UserChests = " + Helpers::Entries(names, ", "));
    } catch (const std::exception& error) {
        Debug::LogException(error, "Exception at ChestManager.Init");
    }
}

UserChestPtr ChestManager::ReadHeldChest(const json& object) const
{
    return UserChestData::FromJson(object, GetChest(object.at("chest_id").get<int32_t>()));
}

void ChestManager::ChestUnlocked(int32_t userChestId, int64_t startedUnlockForMs, int64_t readyInMs)
{
    auto found = std::find_if(_userChests.begin(), _userChests.end(), [&](const auto& held) { return held->Id == userChestId; });
    if (found == _userChests.end())
        return;
    // One clock reading anchors both times. With 60000 and 3540000 the unlock began a minute ago
    // and ends in 59 minutes, an hour in total.
    const auto now = CountdownText::Now();
    (*found)->StartedUnlockAt = now - std::chrono::milliseconds(startedUnlockForMs);
    (*found)->ReadyAt = now + std::chrono::milliseconds(readyInMs);
    OnUserChestUpdated.Raise(*found);
}

void ChestManager::ChestOpened(int32_t userChestId, int32_t chips, int32_t gems)
{
    // The reward is passed on before the lookup, so it is shown even when the chest is not in the
    // list.
    if (auto* views = ViewManager::Instance())
        views->RewardAdded(chips, gems, 0, 0);
    auto found = std::find_if(_userChests.begin(), _userChests.end(), [&](const auto& held) { return held->Id == userChestId; });
    if (found == _userChests.end())
        return;
    // This copy keeps the chest alive for listeners once erase has dropped the list's pointer and
    // invalidated found.
    UserChestPtr opened = *found;
    _userChests.erase(found);
    OnUserChestOpened.Raise(opened, chips, gems);
}

void ChestManager::ChestAdded(const json& chest)
{
    auto held = ReadHeldChest(chest);
    held->IsNew = true;
    _userChests.push_back(held);
}

ChestPtr ChestManager::GetChest(int32_t chestId) const
{
    if (chestId <= 0)
        return nullptr;
    auto found = _catalogue.find(chestId);
    return found == _catalogue.end() ? nullptr : found->second;
}

const std::vector<ChestPtr>* ChestManager::GetChestsAvailableForGameTemplate(int32_t templateId) const
{
    auto found = _templateChests.find(templateId);
    return found == _templateChests.end() ? nullptr : &found->second;
}

UserChestPtr ChestManager::FindUserChestData(int32_t slotIndex) const
{
    auto found = std::find_if(_userChests.begin(), _userChests.end(), [&](const auto& held) { return held->Index == slotIndex; });
    return found == _userChests.end() ? nullptr : *found;
}

UserChestPtr ChestManager::GetUnlockingChestData() const
{
    auto found = std::find_if(_userChests.begin(), _userChests.end(), [](const auto& held) { return held->IsUnlockInProgress(); });
    return found == _userChests.end() ? nullptr : *found;
}

bool ChestManager::IsAnotherUnlockInProgress(const UserChestPtr& chest) const
{
    if (!chest)
        return false;
    // Compared by Id rather than by pointer, because Authorized replaces the held objects and a
    // caller may still have an older one.
    const auto unlocking = GetUnlockingChestData();
    return unlocking && unlocking->Id != chest->Id;
}

bool ChestManager::AreThereLockedChests() const
{
    // A running unlock settles the answer: with one chest unlocking and two locked, the result is
    // still false.
    if (_userChests.empty() || GetUnlockingChestData())
        return false;
    return std::any_of(_userChests.begin(), _userChests.end(), [](const auto& held) { return held->IsLocked(); });
}

}
