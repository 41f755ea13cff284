/*
 * Reads the VIP ladder from a server reply and finds the level that a number of points reaches.
 * Awake subscribes Authorized to the dispatcher's event, and Authorized rebuilds LevelList in the
 * reply's order with neighbours linked by weak pointers. The lookups walk that list from its end,
 * so they depend on levels arriving in ascending order of points.
 */
#include "economy/vip/VipManager.h"

#include "account/UserManager.h"
#include "engine/Debug.h"
#include "foundation/Helpers.h"
#include "foundation/JsonExtensions.h"
#include "net/UserActionDispatcher.h"

#include <algorithm>

namespace qb {

using engine::Debug;
using nlohmann::json;

float VipLevelData::CurrentProgress(int64_t vipPoints) const
{
    if (vipPoints < PointsRequired)
        return 0;
    if (IsMax)
        return 1;
    // Returns before the division below, whose divisor would be zero or negative here.
    if (NextPoints <= PointsRequired) {
        Debug::LogError("VIP level " + Name + " needs " + std::to_string(NextPoints) + " points for the next, not above its own "
            + std::to_string(PointsRequired) + "; shown as reached");
        return 1;
    }
    // With levels at 1000 and 3000 points, 1500 points give 500 / 2000 = 0.25; points beyond the
    // next level are capped at 1.
    const float progress = static_cast<float>(vipPoints - PointsRequired) / static_cast<float>(NextPoints - PointsRequired);
    return std::min(progress, 1.0f);
}

VipLevelPtr VipLevelData::FromJson(const json& object)
{
    auto level = std::make_shared<VipLevelData>();
    level->Id = JsonExtensions::GetInt(object, "id");
    level->Name = JsonExtensions::GetString(object, "name");
    level->Tier = JsonExtensions::GetInt(object, "tier");
    level->PointsRequired = JsonExtensions::GetInt(object, "points");
    level->IsMax = JsonExtensions::GetBool(object, "is_max");
    // The key is optional; without it NextPoints stays 0.
    if (object.contains("next_points"))
        level->NextPoints = JsonExtensions::GetInt(object, "next_points");
    level->PurchaseReward = JsonExtensions::GetInt(object, "purchase_reward");
    level->LuckyWheelReward = JsonExtensions::GetInt(object, "lucky_wheel_reward");
    level->DailyReward = JsonExtensions::GetInt(object, "daily_reward");
    return level;
}

void VipManager::Awake()
{
    _authorized = UserActionDispatcher::WhenVipLevelsReceived.Subscribe([this](const json& levels) { Authorized(levels); });
}

void VipManager::OnDestroy()
{
    _authorized.Reset();
    MonoSingleton::OnDestroy();
}

void VipManager::Authorized(const json& levels)
{
    // Cleared before parsing, so a reply that is not a list leaves the ladder empty; if one level
    // fails to read, those before it stay.
    LevelList.clear();
    try {
        if (!levels.is_array())
            throw std::runtime_error("the VIP levels are not a list: " + levels.dump());
        for (size_t i = 0; i < levels.size(); ++i) {
            VipLevelPtr level = VipLevelData::FromJson(levels[i]);
            level->Index = static_cast<int32_t>(i);
            if (!LevelList.empty()) {
                LevelList.back()->Next = level;
                level->Prev = LevelList.back();
            }
            // The last entry counts as the top whatever its own flag says, so it has no next level
            // to progress towards.
            if (i + 1 == levels.size())
                level->IsMax = true;
            LevelList.push_back(level);
        }
        std::vector<std::string> names;
        for (const auto& level : LevelList)
            names.push_back(level->Name);
        Debug::Log("VIP Levels = " + Helpers::Entries(names, ", "));
    } catch (const std::exception& error) {
        Debug::LogException(error, "Exception at UpdateLevels");
    }
}

VipLevelPtr VipManager::GetVipLevelFromPoints(int32_t points) const
{
    if (LevelList.empty())
        return nullptr;
    // The highest level within reach wins: with levels at 0, 100 and 500, 250 points skip 500 and
    // return 100.
    for (auto level = LevelList.rbegin(); level != LevelList.rend(); ++level)
        if ((*level)->PointsRequired <= points)
            return *level;
    // Points below the lowest requirement still give the first level, so null means an empty
    // ladder.
    return LevelList.front();
}

VipLevelPtr VipManager::CurrentVipLevelData() const
{
    auto* user = UserManager::Instance();
    return user ? GetVipLevelFromPoints(user->VipPoints()) : nullptr;
}

}
