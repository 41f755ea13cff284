#pragma once

#include "table/model/TestPlayer.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace qb {

// An in-memory two-seat table that answers the game actions with replies shaped
// like the game server's. A development tool: nothing in the game calls it.
class TestGameServer final {
public:
    static constexpr int32_t EnemyPos = 0;
    static constexpr int32_t PlayerPos = 1;

    // The first server created registers itself; later ones stay unregistered.
    static TestGameServer* Instance() { return _instance; }

    explicit TestGameServer(uint32_t seed = std::random_device {}());
    ~TestGameServer();
    TestGameServer(const TestGameServer&) = delete;
    TestGameServer& operator=(const TestGameServer&) = delete;

    bool IsRegistered() const { return _instance == this; }

    std::string Join();
    std::string StartGame();
    std::string Pass(int32_t pos);
    std::string TakeDiscard(int32_t pos, int32_t cardId);
    std::string TakeDeck(int32_t pos);
    std::string Throw(int32_t pos, int32_t cardId);
    std::string IdleCheck();
    std::string FinishHand(int32_t pos, const nlohmann::json& claim);
    std::string SyncHand(int32_t pos, const std::string& handStatus);

    int32_t SelectRandomCardFromHand(int32_t pos);
    void ChangeCurrentPos();
    std::vector<int32_t> DealFromDeck(int count);
    void AddToDiscard(int32_t cardId);
    void UpdateEnemyHandString();

    // Read-only views for tests and tools.
    const std::vector<int32_t>& Deck() const { return _deck; }
    const std::vector<int32_t>& DiscardPile() const { return _discard; }
    const TestPlayer& Seat(int32_t pos) const { return _players.at(pos); }
    int32_t CurrentPos() const { return _currentPos; }
    bool DiscardDisabled() const { return _discardDisabled; }
    int32_t Cost() const { return _cost; }
    int32_t TargetScore() const { return _targetScore; }

private:
    int32_t PopDeck();
    void RemoveFromHand(TestPlayer& player, int32_t cardId);
    void HandChanged(int32_t pos);

    static inline TestGameServer* _instance { nullptr };

    // Stacks keep their top at the back.
    std::vector<int32_t> _deck;
    std::vector<int32_t> _discard;
    std::map<int32_t, TestPlayer> _players;
    bool _discardDisabled { false };
    int32_t _currentPos { 0 };
    int32_t _lastTakenCardId { -1 };
    std::set<int32_t> _availablePasses;
    int32_t _cost { 0 };
    int32_t _targetScore { 0 };
    std::mt19937 _random;
};

}
