#pragma once

#include "engine/Event.h"
#include "foundation/MonoSingleton.h"
#include "progression/Level.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

namespace qb {

// The experience ladder and the level rewards earned but not collected yet. The lists
// are cleared and refilled in place; the ladder's records are held by pointer, so a level
// kept from an earlier ladder stays valid after a new authorize reply.
class LevelManager final : public MonoSingleton<LevelManager> {
public:
    using LevelList = std::vector<std::shared_ptr<const Level>>;

    static inline engine::Event<const std::vector<LevelReward>&> OnLevelRewardsClaimed;
    static inline engine::Event<> OnUnclaimedRewardsUpdated;

    const LevelList& Levels() const { return _levels; }
    const std::vector<LevelReward>& UnclaimedLevelRewards() const { return _unclaimedLevelRewards; }
    bool HasUnclaimedLevelRewards() const { return !_unclaimedLevelRewards.empty(); }
    int UnclaimedLevelRewardCount() const { return static_cast<int>(_unclaimedLevelRewards.size()); }
    bool HasUnclaimedLevelRewardForLevel(const Level& level) const;

    // The authorize reply's "levels": the ladder and the unclaimed rewards; no event.
    void UpdateLevels(const nlohmann::json& levels);
    // The "le_2" reply's rewards: the whole unclaimed list.
    void UpdateUnclaimedLevelRewards(const nlohmann::json& rewards);
    // The "le_1" reply's rewards: everything unclaimed was granted.
    void ClaimLevelRewards(const nlohmann::json& rewards);

    // The highest level whose minimum XP is reached; the first level when none is; none
    // without a ladder.
    std::shared_ptr<const Level> GetLevelByXp(int xp) const;
    // The level of that id in the current ladder, or none.
    std::shared_ptr<const Level> FindLevel(int id) const;

protected:
    void OnEnable() override;
    void OnDisable() override { _authorizeListener.Reset(); }

private:
    void ReadLadder(const nlohmann::json& levels);
    // Reads every reward into the unclaimed list; throws at the first that fails.
    void ReadUnclaimed(const nlohmann::json& rewards);
    void LogUnclaimed() const;

    LevelList _levels;
    std::vector<LevelReward> _unclaimedLevelRewards;
    engine::Subscription _authorizeListener;
};

}
