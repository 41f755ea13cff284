#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qb {

// One seat of the table as the server reports it.
class Player final {
public:
    int Wins() const { return _wins; }
    // Keeps the old value in PrevWins.
    void SetWins(int wins)
    {
        PrevWins = _wins;
        _wins = wins;
    }

    std::string Name;
    int Pos { 0 };
    int Points { 0 };
    int AvatarId { 0 };
    int Status { 0 };
    int64_t Chips { 0 };
    int VipPoints { 0 };
    int Xp { 0 };
    int Id { 0 };
    bool IsReady { false };
    bool IsB { false };
    int PrevWins { 0 };
    std::optional<std::string> FbUid;
    int Streak { 0 };

    // "pos" (0 or 1) and "name" are required; a failed read fails the whole reader.
    static Player FromJson(const nlohmann::json& object);
    static std::vector<Player> FromJsonArray(const nlohmann::json& array);
    // The short form of a saloon's player list.
    static Player FromTableListJson(const nlohmann::json& object);
    static std::vector<Player> FromTableListJsonArray(const nlohmann::json& array);

    static Player CreateMe(int seat);
    static Player CreateTutorialOpponent(int seat);

    // The seat is the signed-in player's.
    bool Self() const;
    void ResetWins()
    {
        _wins = 0;
        PrevWins = 0;
    }
    void AddScore(int value) { Points += value; }

private:
    int _wins { 0 };
};

}
