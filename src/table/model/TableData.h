#pragma once

#include "table/model/Player.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace qb {

// A snapshot of a table: for joining, matchmaking, resynchronising and the lobby's list.
struct TableData {
    std::optional<std::vector<Player>> Players;
    int64_t Cost { 0 };
    int TargetPoints { 0 };
    int Id { 0 };
    int PointGapModifierId { 0 };
    bool IsDiscardLocked { false };
    std::optional<std::vector<int>> PassablePositions;
    int CurrentPos { 0 };
    int StackSize { 0 };
    // Card ids, bottom card first.
    std::optional<std::vector<int>> Discard;
    bool IsActive { false };
    // The next stock card's id as the server scrambled it; none when the snapshot has no "nc".
    std::optional<int> NextInStack;
    bool HasJokers { false };

    bool HasEmptySeats() const { return !Players || Players->size() < 2; }
    int NumPlayers() const { return Players ? static_cast<int>(Players->size()) : 0; }

    // Only a bad "passable" list is tolerated (logged, the seats read so far kept).
    static TableData FromJson(const nlohmann::json& object);
    static TableData FromTableListJson(const nlohmann::json& object);
};

}
