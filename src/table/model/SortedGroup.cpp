/*
 * Answers questions about one candidate meld by scanning its cards. The order of Cards decides the
 * run ends, the joker index and the written forms, but not the hash or the clash test.
 */
#include "table/model/SortedGroup.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace qb {

std::string SortedGroup::GetHash(const std::vector<CardData>& cards)
{
    std::vector<int> ids;
    ids.reserve(cards.size());
    for (const auto& card : cards)
        ids.push_back(card.Id());
    // Sorting makes the key independent of card order: 12, 3, 40 and 40, 12, 3 both give
    // "3,12,40".
    std::sort(ids.begin(), ids.end());
    std::string hash;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i > 0)
            hash += ',';
        hash += std::to_string(ids[i]);
    }
    return hash;
}

bool SortedGroup::Clashes(const SortedGroup* other)
{
    if (!other || Cards.empty())
        return false;
    // Answers are stored under the other candidate's Id, so ids must be distinct within a search,
    // and neither side's cards may change once the pair has been compared.
    if (auto known = _clashSet.find(other->Id); known != _clashSet.end())
        return known->second;
    bool clashes = std::any_of(Cards.begin(), Cards.end(), [&](const CardData& card) { return other->Contains(card); });
    _clashSet[other->Id] = clashes;
    return clashes;
}

bool SortedGroup::ContainsId(int id) const
{
    return std::any_of(Cards.begin(), Cards.end(), [id](const CardData& card) { return card.Id() == id; });
}

bool SortedGroup::ContainsJoker() const
{
    return std::any_of(Cards.begin(), Cards.end(), [](const CardData& card) { return card.IsJoker(); });
}

int SortedGroup::GetJokerIndex() const
{
    auto joker = std::find_if(Cards.begin(), Cards.end(), [](const CardData& card) { return card.IsJoker(); });
    return joker == Cards.end() ? -1 : static_cast<int>(joker - Cards.begin());
}

// Jokers past the last numbered card each stand one rank higher: 5, 6, joker gives 6 + 1 = 7.
// Jokers between numbered cards add nothing, since the card above them already has its rank. A
// group without numbered cards gives 0.
int SortedGroup::GetMaxNumberInRun() const
{
    int jokersAfter = 0;
    for (auto card = Cards.rbegin(); card != Cards.rend(); ++card) {
        if (!card->IsJoker())
            return card->Number() + jokersAfter;
        ++jokersAfter;
    }
    return 0;
}

// The mirror of the maximum: joker, joker, 5 gives 5 - 2 = 3.
int SortedGroup::GetMinNumberInRun() const
{
    int jokersBefore = 0;
    for (const auto& card : Cards) {
        if (!card.IsJoker())
            return card.Number() - jokersBefore;
        ++jokersBefore;
    }
    return 0;
}

nlohmann::ordered_json SortedGroup::ToJson(int index) const
{
    auto ids = nlohmann::ordered_json::array();
    for (const auto& card : Cards)
        ids.push_back(card.Id());
    // An ordered object keeps insertion order, so "id" is written before "cards". That id is the
    // caller's index, not the candidate's own Id.
    nlohmann::ordered_json group = nlohmann::ordered_json::object();
    group["id"] = index;
    group["cards"] = std::move(ids);
    return group;
}

std::string SortedGroup::ToString() const
{
    std::string text;
    for (size_t i = 0; i < Cards.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += Cards[i].ToString();
    }
    return text;
}

}
