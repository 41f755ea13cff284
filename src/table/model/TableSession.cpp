/*
 * Works out who sits where in a match and checks that the seating is consistent. Seats are 0 and
 * 1, so one known seat gives the other.
 */
#include "table/model/TableSession.h"

#include <fmt/format.h>

namespace qb {

namespace {

bool IsSeat(int32_t pos)
{
    return pos == 0 || pos == 1;
}

}

void TableSession::LearnSeatFrom(const Player& seated)
{
    // If the opponent sits at 1, the player's seat is 1 - 1 = 0.
    MyPosition = seated.Self() ? seated.Pos : 1 - seated.Pos;
}

TableSession::PlayerRef TableSession::SeatAt(int32_t pos) const
{
    const auto seat = Players.find(pos);
    return seat == Players.end() ? nullptr : seat->second;
}

TableSession::PlayerRef TableSession::FindPlayer(int32_t playerId) const
{
    // Searches by player id, not by seat, and needs every stored player to be non-null.
    for (const auto& [pos, player] : Players)
        if (player->Id == playerId)
            return player;
    return nullptr;
}

std::optional<std::string> TableSession::Breach() const
{
    if (!IsSeat(MyPosition))
        return fmt::format("the player's seat is {}", MyPosition);
    for (const auto& [pos, player] : Players) {
        if (!IsSeat(pos))
            return fmt::format("a player sits at seat {}", pos);
        // The null test must come before Pos is read below.
        if (!player)
            return fmt::format("seat {} holds no player", pos);
        if (player->Pos != pos)
            return fmt::format("seat {} holds the player of seat {}", pos, player->Pos);
    }
    return std::nullopt;
}

}
