/*
 * Turns the JSON of a player profile into plain records and derives the few values that are not in
 * it. Readings run inside ReadStrictly and write straight into the record, so a failure keeps the
 * fields read before it. Statistics and trophies have guards of their own, nested in the
 * profile's, so a fault inside them does not end the reading of the profile.
 */
#include "account/UserProfileData.h"

#include "account/UserManager.h"
#include "engine/Debug.h"
#include "foundation/JsonExtensions.h"

#include <cmath>

namespace qb {

namespace {

using J = JsonExtensions;

// Runs the reading steps in order; the first failure is logged and ends them.
template <typename Steps>
void ReadStrictly(const char* record, Steps steps)
{
    // The JSON library's exceptions derive from std::exception, so missing keys and wrong types
    // end here and do not reach the caller.
    try {
        steps();
    } catch (const std::exception& error) {
        engine::Debug::LogError(std::string("Error at reading ") + record + ": " + error.what());
    }
}

}

ProfileLeagueTrophy ProfileLeagueTrophy::FromJson(const nlohmann::json& json)
{
    // Has no guard of its own: a failure leaves through the exception, and FromJArray relies on
    // that to stop.
    return { J::GetInt(json, "division_id"), J::GetInt(json, "count") };
}

std::vector<ProfileLeagueTrophy> ProfileLeagueTrophy::FromJArray(const nlohmann::json* array)
{
    std::vector<ProfileLeagueTrophy> trophies;
    if (!array || !array->is_array())
        return trophies;
    // The guard encloses the whole loop, not one entry: of a good, a bad and another good entry,
    // just the first is kept.
    ReadStrictly("ProfileLeagueTrophy", [&] {
        for (const auto& entry : *array)
            trophies.push_back(FromJson(entry));
    });
    return trophies;
}

double UserStatsData::WinRatio() const
{
    // Also keeps the division below from running with a zero divisor.
    if (TablesPlayed <= 0)
        return 0;
    // 1 won of 3 gives 33.33 and thus 33. Ties show the rounding: 1 of 8 is 12.5 and becomes 12, 3
    // of 8 is 37.5 and becomes 38.
    const float ratio = static_cast<float>(TablesWon) / static_cast<float>(TablesPlayed) * 100.0f;
    return std::nearbyint(static_cast<double>(ratio));
}

UserStatsData UserStatsData::FromJson(const nlohmann::json& json)
{
    UserStatsData stats;
    ReadStrictly("UserStatsData", [&] {
        stats.WinStreak = J::GetInt(json, "win_streak");
        stats.TablesPlayed = J::GetInt(json, "played");
        stats.TablesWon = J::GetLong(json, "won");
        stats.MaxChipsWon = J::GetLong(json, "max_chips_won");
        stats.HighestChips = J::GetLong(json, "highest_chips");
        stats.NumFriends = J::GetInt(json, "num_friends");
    });
    return stats;
}

bool UserProfileData::IsSelf() const
{
    auto* user = UserManager::Instance();
    return user && user->ProfileId == PlId;
}

UserProfileData UserProfileData::FromJson(const nlohmann::json& json)
{
    UserProfileData profile;
    ReadStrictly("UserProfileData", [&] {
        // The order decides what survives a failure: if "chips" fails, the fields up to Xp are
        // filled and those from Chips on keep their defaults.
        profile.PlId = J::GetInt(json, "pl_id");
        profile.FbId = J::TryGetString(json, "fb_uid");
        profile.Name = J::GetString(json, "name");
        profile.Xp = J::GetInt(json, "xp");
        profile.Chips = J::GetLong(json, "chips");
        profile.LastOnlineAt = J::GetString(json, "last_online_at");
        profile.VipPoints = J::GetInt(json, "vip_points");
        profile.IsOnline = J::GetBool(json, "is_online");
        profile.Status = J::GetInt(json, "status");
        profile.IsGuest = J::GetBool(json, "is_guest");
        profile.Tag = J::TryGetString(json, "user_tag");
        profile.AvatarId = J::GetInt(json, "avatar_id");
        // A missing "stats" throws here and ends the profile's reading, while an error within it
        // is caught by the statistics' own guard and the next lines still run.
        profile.Stats = UserStatsData::FromJson(json.at("stats"));
        profile.LeagueDivisionId = J::GetInt(json, "league_division_id", 0);
        // A missing or null key leaves LeagueTrophies without a value, which differs from the
        // empty list that an empty array gives.
        if (const auto trophies = json.find("league_trophies"); trophies != json.end() && !trophies->is_null())
            profile.LeagueTrophies = ProfileLeagueTrophy::FromJArray(&*trophies);
    });
    return profile;
}

}
