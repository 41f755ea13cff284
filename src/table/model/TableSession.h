#pragma once

#include "table/model/EndingResponse.h"
#include "table/model/Player.h"
#include "table/model/PointGapModifier.h"
#include "table/model/TableData.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace qb {

// The match the player sits in, around the cards of the hand in play: the table's terms,
// the seats, the round, how the last hand or match ended, and what a leave or a resync
// left for the screens. The table model changes it through its operations only.
struct TableSession {
    using PlayerRef = std::shared_ptr<Player>;
    using EndingRef = std::shared_ptr<EndingResponse>;

    // The table's terms, as the last table message or the tutorial set them.
    std::optional<TableData> CurrentTableData {};
    int32_t TableId { 0 };
    int64_t GameCost { 0 };
    int32_t TargetScore { 0 };

    // The seats by position, each player under its own seat.
    std::map<int32_t, PlayerRef> Players {};
    // The player's seat; the opponent's is the other one.
    int32_t MyPosition { 0 };

    bool IsGameRunning { false };
    bool IsBetweenRounds { false };
    int32_t CurrentRound { 0 };
    // The player took a card and the server has not answered yet.
    bool WaitingTakeResponse { false };
    // The game was restored at sign-in: the table screen asks for the table as it opens.
    bool RequiresSyncAtStart { false };
    // The table found itself behind the server and asked for the table as it stands: the
    // player's moves wait for the answer, since they would be made on a stale table.
    bool SyncAwaited { false };

    std::optional<PointGapModifier> CurrentPointGapModifier {};
    int32_t CurrentPointGapMultiplier { 1 };

    // How the last hand or match ended.
    PlayerRef Winner {};
    WinSummaryData WinSummary {};
    bool WonLastGame { false };
    EndingRef LastEndingResponse {};
    bool LeftTableEndedGame { false };
    bool LeftTableNotEnoughChips { false };

    int32_t OpponentPosition() const { return 1 - MyPosition; }
    // The player's seat follows from any seat: its own, or the one across from the opponent.
    void LearnSeatFrom(const Player& seated);
    PlayerRef SeatAt(int32_t pos) const;
    PlayerRef FindPlayer(int32_t playerId) const;

    // The first rule the session breaks, none when it holds together: the player's seat is
    // 0 or 1, and every player sits under its own seat, 0 or 1.
    std::optional<std::string> Breach() const;
};

}
