/*
 * Numbers the tutorial steps consecutively; TutorialManager advances by adding one and stops after
 * 8, so a new step means renumbering and raising its MaxTutorialStep.
 */
#pragma once

#include <cstdint>

namespace qb {

// The steps of the scripted tutorial hand.
struct TutorialStep final {
    static constexpr int32_t Intro = 0;
    static constexpr int32_t Pass = 1;
    static constexpr int32_t TakeStack = 2;
    static constexpr int32_t SortAfterStack = 3;
    static constexpr int32_t ThrowHighestAfterSort = 4;
    static constexpr int32_t TakeDiscard = 5;
    static constexpr int32_t SortAfterDiscard = 6;
    static constexpr int32_t Gin = 7;
    static constexpr int32_t GameEnded = 8;
};

}
