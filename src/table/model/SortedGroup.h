#pragma once

#include "table/model/CardData.h"

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace qb {

// A candidate meld (run or set) found by the meld finder; jokers allowed.
class SortedGroup final {
public:
    SortedGroup() = default;
    SortedGroup(std::vector<CardData> cards, bool isRun) : IsRun(isRun), Cards(std::move(cards)) {}

    bool IsRun { false };
    // The card ids sorted ascending and joined by ",": the key that drops duplicate candidates.
    std::string Hash;
    // Candidate number within one search, in the order the finder created them.
    int Id { 0 };
    std::vector<CardData> Cards;

    static std::string GetHash(const std::vector<CardData>& cards);

    // Whether the two candidates share a card id; the answer is remembered per other candidate.
    bool Clashes(const SortedGroup* other);
    bool Contains(const CardData& card) const { return ContainsId(card.Id()); }
    bool ContainsId(int id) const;
    bool ContainsJoker() const;
    int GetJokerIndex() const;
    int GetCardIdAt(int position) const { return Cards.at(static_cast<size_t>(position)).Id(); }
    int Count() const { return static_cast<int>(Cards.size()); }
    int GetMaxNumberInRun() const;
    int GetMinNumberInRun() const;
    nlohmann::ordered_json ToJson(int index) const;
    std::string ToString() const;

private:
    std::map<int, bool> _clashSet;
};

}
