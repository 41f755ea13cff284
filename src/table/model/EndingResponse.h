#pragma once

#include "engine/Cancellation.h"
#include "table/model/CardGroup.h"
#include "table/model/ChestDropResultData.h"
#include "table/model/Player.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace qb {

// How a hand or a match ended.
enum class GameEndType : int32_t { Player = 0, Leave = 1, NoCardsLeft = 2 };

// Games won per seat after a match: both seats or nothing.
class WinSummaryData final : public std::map<int, int> {
public:
    // Anything but an array of exactly two {"pos", "wins"} objects logs "Invalid win record
    // data." and gives the empty map; two entries for one seat fail the read.
    static WinSummaryData FromJArray(const nlohmann::json* array);
};

// How one hand ended, and the match result when it also ended the match.
struct EndingResponse {
    int Pos { 0 };
    std::vector<CardGroup> Groups;
    std::vector<int> Deadwood;
    std::vector<CardGroup> OpponentGroups;
    std::vector<int> OpponentDeadwood;
    int Thrown { 0 };
    bool IsGin { false };
    bool Undercut { false };
    std::optional<std::vector<DeadwoodAddResult>> AddResults;
    bool IsCompleted { false };
    std::optional<qb::WinSummaryData> WinSummaryData;
    int WinnerPlId { 0 };
    int64_t TotalPot { 0 };
    int ScoreGap { 0 };
    int PotMultiplier { 0 };
    int LeaverPlId { 0 };
    int MyPoints { 0 };
    int OpponentsPoints { 0 };
    bool Idle { false };
    GameEndType EndType { GameEndType::Player };
    std::optional<ChestDropResultData> ChestDropResult;
    std::shared_ptr<engine::CancellationTokenSource> AnimationCancellationTokenSource;
    int PointsWon { 0 };
    int StreakXp { 0 };
    // The table model's own seat records when the result was applied (shared, not copied).
    std::map<int, std::shared_ptr<Player>> Players;

    bool MyEnding(int myPosition) const { return Pos == myPosition; }
    bool MyRoundWin(int myPosition) const { return MyEnding(myPosition) != Undercut; }
    bool MyWin() const;
    bool HasAddables() const { return AddResults && !AddResults->empty(); }
    engine::CancellationToken AnimationCancellationToken() const;

    // The hand result restored by the authorize reply; logs a failure and returns what it read.
    static EndingResponse FromGameEndResultJson(const nlohmann::json& object);

    // A hand-end reply ("g_8") or a match end on leave ("g_13"), with the players of its
    // "ps" when it carries them, for the table's seats. Any failure goes to the caller.
    struct Reading;
    static Reading FromGameFinishedJson(const nlohmann::json& message);
    static Reading FromGameFinishedOnLeaveJson(const nlohmann::json& message);

private:
    void ReadMatchResult(const nlohmann::json& message);
    std::optional<std::vector<Player>> ReadPoints(const nlohmann::json& message);
};

struct EndingResponse::Reading {
    EndingResponse response;
    std::optional<std::vector<Player>> players;
};

}
