#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace qb {

// One daily or weekly challenge as the server last sent it.
struct ChallengeData {
    int64_t ExpiresIn { 0 };
    bool IsWeekly { false };
    bool IsDaily { false };
    bool IsCompleted { false };
    int64_t RewardChallengePoints { 0 };
    int64_t RewardTokens { 0 };
    int64_t RewardChips { 0 };
    int64_t Bet { 0 };
    int64_t Goal { 0 };
    int64_t CurrentProgress { 0 };
    std::string Scenario;
    int32_t Id { 0 };

    // A key missing or of the wrong kind ends the reading, logged; the record keeps what
    // was read before it.
    static ChallengeData FromJson(const nlohmann::json& json);
    // An element that is not an object ends the list there, logged.
    static std::vector<ChallengeData> FromJArray(const nlohmann::json& array);

    std::string ScenarioWithGoal() const;
    std::string BetLimitationText() const;
};

}
