/*
 * Holds the state of one seat as plain data, which the test server changes directly.
 */
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace qb {

// One seat of the in-memory test table.
struct TestPlayer final {
    std::string PlayerName;
    int32_t Pos { 0 };
    std::vector<int32_t> Hand;
    std::vector<std::vector<int32_t>> Groups;
    // Starts as valid JSON with both keys, so FinishHand can parse it even for a seat that never
    // synced a hand.
    std::string HandStatus { R"({"groups":[],"deadwood":[]})" };
    int32_t Score { 0 };

    static TestPlayer Create(std::string name, int32_t pos)
    {
        TestPlayer player;
        player.PlayerName = std::move(name);
        player.Pos = pos;
        return player;
    }
    nlohmann::ordered_json ToJson() const { return { { "name", PlayerName }, { "pos", Pos }, { "score", Score } }; }
    void AddScore(int32_t) { }
};

}
