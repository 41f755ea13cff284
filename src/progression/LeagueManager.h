#pragma once

#include "engine/Event.h"
#include "foundation/DateExtensions.h"
#include "foundation/MonoSingleton.h"
#include "progression/LeagueRecords.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace qb {

// The client's copy of the weekly league: the ladder of divisions, the player's division
// and place in its leaderboard, last week's result until it is read, and the cups.
// Divisions are held by value, so nothing here points into a ladder a later authorize
// reply replaced.
class LeagueManager final : public MonoSingleton<LeagueManager> {
public:
    static inline engine::Event<ProgressChangeDirection> OnLeagueProgressUpdated;
    static inline engine::Event<const LeagueDivisionData& /*previous*/, const LeagueDivisionData& /*current*/> OnInstantPromoted;
    static inline engine::Event<> OnLeagueCupsUpdated;

    std::vector<LeagueDivisionData> LeagueDivisions;
    std::optional<LeagueDivisionData> Division;
    std::optional<LeagueDivisionData> PrevDivision;
    int32_t Rank { 0 };
    int32_t PrevRank { 0 };
    int64_t Score { 0 };
    std::optional<std::string> WeekEndsAt;
    bool NotAttempted { false };
    // Also cleared by the lobby once it queues the welcome, and by the welcome itself.
    bool ShowWelcome { false };
    bool IsFinalizing { false };
    std::vector<LeagueRankingData> DivisionLeaderboard;
    std::optional<LeagueResultData> PrevLeagueResult;

    const std::vector<LeagueCup>& LeagueCups() const { return _leagueCups; }
    void SetLeagueCups(std::vector<LeagueCup> cups);

    // The authorize reply's "leagues". A missing "divisions" array or a malformed
    // progress throws to the caller, after what was read before it has been applied.
    void Authorized(const nlohmann::json& leagues);
    void SetLeagueProgress(const nlohmann::json& progress);
    void UpdateLeagueProgress(const nlohmann::json& progress) { SetLeagueProgress(progress); }
    // The "lea_5" push: the server is closing the week, or has closed it.
    void FinalizationAnnouncement(const nlohmann::json& message);
    void ResetPrevLeagueResult() { PrevLeagueResult.reset(); }

    // The week's end on the device's clock: the Unix epoch without one, and seven days
    // from now (logged) when the server's text cannot be read.
    DateTime WeekEndsAtDate() const;
    // The first division of the ladder with that tier or id.
    const LeagueDivisionData* FindDivisionByTier(int32_t tier) const;
    const LeagueDivisionData* FindDivisionById(int32_t id) const;

    // The device's local date and time, by the engine's wall clock.
    static DateTime LocalNow();

protected:
    void OnEnable() override;
    void OnDisable() override { _authorizeListener.Reset(); }

private:
    void ReadLeaderboard(const nlohmann::json& list);
    ProgressChangeDirection Direction();

    std::vector<LeagueCup> _leagueCups;
    engine::Subscription _authorizeListener;
};

}
