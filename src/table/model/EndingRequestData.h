#pragma once

#include "table/model/CardData.h"
#include "table/model/SortedGroup.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace qb {

// The knock or gin claim sent as the "data" of "g_8".
struct EndingRequestData {
    bool IsGin { false };
    std::vector<SortedGroup> Groups;
    int Thrown { 0 };
    // May still hold the thrown card; the claim leaves it out.
    std::vector<CardData> DeadwoodCards;

    // Keys in the order the server reads them: "groups" (each numbered by its position),
    // "thrown", "deadwood", "is_gin".
    nlohmann::ordered_json ToJson() const;
};

}
