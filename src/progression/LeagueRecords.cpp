/*
 * Turns league JSON into plain records and answers a few questions about them, such as the zone of
 * a rank. Lists all go through one template, which checks the array and each element, then calls
 * the record's own reader. Errors are handled at two levels: divisions, leaderboard rows and
 * results catch their own and return what was read so far, while cups and trophies let them rise
 * to the list, which ends there. The order in which fields are read therefore decides what
 * survives a bad record.
 */
#include "progression/LeagueRecords.h"

#include "account/UserManager.h"
#include "engine/Debug.h"
#include "foundation/CollectionExtensions.h"
#include "foundation/JsonExtensions.h"

#include <charconv>

namespace qb {

using J = JsonExtensions;
using engine::Debug;

namespace {

// A list of records read in order, ending at the first element that fails.
template <typename Record, typename Read>
std::vector<Record> ReadList(const nlohmann::json* array, const char* what, Read read)
{
    std::vector<Record> records;
    // An absent list is a normal case and is not logged, unlike a value that is not an array.
    if (!array)
        return records;
    try {
        if (!array->is_array())
            throw std::invalid_argument(std::string(what) + " is not an array");
        for (const auto& element : *array) {
            if (!element.is_object())
                throw std::invalid_argument(std::string(what) + " holds an element that is not an object");
            // If the second of three elements fails, the first is kept and the third is not read.
            // A reader that catches its own errors still adds its partial record here, and the
            // list goes on.
            records.push_back(read(element));
        }
    } catch (const std::exception& error) {
        Debug::LogException(error, what);
    }
    return records;
}

// The player id of a leaderboard row is sent as decimal text; none, null or empty is 0.
int32_t ReadPlayerId(const nlohmann::json& json)
{
    const auto text = J::TryGetString(json, "pl_id");
    if (!text || text->empty())
        return 0;
    int32_t id = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), id);
    // Both tests are needed. "12a" parses as 12 without an error but stops at the "a", so end
    // gives it away; a number too large for 32 bits is reported through the error code.
    if (error != std::errc() || end != text->data() + text->size())
        throw std::invalid_argument("pl_id \"" + *text + "\" is not a whole number");
    return id;
}

}

std::optional<LeagueDivisionData> LeagueDivisionData::FromJson(const nlohmann::json* json)
{
    if (!json || json->is_null())
        return std::nullopt;
    LeagueDivisionData division;
    try {
        division.Id = J::GetInt(*json, "id");
        division.Tier = J::GetInt(*json, "tier");
        if (!json->contains("label"))
            throw std::invalid_argument("a division has no label");
        division.Label = J::TryGetString(*json, "label");
        division.SubLevel = J::GetInt(*json, "sub_level");
        division.BadgeAsset = J::GetString(*json, "badge_asset");
        division.IsInstantPromotable = J::GetBool(*json, "is_instant_promotable");
        // "promote_region" stands for the whole group: without it the three promotion fields stay
        // 0, and with it the other two keys are read as well. The demotion group below works the
        // same way.
        if (json->contains("promote_region")) {
            division.PromoteTier = J::GetInt(*json, "promote_tier");
            division.PromoteChips = J::GetLong(*json, "promote_chips");
            division.PromoteRegion = J::GetInt(*json, "promote_region");
        }
        if (json->contains("demote_region")) {
            division.DemoteTier = J::GetInt(*json, "demote_tier");
            division.DemoteRegion = J::GetInt(*json, "demote_region");
        }
        // These two are flags by presence: the key alone sets them, whatever its value.
        division.IsMin = json->contains("is_min");
        division.IsMax = json->contains("is_max");
        division.RewardTokens = J::GetInt(*json, "reward_tokens");
        division.Capacity = J::GetInt(*json, "capacity");
    } catch (const std::exception& error) {
        Debug::LogException(error, "LeagueDivisionData");
    }
    return division;
}

std::vector<LeagueDivisionData> LeagueDivisionData::FromJArray(const nlohmann::json& array)
{
    // The dereference holds because ReadList passes objects only, and FromJson returns none just
    // for a null pointer or a JSON null.
    return ReadList<LeagueDivisionData>(&array, "divisions", [](const nlohmann::json& element) { return *FromJson(&element); });
}

std::string LeagueDivisionData::LabelWithTier() const
{
    return Label.value_or("") + " " + MathExtensions::ToRomanLetter(SubLevel);
}

LeagueZone LeagueDivisionData::FindZone(int32_t rank) const
{
    // With a capacity of 50 and both regions 10, ranks up to 10 are green, 11 to 40 yellow and 41
    // onwards red. Green is tested first, so it wins where the regions overlap.
    if (rank <= PromoteRegion)
        return LeagueZone::Green;
    // Widened so that a capacity near the integer's limit cannot wrap.
    if (int64_t { rank } <= int64_t { Capacity } - DemoteRegion)
        return LeagueZone::Yellow;
    return LeagueZone::Red;
}

LeagueRankingData LeagueRankingData::FromJson(const nlohmann::json& json)
{
    LeagueRankingData row;
    try {
        // Read first, so a malformed player id leaves the row at its defaults, with no score, rank
        // or name.
        row.PlId = ReadPlayerId(json);
        row.Score = J::GetLong(json, "score");
        row.Rank = J::GetInt(json, "rank");
        row.Name = J::TryGetString(json, "name");
        row.AvatarId = J::GetInt(json, "avatar_id");
    } catch (const std::exception& error) {
        Debug::LogException(error, "LeagueRankingData");
    }
    return row;
}

std::vector<LeagueRankingData> LeagueRankingData::FromJArray(const nlohmann::json* array)
{
    return ReadList<LeagueRankingData>(array, "league list", [](const nlohmann::json& element) { return FromJson(element); });
}

bool LeagueRankingData::IsMe() const
{
    auto* user = UserManager::Instance();
    // Without a user manager no row is the player's own.
    return user && PlId == user->ProfileId;
}

LeagueResultData LeagueResultData::FromJson(const nlohmann::json& json)
{
    LeagueResultData result;
    try {
        result.Id = J::GetInt(json, "id");
        result.RewardTokens = J::GetInt(json, "reward_tokens");
        result.Rank = J::GetInt(json, "rank");
        result.NextTier = J::GetInt(json, "next_tier");
        result.PrevTier = J::GetInt(json, "prev_tier");
        // The one field here with a default, so a result without a score is still read as 0.
        result.Score = J::GetLong(json, "score", 0);
    } catch (const std::exception& error) {
        Debug::LogException(error, "LeagueResultData");
    }
    return result;
}

// Catches nothing, so a bad cup ends the list in FromJArray instead of joining it half filled.
LeagueCup LeagueCup::FromJson(const nlohmann::json& json) { return { J::GetInt(json, "week"), J::GetInt(json, "tier") }; }

std::vector<LeagueCup> LeagueCup::FromJArray(const nlohmann::json* array)
{
    return ReadList<LeagueCup>(array, "cups", [](const nlohmann::json& element) { return FromJson(element); });
}

LeagueTrophy LeagueTrophy::FromJson(const nlohmann::json& json)
{
    // Throws on a bad key in the same way as a cup, which ends the trophy list at that element.
    return { J::GetInt(json, "division_id"), J::GetInt(json, "count") };
}

std::vector<LeagueTrophy> LeagueTrophy::FromJArray(const nlohmann::json* array)
{
    return ReadList<LeagueTrophy>(array, "league trophies", [](const nlohmann::json& element) { return FromJson(element); });
}

}
