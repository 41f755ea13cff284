/*
 * Declares a singleton that holds the chest catalogue twice, by chest Id and by game template,
 * beside the list of held chests. The message methods change this state and the const queries read
 * it, so no chest kind can be found until Authorized has run.
 */
#pragma once

#include "economy/chests/ChestRecords.h"
#include "engine/Event.h"
#include "foundation/MonoSingleton.h"

#include <nlohmann/json.hpp>

#include <map>
#include <vector>

namespace qb {

// The chest catalogue, the chest kinds each game template can drop and the player's
// held chests; it parses the chest messages and tells the lobby what changed.
class ChestManager final : public MonoSingleton<ChestManager> {
public:
    static constexpr int32_t SlotCount = 4;

    // Static, so listeners can subscribe without an instance.
    static inline engine::Event<const UserChestPtr&> OnUserChestUpdated;
    static inline engine::Event<const UserChestPtr&, int32_t /*chips*/, int32_t /*gems*/> OnUserChestOpened;

    void Authorized(const nlohmann::json& payload);
    void ChestUnlocked(int32_t userChestId, int64_t startedUnlockForMs, int64_t readyInMs);
    void ChestOpened(int32_t userChestId, int32_t chips, int32_t gems);
    void ChestAdded(const nlohmann::json& chest);

    ChestPtr GetChest(int32_t chestId) const;
    // Points into _templateChests, so the result must not be kept across another Authorized call,
    // which clears that map.
    const std::vector<ChestPtr>* GetChestsAvailableForGameTemplate(int32_t templateId) const;
    UserChestPtr FindUserChestData(int32_t slotIndex) const;
    UserChestPtr GetUnlockingChestData() const;
    bool IsAnotherUnlockInProgress(const UserChestPtr& chest) const;
    bool AreThereLockedChests() const;
    const std::vector<UserChestPtr>& UserChests() const { return _userChests; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    UserChestPtr ReadHeldChest(const nlohmann::json& object) const;

    std::map<int32_t, ChestPtr> _catalogue;
    std::map<int32_t, std::vector<ChestPtr>> _templateChests;
    std::vector<UserChestPtr> _userChests;
    engine::Subscription _authorized;
};

}
