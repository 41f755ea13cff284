/*
 * Turns JSON objects into the friend, request, recent-opponent and referral records, and words how
 * long ago something happened. Friend and request reading catches its own errors, logs them and
 * returns whatever was filled so far, so a bad entry does not disturb the caller. Recent-opponent
 * and referral reading let the exception out, so the caller gets a whole record or none. The self
 * checks compare an id with the profile held by the user manager.
 */
#include "progression/FriendRecords.h"

#include "account/UserManager.h"
#include "engine/Debug.h"
#include "foundation/DateExtensions.h"
#include "foundation/JsonExtensions.h"

#include <chrono>

namespace qb {

using J = JsonExtensions;

namespace {

constexpr double JustNowSeconds = 60;

bool IsPlayer(int32_t playerId)
{
    // Without a user manager no id counts as the player's own, so the answer is false rather than
    // an error.
    auto* user = UserManager::Instance();
    return user && user->ProfileId == playerId;
}

// A required text that may be JSON null.
std::optional<std::string> NullableString(const nlohmann::json& json, const char* key)
{
    // A missing key throws here and only a present null gives an empty value, so in the callers a
    // missing name also leaves the fields after it at their defaults.
    const auto& value = json.at(key);
    if (value.is_null())
        return std::nullopt;
    return J::GetString(json, key);
}

TimeSpan SinceUnixSeconds(int64_t seconds)
{
    const auto now = std::chrono::system_clock::now();
    return std::chrono::duration_cast<TimeSpan>(now - std::chrono::system_clock::time_point(std::chrono::seconds(seconds)));
}

}

FriendData FriendData::FromJson(const nlohmann::json& json)
{
    FriendData data;
    try {
        data.PlId = J::GetInt(json, "pl_id");
        data.Name = NullableString(json, "name");
        data.FbUid = J::TryGetString(json, "fb_uid");
        data.AvatarId = J::GetInt(json, "avatar_id");
        data.Chips = J::GetLong(json, "chips");
        data.LastOnlineAt = NullableString(json, "last_online_at");
        // Any number other than 1 reads as not in a game. GameState is not read from this object
        // and stays Offline until it is set elsewhere.
        data.InGame = J::GetInt(json, "ig") == 1;
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "FriendData");
    }
    return data;
}

bool FriendData::IsSelf() const { return IsPlayer(PlId); }

std::string FriendData::TimeAgo() const
{
    try {
        if (!LastOnlineAt)
            throw std::invalid_argument("no last online time");
        const auto universal = DateExtensions::ToMysqlDateTime(*LastOnlineAt);
        // The parsed value's distance from the epoch is taken as system-clock time with no zone
        // shift here, so both ends of the subtraction are on one clock.
        const std::chrono::sys_time<TimeSpan> instant(universal.time_since_epoch());
        const auto span = std::chrono::duration_cast<TimeSpan>(std::chrono::system_clock::now() - instant);
        return DateExtensions::ToShortReadableAgoString(span, JustNowSeconds);
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "FriendData.TimeAgo");
        return "Just now";
    }
}

FriendRequestData FriendRequestData::FromJson(const nlohmann::json& json)
{
    FriendRequestData data;
    try {
        data.RequestId = J::GetInt(json, "id");
        data.FromPlId = J::GetInt(json, "from_pl_id");
        data.FromFbUid = J::TryGetString(json, "from_fb_uid");
        data.FromAvatarId = J::GetInt(json, "from_avatar_id");
        data.FromName = NullableString(json, "from_name");
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "FriendRequestData");
    }
    return data;
}

std::vector<FriendRequestData> FriendRequestData::FromJArray(const nlohmann::json* array)
{
    std::vector<FriendRequestData> requests;
    if (!array)
        return requests;
    try {
        for (const auto& element : *array) {
            if (!element.is_object())
                throw std::invalid_argument("a friend request is not an object");
            // FromJson handles its own errors, so an object with bad keys is still added with what
            // could be read; an element that is not an object stops the loop and keeps the earlier
            // ones.
            requests.push_back(FromJson(element));
        }
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "FriendRequestData.FromJArray");
    }
    return requests;
}

RecentlyPlayedPlayerData RecentlyPlayedPlayerData::FromJson(const nlohmann::json& json)
{
    RecentlyPlayedPlayerData data;
    data.PlId = J::GetInt(json, "pl_id");
    data.Name = J::GetString(json, "name");
    data.FbUid = J::TryGetString(json, "fb_uid");
    data.AvatarId = J::GetInt(json, "avatar_id");
    data.PlayedAtTs = J::GetLong(json, "played_at_ts");
    return data;
}

nlohmann::ordered_json RecentlyPlayedPlayerData::ToJson() const
{
    nlohmann::ordered_json json;
    json["pl_id"] = PlId;
    json["name"] = Name;
    // Written as an explicit null when absent, so the key is present in every stored entry.
    json["fb_uid"] = FbUid ? nlohmann::ordered_json(*FbUid) : nlohmann::ordered_json(nullptr);
    json["avatar_id"] = AvatarId;
    json["played_at_ts"] = PlayedAtTs;
    // Worded at the moment of writing; FromJson does not read it back and relies on played_at_ts
    // alone.
    json["ago"] = TimeAgo();
    return json;
}

bool RecentlyPlayedPlayerData::Self() const { return IsPlayer(PlId); }

std::string RecentlyPlayedPlayerData::TimeAgo() const
{
    return DateExtensions::ToReadableAgoString(SinceUnixSeconds(PlayedAtTs), JustNowSeconds);
}

ReferralProgressData ReferralProgressData::FromJson(const nlohmann::json& json)
{
    ReferralProgressData data;
    data.Id = J::GetInt(json, "id");
    data.Code = J::GetString(json, "code");
    data.MaxUsers = J::GetInt(json, "max_users");
    data.UsersClaimed = J::GetInt(json, "users_claimed");
    data.RewardPerUser = J::GetInt(json, "reward_per_user");
    data.MaxDays = J::GetInt(json, "max_days");
    data.TablesRequired = J::GetInt(json, "tables_required");
    return data;
}

}
