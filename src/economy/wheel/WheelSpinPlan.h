#pragma once

#include "economy/wheel/LuckyWheelRecords.h"

#include <vector>

namespace qb {

// How far a spin turns the wheel to bring the won slot under the pointer: whole turns
// plus the slots to go, 45 degrees each, with a tick each time a peg passes the pointer.
struct WheelSpinPlan {
    static constexpr float RotationPerPiece = 45;
    static constexpr int Slots = 8;

    int Pieces { 0 };
    float StartAngle { 0 };
    float TargetAngle { 0 };
    std::vector<float> TickAngles;

    // The slots to go for the won reward: 8 less its position among the rewards, 9 for a
    // reward on no slot.
    static int SlotsToGo(const std::vector<LuckyWheelReward>& rewards, int32_t wonId);
    // From the initial angle (any degrees, brought within 0..360) with the given whole turns.
    static WheelSpinPlan Make(int slotsToGo, int turns, float initialAngle);
};

}
