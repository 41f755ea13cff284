#pragma once

#include "table/model/EndingResponse.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qb {

class Card;

// A match result record that nothing fills; the table reads the same keys into EndingResponse.
struct GameEndResult {
    int32_t WinnerPlId { 0 };
    bool IsIdle { false };
    int64_t TotalPot { 0 };
    int32_t PotMultiplier { 0 };
    int32_t PointGap { 0 };
    std::string State;
    qb::WinSummaryData WinSummaryData;
    bool IsCompleted { false };

    // Logs a failure and returns what it read before it.
    static GameEndResult FromJson(const nlohmann::json& object);
};

// Card objects sorted into opened melds and deadwood; nothing fills or reads it.
struct PlaceCardResult {
    std::map<int32_t, std::vector<Card*>> OpenedGroups;
    std::vector<Card*> DeadwoodList;

    void GroupOpened(int32_t groupId, Card* card) { OpenedGroups[groupId].push_back(card); }
    void DeadwoodOpened(Card* card) { DeadwoodList.push_back(card); }
};

}
