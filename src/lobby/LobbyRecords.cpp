/*
 * Builds saloon and template records from JSON and gives a template a readable text form.
 * SaloonData::FromJson reads the saloon's own fields, then hands the templates array to
 * SetTemplates, which parses each entry, links it to the saloon and collects the target scores.
 */
#include "lobby/LobbyRecords.h"

#include "foundation/JsonExtensions.h"

#include <fmt/format.h>

#include <set>
#include <stdexcept>

namespace qb {

using nlohmann::json;

namespace {

// Puts a comma wherever the count of digits left is a multiple of three: 1234567 becomes
// 1,234,567.00 and -1234 becomes -1,234.00. The cents are fixed text.
std::string GroupedWithCents(int64_t amount)
{
    std::string digits = std::to_string(amount < 0 ? -amount : amount);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return (amount < 0 ? "-" : "") + grouped + ".00";
}

}

std::string GameTemplateData::ToString() const
{
    return fmt::format("Id = {} Cost = {}", Id, GroupedWithCents(Cost));
}

std::shared_ptr<GameTemplateData> GameTemplateData::FromJson(const json& object)
{
    auto data = std::make_shared<GameTemplateData>();
    data->Id = JsonExtensions::GetInt(object, "id");
    data->Cost = JsonExtensions::GetLong(object, "cost");
    data->TargetPoints = JsonExtensions::GetInt(object, "target_points");
    data->Tier = JsonExtensions::GetInt(object, "tier");
    data->PointGapModifierId = JsonExtensions::GetInt(object, "point_gap_modifier_id");
    data->HasJokers = JsonExtensions::GetBool(object, "has_jokers");
    return data;
}

// Replaces the whole list. A null pointer or JSON null gives an empty one; another non-array value
// throws. The saloon must already be held by a shared_ptr, as shared_from_this requires.
void SaloonData::SetTemplates(const json* array)
{
    _gameTemplates.clear();
    std::set<int32_t> targets;
    if (array && !array->is_null()) {
        if (!array->is_array())
            throw std::invalid_argument("\"templates\" is not an array");
        for (const auto& element : *array) {
            auto data = GameTemplateData::FromJson(element);
            data->SetSaloon(shared_from_this());
            targets.insert(data->TargetPoints);
            _gameTemplates.push_back(std::move(data));
        }
    }
    // The set has sorted the scores and dropped duplicates: 100, 50, 100 becomes 50, 100.
    _targetScores.assign(targets.begin(), targets.end());
}

SaloonRef SaloonData::FromJson(const json& object)
{
    auto saloon = std::make_shared<SaloonData>();
    saloon->Id = JsonExtensions::GetInt(object, "id");
    saloon->Name = JsonExtensions::GetString(object, "name");
    saloon->MinEntry = JsonExtensions::GetLong(object, "min_entry");
    saloon->TableMin = JsonExtensions::GetLong(object, "table_min");
    saloon->TableMax = JsonExtensions::GetLong(object, "table_max");
    saloon->IsTemplateMode = JsonExtensions::GetBool(object, "is_template_mode");
    // A missing key throws here, whereas a null value is accepted.
    saloon->SetTemplates(&object.at("templates"));
    return saloon;
}

}
