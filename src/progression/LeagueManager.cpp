/*
 * Keeps the league state up to date from server JSON and tells the interface through static
 * events. The authorize reply brings the ladder, last week's result and the progress in one go;
 * later progress messages enter at SetLeagueProgress, which both paths share. That method stores
 * the new values, reads the leaderboard, works out the direction of change and raises the update
 * last, so listeners see a complete state. Division and rank each have a previous value, which
 * must be saved before the new one is written.
 */
#include "progression/LeagueManager.h"

#include "engine/Debug.h"
#include "engine/WallClock.h"
#include "foundation/JsonExtensions.h"
#include "net/UserActionDispatcher.h"

#include <algorithm>

namespace qb {

using engine::Debug;
using J = JsonExtensions;

void LeagueManager::OnEnable()
{
    // A malformed league section is logged here and leaves the rest of the sign-in to go on.
    _authorizeListener = UserActionDispatcher::WhenLeaguesReceived.Subscribe([this](const nlohmann::json& leagues) {
        try {
            Authorized(leagues);
        } catch (const std::exception& error) {
            Debug::LogException(error, "The authorize reply's leagues could not be read");
        }
    });
}

void LeagueManager::Authorized(const nlohmann::json& leagues)
{
    const auto& divisions = leagues.at("divisions");
    if (!divisions.is_array())
        throw std::invalid_argument("leagues: \"divisions\" is not an array");
    LeagueDivisions = LeagueDivisionData::FromJArray(divisions);
    if (const auto* result = J::TryGetJson(leagues, "prev_league_result"))
        PrevLeagueResult = LeagueResultData::FromJson(*result);
    if (const auto* progress = J::TryGetJson(leagues, "league_progress"))
        SetLeagueProgress(*progress);
}

void LeagueManager::SetLeagueProgress(const nlohmann::json& progress)
{
    // Saved before Division is overwritten below, because Direction() compares the two.
    PrevDivision = Division;
    if (!progress.contains("week_ends_at"))
        throw std::invalid_argument("league progress has no \"week_ends_at\"");
    WeekEndsAt = J::TryGetString(progress, "week_ends_at");
    NotAttempted = J::GetBool(progress, "not_attempted", false);
    Division = LeagueDivisionData::FromJson(J::TryGetJson(progress, "division"));
    ShowWelcome = !J::IsEmpty(progress, "welcomed_at");
    IsFinalizing = !J::IsEmpty(progress, "is_finalizing");
    // Progress without a "list" keeps the leaderboard, rank and score already held.
    if (const auto list = progress.find("list"); list != progress.end())
        ReadLeaderboard(*list);
    const auto direction = Direction();
    OnLeagueProgressUpdated.Raise(direction);
}

void LeagueManager::ReadLeaderboard(const nlohmann::json& list)
{
    // A null list is passed on as an absent one, so it empties the leaderboard without the "not an
    // array" error in the log.
    DivisionLeaderboard = LeagueRankingData::FromJArray(list.is_null() ? nullptr : &list);
    const auto mine = std::find_if(DivisionLeaderboard.begin(), DivisionLeaderboard.end(),
        [](const LeagueRankingData& row) { return row.IsMe(); });
    if (mine == DivisionLeaderboard.end()) {
        // Rank 0 means the player has no row in this leaderboard; PrevRank and Score keep their
        // values.
        Rank = 0;
        return;
    }
    PrevRank = Rank;
    Rank = mine->Rank;
    Score = mine->Score;
}

ProgressChangeDirection LeagueManager::Direction()
{
    // The first progress after start has nothing to compare with, and neither has one without a
    // division.
    if (!PrevDivision || !Division)
        return ProgressChangeDirection::None;
    // A higher tier wins over any rank: going from tier 2 to 3 is an upgrade even if the rank
    // falls from 1 to 20. This event goes out before OnLeagueProgressUpdated.
    if (Division->Tier > PrevDivision->Tier) {
        OnInstantPromoted.Raise(*PrevDivision, *Division);
        return ProgressChangeDirection::Upgrade;
    }
    // Rank 1 is the best, so a smaller number is a gain: 8 to 5 is an upgrade.
    return Rank < PrevRank ? ProgressChangeDirection::Upgrade : ProgressChangeDirection::Downgrade;
}

void LeagueManager::FinalizationAnnouncement(const nlohmann::json& message)
{
    // Only the presence of the key counts, not its value.
    IsFinalizing = !message.contains("is_completed");
    OnLeagueProgressUpdated.Raise(ProgressChangeDirection::None);
}

void LeagueManager::SetLeagueCups(std::vector<LeagueCup> cups)
{
    _leagueCups = std::move(cups);
    OnLeagueCupsUpdated.Raise();
}

DateTime LeagueManager::LocalNow()
{
    namespace c = std::chrono;
    const auto local = engine::WallClock::Local();
    const c::local_days date { c::year(local.year) / c::month(unsigned(local.month)) / c::day(unsigned(local.day)) };
    return DateTime(date) + c::hours(local.hour) + c::minutes(local.minute) + c::seconds(local.second);
}

DateTime LeagueManager::WeekEndsAtDate() const
{
    if (!WeekEndsAt)
        return DateTime {};
    try {
        return DateExtensions::ToMysqlDateTime(*WeekEndsAt);
    } catch (const std::exception& error) {
        Debug::LogError("The league week's end \"" + *WeekEndsAt + "\" cannot be read: " + error.what());
        return LocalNow() + std::chrono::days(7);
    }
}

const LeagueDivisionData* LeagueManager::FindDivisionByTier(int32_t tier) const
{
    const auto found = std::find_if(LeagueDivisions.begin(), LeagueDivisions.end(),
        [tier](const LeagueDivisionData& division) { return division.Tier == tier; });
    // Points into LeagueDivisions, so it must not be kept past the next authorize reply, which
    // replaces the vector.
    return found == LeagueDivisions.end() ? nullptr : &*found;
}

const LeagueDivisionData* LeagueManager::FindDivisionById(int32_t id) const
{
    const auto found = std::find_if(LeagueDivisions.begin(), LeagueDivisions.end(),
        [id](const LeagueDivisionData& division) { return division.Id == id; });
    return found == LeagueDivisions.end() ? nullptr : &*found;
}

}
