/*
 * Gives what a seat can do fixed numeric codes, plus a compile-time lookup of their names for log
 * text; a number outside the listed codes falls past the switch and comes back as "Unknown".
 */
#pragma once

#include <cstdint>
#include <string_view>

namespace qb {

// What a seat did; the payload of GameManager::OnPlayerActed.
enum class GameAction : int32_t {
    Pass = 0,
    Knock = 1,
    Gin = 2,
    Throw = 3,
    ThrowIdle = 4,
    TakeDeck = 5,
    TakeDiscard = 6,
    Idle = 7,
};

constexpr std::string_view ToString(GameAction action)
{
    switch (action) {
    case GameAction::Pass: return "Pass";
    case GameAction::Knock: return "Knock";
    case GameAction::Gin: return "Gin";
    case GameAction::Throw: return "Throw";
    case GameAction::ThrowIdle: return "ThrowIdle";
    case GameAction::TakeDeck: return "TakeDeck";
    case GameAction::TakeDiscard: return "TakeDiscard";
    case GameAction::Idle: return "Idle";
    }
    return "Unknown";
}

}
