/*
 * Converts melds and lay-offs from the server's JSON, melds from the table's sorted groups, and
 * melds to text. The array readers build their lists through the single-object readers and catch
 * nothing, so a caller gets the complete list or an exception, not a shortened list.
 */
#include "table/model/CardGroup.h"

#include "foundation/JsonExtensions.h"
#include "table/model/RecordReads.h"

namespace qb {

CardGroup CardGroup::FromJson(const nlohmann::json& object)
{
    int id = JsonExtensions::GetInt(object, "id");
    return { id, RecordReads::CardIds(object, "cards") };
}

std::vector<CardGroup> CardGroup::FromJArray(const nlohmann::json* array)
{
    std::vector<CardGroup> groups;
    // A null pointer and a JSON null both mean no melds; any other value that is not an array is
    // refused.
    if (!array || array->is_null())
        return groups;
    if (!array->is_array())
        throw RecordError("The melds are not an array");
    for (const auto& element : *array)
        groups.push_back(FromJson(element));
    return groups;
}

CardGroup CardGroup::FromSortedGroup(const SortedGroup& group)
{
    CardGroup result;
    result.Id = group.Id;
    for (const auto& card : group.Cards)
        result.Cards.push_back(card.Id());
    return result;
}

std::string CardGroup::ToString() const
{
    std::string text = "ID = " + std::to_string(Id);
    if (Cards.empty())
        return text;
    text += ", Cards = ";
    // Id 2 with cards 3, 4 and 5 reads "ID = 2, Cards = 3,4,5".
    for (size_t i = 0; i < Cards.size(); ++i) {
        if (i > 0)
            text += ',';
        text += std::to_string(Cards[i]);
    }
    return text;
}

DeadwoodAddResult DeadwoodAddResult::FromJson(const nlohmann::json& object)
{
    DeadwoodAddResult result;
    result.GroupIndex = JsonExtensions::GetInt(object, "group_index");
    result.InGroupIndex = JsonExtensions::GetInt(object, "in_group_index");
    result.DeadwoodCardId = RecordReads::CardId(object, "dw_card_id");
    return result;
}

std::vector<DeadwoodAddResult> DeadwoodAddResult::FromJArray(const nlohmann::json& array)
{
    // Stricter than the meld reader: a JSON null is refused here too.
    if (!array.is_array())
        throw RecordError("The lay-offs are not an array");
    std::vector<DeadwoodAddResult> results;
    for (const auto& element : array)
        results.push_back(FromJson(element));
    return results;
}

}
