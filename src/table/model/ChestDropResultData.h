#pragma once

#include <nlohmann/json.hpp>

namespace qb {

// What a finished game dropped into the chest slots.
struct ChestDropResultData {
    // A chest would have dropped but every slot is taken.
    bool AreSlotsFull { false };
    // The chest kind that dropped; -1 when none did.
    int ChestId { -1 };

    static ChestDropResultData FromJson(const nlohmann::json& object);
};

}
