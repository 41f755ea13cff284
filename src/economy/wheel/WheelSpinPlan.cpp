/*
 * Turns a won reward into plain angles: SlotsToGo gives the slots left to travel, and Make turns
 * them into start, target and tick angles.
 */
#include "economy/wheel/WheelSpinPlan.h"

#include <algorithm>
#include <cmath>

namespace qb {

int WheelSpinPlan::SlotsToGo(const std::vector<LuckyWheelReward>& rewards, int32_t wonId)
{
    const auto found = std::find_if(rewards.begin(), rewards.end(), [&](const LuckyWheelReward& slot) { return slot.Id == wonId; });
    const int position = found == rewards.end() ? -1 : static_cast<int>(found - rewards.begin());
    return Slots - position;
}

WheelSpinPlan WheelSpinPlan::Make(int slotsToGo, int turns, float initialAngle)
{
    WheelSpinPlan plan;
    // Slot 3 with 5 turns: 5 + 40 = 45 pieces. From 0 degrees the target is 2025, with ticks at
    // 22.5, 67.5 and so on up to 2002.5.
    plan.Pieces = slotsToGo + Slots * turns;
    float start = std::fmod(initialAngle, 360.0f);
    if (start < 0)
        start += 360;
    plan.StartAngle = start;
    plan.TargetAngle = start + RotationPerPiece * static_cast<float>(plan.Pieces);
    for (int i = 0; i < plan.Pieces; ++i)
        plan.TickAngles.push_back(start + RotationPerPiece * static_cast<float>(i) + RotationPerPiece / 2);
    return plan;
}

}
