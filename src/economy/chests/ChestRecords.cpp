/*
 * Turns chest JSON into records and derives a held chest's state by comparing its two stored times
 * with the current clock. Unlock progress is not stored as a flag, so the answers change as time
 * passes without a new message. The unlock price builds on TimeLeft.
 */
#include "economy/chests/ChestRecords.h"

#include "foundation/JsonExtensions.h"
#include "ui/CountdownText.h"

#include <cmath>

namespace qb {

using nlohmann::json;

namespace {

UserChestData::TimePoint Now() { return CountdownText::Now(); }

}

std::string ChestData::ToString() const
{
    return "Chest " + std::to_string(Id) + " will unlock in " + std::to_string(UnlockDurationInMinutes) + " Minutes";
}

std::shared_ptr<ChestData> ChestData::FromJson(const json& object)
{
    auto chest = std::make_shared<ChestData>();
    chest->Id = JsonExtensions::GetInt(object, "id");
    chest->Tier = JsonExtensions::GetInt(object, "tier");
    chest->Name = JsonExtensions::GetString(object, "name");
    chest->UnlockDurationInMinutes = JsonExtensions::GetInt(object, "duration");
    chest->UnlockGemCostPerMinute = JsonExtensions::GetFloat(object, "unlock_gem_cost_per_minute");
    // The minimum decides for the pair: without it both bounds stay 0 and HasChips returns false.
    if (object.contains("min_chips")) {
        chest->MinChips = JsonExtensions::GetInt(object, "min_chips");
        chest->MaxChips = JsonExtensions::GetInt(object, "max_chips");
    }
    if (object.contains("min_gems")) {
        chest->MinGems = JsonExtensions::GetInt(object, "min_gems");
        chest->MaxGems = JsonExtensions::GetInt(object, "max_gems");
    }
    // The list is optional, and null counts as absent. The set drops repeated ids, so ChestManager
    // lists a kind once per template.
    if (const auto drops = object.find("can_be_dropped_at"); drops != object.end() && !drops->is_null())
        for (const json& templateId : drops->get_ref<const json::array_t&>())
            chest->CanBeDroppedAt.insert(templateId.get<int32_t>());
    return chest;
}

bool UserChestData::IsUnlockInProgress() const
{
    // One reading serves both comparisons. At exactly ReadyAt this turns false and IsReadyToOpen
    // turns true.
    const auto now = Now();
    return StartedUnlockAt != NotSet && ReadyAt != NotSet && StartedUnlockAt < now && now < ReadyAt;
}

bool UserChestData::IsReadyToOpen() const { return ReadyAt != NotSet && ReadyAt <= Now(); }

std::chrono::milliseconds UserChestData::TimeLeft() const
{
    // NotSet is the smallest time point, so subtracting the clock from it would overflow. A
    // ReadyAt that has passed gives zero or less instead.
    if (ReadyAt == NotSet)
        return std::chrono::milliseconds::min();
    return std::chrono::duration_cast<std::chrono::milliseconds>(ReadyAt - Now());
}

int32_t UserChestData::UnlockNowCost() const
{
    if (!Chest || ReadyAt == NotSet)
        return 0;
    // Partial minutes are dropped, so 59 seconds left cost nothing.
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(TimeLeft()).count();
    if (minutes < 1)
        return 0;
    const float cost = Chest->UnlockGemCostPerMinute * static_cast<float>(minutes);
    // At 0.25 gems a minute, 90 minutes and 40 seconds give 22.5, rounded up to 23. With a zero
    // rate the price is still 1.
    return std::max<int32_t>(1, static_cast<int32_t>(std::ceil(cost)));
}

std::string UserChestData::ToString() const
{
    return "UserChest " + std::to_string(Id) + " (chest " + std::to_string(ChestId) + ", slot " + std::to_string(Index) + ")";
}

std::shared_ptr<UserChestData> UserChestData::FromJson(const json& object, ChestPtr chest)
{
    auto held = std::make_shared<UserChestData>();
    held->Id = JsonExtensions::GetInt(object, "id");
    held->ChestId = JsonExtensions::GetInt(object, "chest_id");
    held->Chest = std::move(chest);
    held->Index = JsonExtensions::GetInt(object, "index");
    // Both times use the same reading, so the span between them is exactly the sum of the two
    // server values.
    const auto now = Now();
    if (object.contains("started_unlock_for_ms"))
        held->StartedUnlockAt = now - std::chrono::milliseconds(JsonExtensions::GetLong(object, "started_unlock_for_ms"));
    if (object.contains("ready_in_ms"))
        held->ReadyAt = now + std::chrono::milliseconds(JsonExtensions::GetLong(object, "ready_in_ms"));
    return held;
}

}
