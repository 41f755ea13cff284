/*
 * Keeps the level ladder and the uncollected rewards in step with server replies and answers
 * lookups on both. The authorize reply refills both lists silently, while the two reward updates
 * also raise events for listeners. Ladder order is reply order, and the lookup by XP relies on it.
 */
#include "progression/LevelManager.h"

#include "engine/Debug.h"
#include "foundation/Helpers.h"
#include "net/UserActionDispatcher.h"

#include <algorithm>

namespace qb {

using engine::Debug;

void LevelManager::OnEnable()
{
    // The handler captures this, so its subscription is held in a member that OnDisable resets.
    _authorizeListener = UserActionDispatcher::WhenLevelsReceived.Subscribe([this](const nlohmann::json& levels) {
        UpdateLevels(levels);
    });
}

bool LevelManager::HasUnclaimedLevelRewardForLevel(const Level& level) const
{
    return std::any_of(_unclaimedLevelRewards.begin(), _unclaimedLevelRewards.end(),
        [&](const LevelReward& reward) { return reward.LevelId == level.Id; });
}

void LevelManager::UpdateLevels(const nlohmann::json& levels)
{
    // Read in two separate blocks so that a broken ladder doesn't keep the rewards from being
    // read.
    try {
        ReadLadder(levels.at("levels"));
    } catch (const std::exception& error) {
        Debug::LogException(error, "Exception at UpdateLevels");
    }
    try {
        ReadUnclaimed(levels.at("rewards"));
        LogUnclaimed();
    } catch (const std::exception& error) {
        Debug::LogException(error, "Exception at UnclaimedLevels");
    }
}

void LevelManager::ReadLadder(const nlohmann::json& levels)
{
    // Cleared up front, so a bad entry leaves the ladder with just the levels before it.
    _levels.clear();
    std::shared_ptr<Level> previous;
    std::string names;
    for (const auto& element : levels) {
        auto level = Level::FromJson(element);
        // A level can be linked only once its successor has been read; the last one keeps a null
        // NextLevel.
        if (previous)
            previous->NextLevel = level;
        _levels.push_back(level);
        names += (names.empty() ? "" : ", ") + level->Name();
        previous = std::move(level);
    }
    Debug::Log("Levels: " + names);
}

void LevelManager::ReadUnclaimed(const nlohmann::json& rewards)
{
    _unclaimedLevelRewards.clear();
    for (const auto& element : rewards)
        _unclaimedLevelRewards.push_back(LevelReward::FromJson(element));
}

void LevelManager::LogUnclaimed() const
{
    if (_unclaimedLevelRewards.empty())
        return;
    std::string entries;
    for (const auto& reward : _unclaimedLevelRewards)
        entries += (entries.empty() ? "" : ", ") + reward.ToString();
    Debug::Log("Unclaimed rewards = " + entries);
}

void LevelManager::UpdateUnclaimedLevelRewards(const nlohmann::json& rewards)
{
    try {
        // If an entry throws, the event is skipped and the list keeps the entries before it.
        ReadUnclaimed(rewards);
        OnUnclaimedRewardsUpdated.Raise();
        LogUnclaimed();
    } catch (const std::exception& error) {
        Debug::LogException(error, "Exception at UpdateUnclaimedLevelRewards");
    }
}

void LevelManager::ClaimLevelRewards(const nlohmann::json& rewards)
{
    // Emptied before either event, so a listener that redraws on OnLevelRewardsClaimed finds
    // nothing left to claim.
    _unclaimedLevelRewards.clear();
    OnUnclaimedRewardsUpdated.Raise();
    const auto granted = LevelReward::FromJArray(&rewards);
    try {
        OnLevelRewardsClaimed.Raise(granted);
    } catch (const std::exception& error) {
        Debug::LogException(error);
    }
}

std::shared_ptr<const Level> LevelManager::GetLevelByXp(int xp) const
{
    if (_levels.empty())
        return nullptr;
    // Searched from the top, which needs minimums that rise along the ladder. With 0, 100 and 300,
    // 150 XP passes over 300 and stops at 100.
    for (auto level = _levels.rbegin(); level != _levels.rend(); ++level)
        if ((*level)->MinXp <= xp)
            return *level;
    return _levels.front();
}

std::shared_ptr<const Level> LevelManager::FindLevel(int id) const
{
    for (const auto& level : _levels)
        if (level->Id == id)
            return level;
    return nullptr;
}

}
