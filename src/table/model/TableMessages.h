#pragma once

#include "table/model/Player.h"
#include "table/model/TableData.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace qb {

// Card ids in the server's order.
using CardIdList = std::vector<int32_t>;
// Seats, each 0 or 1.
using SeatList = std::vector<int32_t>;

// A value the table cannot use: a seat other than 0 or 1, an unknown card, a list longer
// than a deck or a number that is not a whole 32-bit one. The message is refused and the
// table asked for as it stands.
class BadGameInput final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The moves and table messages the server sends, each read from its message and checked
// by its reader: a missing key or a value of the wrong type fails as the strict JSON reads
// do, a value the table cannot use throws BadGameInput. The table model only ever sees
// records that passed.

// "g_1": a hand is dealt.
struct GameStart {
    int32_t Round { 0 };
    int32_t OpenCard { 0 };
    int32_t CurrentPos { 0 };
    CardIdList Hand {};
    int32_t PointGapModifierId { 0 };
    int32_t TurnSeconds { 0 };
    int32_t StackSize { 0 };
    std::vector<Player> Players {};

    static GameStart FromJson(const nlohmann::json& message);
};

// "g_3": a seat passed on the first open card.
struct Pass {
    int32_t Passer { 0 };
    SeatList Passable {};
    CardIdList Hand {};
    // The next stock card as the server scrambled it; none when the message has no "nc".
    std::optional<int32_t> NextCard {};

    static Pass FromJson(const nlohmann::json& message);
};

// "g_4": a seat took the top of the discard pile.
struct TakeDiscard {
    int32_t Card { 0 };
    int32_t Pos { 0 };
    CardIdList Hand {};

    static TakeDiscard FromJson(const nlohmann::json& message);
};

// "g_5": a seat took from the stock; only the taker is told the card.
struct TakeStack {
    std::optional<int32_t> Card {};
    int32_t StockCount { 0 };
    int32_t Pos { 0 };
    CardIdList Hand {};

    static TakeStack FromJson(const nlohmann::json& message);
};

// "g_6": a seat discarded, and the turn moves on.
struct Throw {
    int32_t Card { 0 };
    std::optional<int32_t> NextCard {};
    int32_t Pos { 0 };
    int32_t NextPos { 0 };
    int32_t StockCount { 0 };
    SeatList Passable {};
    // The stock ran out with this discard.
    bool Ended { false };
    // The player's hand, when the server sent it.
    std::optional<CardIdList> Hand {};

    static Throw FromJson(const nlohmann::json& message);
};

// "g_11": a seat's turn runs into its extra time.
struct ExtraTime {
    int32_t PlayerId { 0 };
    int64_t Milliseconds { 0 };
    // Not checked: a seat nobody holds is ignored.
    int32_t Pos { 0 };

    static ExtraTime FromJson(const nlohmann::json& message);
};

// "g_12": the table as the server has it.
struct TableSync {
    TableData Table {};
    std::optional<CardIdList> Hand {};
    int32_t Pos { 0 };

    static TableSync FromJson(const nlohmann::json& message);
};

// "tb_2": the server's answer to leaving the table.
struct TableLeave {
    int32_t Reason { 0 };
    int64_t Stake { 0 };
    int64_t MinEntry { 0 };
    // The leave ended a running game.
    bool Ended { false };

    static TableLeave FromJson(const nlohmann::json& message);
};

// "tb_10": a player left the table.
struct PlayerLeft {
    int32_t Pos { 0 };
    int32_t LeaverId { 0 };
    std::string Name {};
    std::vector<Player> Players {};

    static PlayerLeft FromJson(const nlohmann::json& message);
};

// A checked seat, card or list, for the readers of the other table messages.
class TableChecks final {
public:
    static int32_t Seat(int32_t pos, std::string_view key);
    static int32_t Card(int32_t cardId, std::string_view key);
    static void CardCount(size_t count, std::string_view key);
    static void Table(const TableData& table);
    static void PlayerSeats(const std::vector<Player>& players, std::string_view key);
};

}
