/*
 * Reads three kinds of ending message into one EndingResponse. A hand-end message gives both
 * sides' cards first and goes on to the match result only when the hand also completed the match,
 * while an ending on leave gives the match result alone. These two share the readers for the match
 * result and the points, and let failures through to the caller. The restored result is read
 * separately and keeps whatever was read before a failure.
 */
#include "table/model/EndingResponse.h"

#include "account/UserManager.h"
#include "engine/Debug.h"
#include "foundation/JsonExtensions.h"
#include "table/model/RecordReads.h"

namespace qb {

namespace {

// The pointer refers into the given object and lasts only as long as it does. A key that holds
// JSON null still gives a pointer, so null here means only that the key is absent or the value is
// not an object.
const nlohmann::json* Find(const nlohmann::json& object, const char* key)
{
    return object.is_object() && object.contains(key) ? &object.at(key) : nullptr;
}

void LogChestDrop(const ChestDropResultData& chest)
{
    // The id is tested first, so a drop reported together with full slots is logged as a drop.
    if (chest.ChestId != -1)
        engine::Debug::LogWarning("DROPPED CHEST ID = " + std::to_string(chest.ChestId));
    else if (chest.AreSlotsFull)
        engine::Debug::LogWarning("CHEST SLOTS ARE FULL!");
    else
        engine::Debug::LogError("NO CHESTS DROPPED!");
}

}

WinSummaryData WinSummaryData::FromJArray(const nlohmann::json* array)
{
    WinSummaryData summary;
    if (!array || !array->is_array() || array->size() != 2) {
        engine::Debug::LogError("Invalid win record data.");
        return summary;
    }
    for (const auto& entry : *array) {
        int seat = RecordReads::Seat(entry, "pos");
        // emplace keeps the first entry and returns false for a repeated seat, so a map that is
        // returned filled holds two different seats.
        if (!summary.emplace(seat, JsonExtensions::GetInt(entry, "wins")).second)
            throw RecordError("Two win records for seat " + std::to_string(seat));
    }
    return summary;
}

bool EndingResponse::MyWin() const
{
    auto* user = UserManager::Instance();
    // Without a user manager nobody counts as the winner on this side, so the answer is false.
    return user && WinnerPlId == user->ProfileId;
}

engine::CancellationToken EndingResponse::AnimationCancellationToken() const
{
    // Callers get a token even when no source was set, so they need no null check of their own.
    return AnimationCancellationTokenSource ? AnimationCancellationTokenSource->Token() : engine::CancellationToken::None();
}

EndingResponse EndingResponse::FromGameEndResultJson(const nlohmann::json& object)
{
    EndingResponse response;
    // The order of the reads decides what survives a failure: if "total_pot" fails, the gap and
    // multiplier are kept and everything after them stays at its default.
    try {
        response.ScoreGap = JsonExtensions::GetInt(object, "point_gap");
        response.PotMultiplier = JsonExtensions::GetInt(object, "pot_multiplier");
        response.TotalPot = JsonExtensions::GetLong(object, "total_pot");
        response.Idle = JsonExtensions::GetBool(object, "is_idle", false);
        response.IsCompleted = JsonExtensions::GetBool(object, "is_completed");
        response.WinnerPlId = JsonExtensions::GetInt(object, "winner_pl_id");
        // An absent "wins" leaves the summary unset and logs nothing, unlike in ReadMatchResult.
        if (const auto* wins = Find(object, "wins"))
            response.WinSummaryData = WinSummaryData::FromJArray(wins);
        if (const auto* chest = Find(object, "chest_drop_result"))
            response.ChestDropResult = ChestDropResultData::FromJson(*chest);
        response.StreakXp = JsonExtensions::GetInt(object, "streak_xp", 0);
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "Exception at EndingResponse.FromGameEndResultJson");
    }
    return response;
}

EndingResponse::Reading EndingResponse::FromGameFinishedJson(const nlohmann::json& message)
{
    Reading reading;
    auto& response = reading.response;
    response.Pos = RecordReads::Seat(message, "pos");
    response.Groups = CardGroup::FromJArray(&RecordReads::Array(message, "groups"));
    response.Deadwood = RecordReads::CardIds(message, "deadwood");
    response.OpponentGroups = CardGroup::FromJArray(&RecordReads::Array(message, "opponent_groups"));
    response.OpponentDeadwood = RecordReads::CardIds(message, "opponent_deadwood");
    response.Thrown = RecordReads::CardId(message, "thrown");
    response.PointsWon = JsonExtensions::GetInt(message, "points_won");
    response.IsGin = JsonExtensions::GetBool(message, "is_gin");
    response.Undercut = JsonExtensions::GetBool(message, "is_undercut");
    response.IsCompleted = JsonExtensions::GetBool(message, "is_completed", false);
    if (const auto* addResults = Find(message, "add_results"))
        response.AddResults = DeadwoodAddResult::FromJArray(*addResults);
    // A hand that does not end the match stops here: the match fields keep their defaults and the
    // players stay unset.
    if (!response.IsCompleted)
        return reading;
    response.ReadMatchResult(message);
    response.StreakXp = JsonExtensions::GetInt(message, "streak_xp", 0);
    if (const auto* chest = Find(message, "chest_drop_result")) {
        response.ChestDropResult = ChestDropResultData::FromJson(*chest);
        LogChestDrop(*response.ChestDropResult);
    }
    reading.players = response.ReadPoints(message);
    return reading;
}

EndingResponse::Reading EndingResponse::FromGameFinishedOnLeaveJson(const nlohmann::json& message)
{
    Reading reading;
    auto& response = reading.response;
    // No cards are read for this ending, so the hand fields keep their defaults; the match counts
    // as completed without asking the message.
    response.EndType = GameEndType::Leave;
    response.Idle = JsonExtensions::GetBool(message, "is_idle", false);
    response.IsCompleted = true;
    response.ReadMatchResult(message);
    reading.players = response.ReadPoints(message);
    return reading;
}

void EndingResponse::ReadMatchResult(const nlohmann::json& message)
{
    // Before "::" the name finds the type, although the member of the same name hides it
    // elsewhere. An absent "wins" is logged and stores an empty map, so the member is set either
    // way.
    WinSummaryData = WinSummaryData::FromJArray(Find(message, "wins"));
    WinnerPlId = JsonExtensions::GetInt(message, "winner_pl_id");
    TotalPot = JsonExtensions::GetLong(message, "total_pot");
    ScoreGap = JsonExtensions::GetInt(message, "point_gap");
    PotMultiplier = JsonExtensions::GetInt(message, "pot_multiplier");
}

std::optional<std::vector<Player>> EndingResponse::ReadPoints(const nlohmann::json& message)
{
    const auto* ps = Find(message, "ps");
    // Without "ps" both point totals stay 0, and the empty result tells the caller there are no
    // seats to update.
    if (!ps)
        return std::nullopt;
    auto players = Player::FromJsonArray(*ps);
    for (const auto& player : players)
        (player.Self() ? MyPoints : OpponentsPoints) = player.Points;
    return players;
}

}
