#pragma once

#include "engine/Event.h"
#include "foundation/MonoSingleton.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qb {

// One level of the VIP ladder with its three percentage benefits.
struct VipLevelData {
    std::weak_ptr<VipLevelData> Next;
    int32_t Id { 0 };
    std::string Name;
    std::weak_ptr<VipLevelData> Prev;
    bool IsMax { false };
    int32_t PointsRequired { 0 };
    int32_t Tier { 0 };
    int32_t Index { 0 };
    int32_t DailyReward { 0 };
    int32_t LuckyWheelReward { 0 };
    int32_t PurchaseReward { 0 };
    int32_t NextPoints { 0 };

    // How far the points have come from this level towards the next, 0..1. A level whose
    // next points do not lie above its own counts as reached in full (logged).
    float CurrentProgress(int64_t vipPoints) const;
    const std::string& ToString() const { return Name; }

    static std::shared_ptr<VipLevelData> FromJson(const nlohmann::json& object);
};

using VipLevelPtr = std::shared_ptr<VipLevelData>;

// The VIP ladder of the sign-in reply, and the level a number of VIP points reaches.
class VipManager final : public MonoSingleton<VipManager> {
public:
    std::vector<VipLevelPtr> LevelList;

    void Authorized(const nlohmann::json& levels);
    VipLevelPtr GetVipLevelFromPoints(int32_t points) const;
    // The player's level, looked up from the account's VIP points at each read.
    VipLevelPtr CurrentVipLevelData() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Subscription _authorized;
};

}
