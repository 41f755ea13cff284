/*
 * Builds the claim JSON from the final grouping, with the melds numbered from 0.
 */
#include "table/model/EndingRequestData.h"

namespace qb {

nlohmann::ordered_json EndingRequestData::ToJson() const
{
    auto groups = nlohmann::ordered_json::array();
    for (size_t i = 0; i < Groups.size(); ++i)
        groups.push_back(Groups[i].ToJson(static_cast<int>(i)));
    auto deadwood = nlohmann::ordered_json::array();
    for (const auto& card : DeadwoodCards)
        if (card.Id() != Thrown)
            deadwood.push_back(card.Id());
    // An ordered_json object keeps insertion order, so the order of these assignments is the key
    // order that is sent.
    nlohmann::ordered_json claim = nlohmann::ordered_json::object();
    claim["groups"] = std::move(groups);
    claim["thrown"] = Thrown;
    claim["deadwood"] = std::move(deadwood);
    claim["is_gin"] = IsGin;
    return claim;
}

}
