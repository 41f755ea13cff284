/*
 * Defines the identifiers of the sound effects together with their count and printable names. A
 * key's value serves as an index into the name table and the manager's slots, and its name forms
 * the clip's path. Enum, count and table therefore have to change together.
 */
#pragma once

#include <array>
#include <string_view>

namespace qb {

// The sound effects SoundManager plays; the values are stable.
enum class SoundKey {
    Click = 0,
    Pop = 1,
    FinishingThrow = 2,
    Win = 3,
    Lose = 4,
    Error = 5,
    CloseScreen = 6,
    CardDraw = 7,
    CardPlace = 8,
    CardThrow = 9,
    CardShuffle = 10,
    QueueEnter = 11,
    MatchFound = 12,
    FirstCardOpened = 13,
    AutoSort = 14,
    CardGroupOpen = 15,
    PiggyDeposit = 16,
    CardAdd = 17,
    CounterDeadwood = 18,
    MoveDeadwoodCenter = 19,
    MovePointGapToAvatar = 20,
    Gin25 = 21,
    Undercut25 = 22,
    CleanTable = 23,
    PostGameMovePointsCenter = 24,
    PostGameMovePointsFromCenterToTop = 25,
    PostGameMovePointsMultiplierFill = 26,
    PostGameRewardShow = 27,
    ChipsAdded = 28,
    SpinWheelTick = 29,
    SpinWheelReward = 30,
    Typing = 31,
    GameStartCountdownTick = 32,
    LuckyWheelOpenSound = 33,
    SwitchToggle = 34,
    ChallengeProgress = 35,
    Notification = 36,
    Clock2Seconds = 37,
    NotEnoughChips = 38,
    Confetti = 39,
    // A new key continues from here with 42, and also needs a name, a higher count and a case in
    // Design.
    PiggyCrack = 40,
    WinStreak = 41,
};

// One more than the highest value. Loops cast every number from 0 up to this limit to a key, so
// the values must have no gaps.
inline constexpr int SoundKeyCount = 42;

// Position must equal the enum value: entry 21 is "Gin25". Too many names fail to compile, but too
// few leave empty ones at the end.
inline constexpr std::array<std::string_view, SoundKeyCount> SoundKeyNames {
    "Click", "Pop", "FinishingThrow", "Win", "Lose", "Error", "CloseScreen", "CardDraw", "CardPlace", "CardThrow",
    "CardShuffle", "QueueEnter", "MatchFound", "FirstCardOpened", "AutoSort", "CardGroupOpen", "PiggyDeposit", "CardAdd",
    "CounterDeadwood", "MoveDeadwoodCenter", "MovePointGapToAvatar", "Gin25", "Undercut25", "CleanTable",
    "PostGameMovePointsCenter", "PostGameMovePointsFromCenterToTop", "PostGameMovePointsMultiplierFill",
    "PostGameRewardShow", "ChipsAdded", "SpinWheelTick", "SpinWheelReward", "Typing", "GameStartCountdownTick",
    "LuckyWheelOpenSound", "SwitchToggle", "ChallengeProgress", "Notification", "Clock2Seconds", "NotEnoughChips",
    "Confetti", "PiggyCrack", "WinStreak",
};

// The key's name ("Click"), or its number for a value outside the list.
std::string_view SoundKeyName(SoundKey key);

}
