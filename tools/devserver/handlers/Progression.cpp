#include "devserver/handlers/Progression.h"

namespace devserver {

using nlohmann::json;

namespace {
constexpr int LevelCount = 30;
}

Progression::Progression()
{
    for (int id = 1; id <= LevelCount; ++id) {
        const bool keys = id % 5 == 0;
        _ladder.push_back({ id, 50 * (id - 1) * id, keys ? "key" : "chip", keys ? id / 5 : 250 * id });
    }
}

int Progression::LevelOf(int xp) const
{
    int level = _ladder.front().id;
    for (const auto& step : _ladder)
        if (step.minXp <= xp)
            level = step.id;
    return level;
}

void Progression::AddXp(int profileId, int xp)
{
    auto& player = Of(profileId);
    const int before = LevelOf(player.xp);
    player.xp += xp;
    for (int level = before + 1; level <= LevelOf(player.xp); ++level)
        player.unclaimedLevels.push_back(level);
}

json Progression::RewardJson(int levelId) const
{
    const auto& step = _ladder.at(size_t(levelId - 1));
    return { { "reward_type", step.rewardType }, { "reward", step.reward }, { "level_id", step.id } };
}

json Progression::UnclaimedJson(int profileId)
{
    json rewards = json::array();
    for (int level : Of(profileId).unclaimedLevels)
        rewards.push_back(RewardJson(level));
    return rewards;
}

json Progression::LevelsSection(int profileId)
{
    json levels = json::array();
    for (size_t i = 0; i < _ladder.size(); ++i) {
        const auto& step = _ladder[i];
        json level { { "id", step.id }, { "reward_type", step.rewardType }, { "reward", step.reward }, { "min_xp", step.minXp } };
        if (i + 1 < _ladder.size())
            level["next_xp"] = _ladder[i + 1].minXp;
        else
            level["is_max"] = true;
        levels.push_back(std::move(level));
    }
    return { { "levels", std::move(levels) }, { "rewards", UnclaimedJson(profileId) } };
}

}
