#pragma once

#include <cstdint>
#include <string_view>

namespace qb {

// The table's states, in the server's numbering.
enum class GameState : int32_t {
    Unstated = 0,
    Starting = 1,
    StackingDeck = 2,
    DealingCards = 3,
    DealingFinished = 4,
    EnemyTurn = 5,
    MyTurn = 6,
    EnemyThrow = 7,
    MyThrow = 8,
    WinnerScreen = 9,
    PostGame = 10,
    PostGameOnLeave = 11,
    PostGameAfterSync = 12,
    BetweenRounds = 13,
    NoCardsLeft = 14,
    Throwing = 15,
    Taking = 16,
    EnemyThrowing = 17,
};

constexpr std::string_view ToString(GameState state)
{
    switch (state) {
    case GameState::Unstated: return "Unstated";
    case GameState::Starting: return "Starting";
    case GameState::StackingDeck: return "StackingDeck";
    case GameState::DealingCards: return "DealingCards";
    case GameState::DealingFinished: return "DealingFinished";
    case GameState::EnemyTurn: return "EnemyTurn";
    case GameState::MyTurn: return "MyTurn";
    case GameState::EnemyThrow: return "EnemyThrow";
    case GameState::MyThrow: return "MyThrow";
    case GameState::WinnerScreen: return "WinnerScreen";
    case GameState::PostGame: return "PostGame";
    case GameState::PostGameOnLeave: return "PostGameOnLeave";
    case GameState::PostGameAfterSync: return "PostGameAfterSync";
    case GameState::BetweenRounds: return "BetweenRounds";
    case GameState::NoCardsLeft: return "NoCardsLeft";
    case GameState::Throwing: return "Throwing";
    case GameState::Taking: return "Taking";
    case GameState::EnemyThrowing: return "EnemyThrowing";
    }
    return "Unknown";
}

}
