#pragma once

#include "table/model/SortedGroup.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace qb {

// A meld as the server reports it at the end of a hand.
struct CardGroup {
    int Id { 0 };
    std::vector<int> Cards;

    CardGroup() = default;
    CardGroup(int id, std::vector<int> cards) : Id(id), Cards(std::move(cards)) {}

    // "id" and "cards" are required; a failure goes to the caller.
    static CardGroup FromJson(const nlohmann::json& object);
    // An absent array (null) gives an empty list.
    static std::vector<CardGroup> FromJArray(const nlohmann::json* array);
    static CardGroup FromSortedGroup(const SortedGroup& group);

    std::string ToString() const;
};

// One lay-off: a deadwood card of the losing side added to a meld of the finisher.
struct DeadwoodAddResult {
    int DeadwoodCardId { 0 };
    // The "id" of the finisher's meld that the card extends.
    int GroupIndex { 0 };
    // Negative: in front of the meld's first card; otherwise after its last.
    int InGroupIndex { 0 };

    static DeadwoodAddResult FromJson(const nlohmann::json& object);
    static std::vector<DeadwoodAddResult> FromJArray(const nlohmann::json& array);
};

}
