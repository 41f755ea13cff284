/*
 * Turns the server's challenge JSON into plain records and builds the two texts a challenge row
 * shows. A failed read is logged rather than passed on, and the caller gets whatever was read up
 * to then.
 */
#include "progression/ChallengeData.h"

#include "engine/Debug.h"
#include "foundation/Helpers.h"
#include "foundation/JsonExtensions.h"

namespace qb {

using J = JsonExtensions;

ChallengeData ChallengeData::FromJson(const nlohmann::json& json)
{
    ChallengeData data;
    try {
        // The order decides what survives a bad record: if "goal" fails, the id, scenario and
        // progress are kept while the goal, bet, rewards and flags stay 0 or false.
        data.Id = J::GetInt(json, "id");
        data.Scenario = J::GetString(json, "scenario");
        data.CurrentProgress = J::GetInt(json, "current_progress");
        data.Goal = J::GetLong(json, "goal");
        data.Bet = J::GetLong(json, "bet");
        data.RewardChips = J::GetLong(json, "reward_chips");
        data.RewardTokens = J::GetLong(json, "reward_tokens");
        data.RewardChallengePoints = J::GetLong(json, "reward_challenge_points");
        data.IsCompleted = J::GetBool(json, "is_completed");
        data.IsDaily = J::GetBool(json, "is_daily");
        data.IsWeekly = J::GetBool(json, "is_weekly");
        data.ExpiresIn = J::GetLong(json, "expires_in");
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "ChallengeData");
    }
    return data;
}

std::vector<ChallengeData> ChallengeData::FromJArray(const nlohmann::json& array)
{
    std::vector<ChallengeData> challenges;
    try {
        // An object with bad fields is still appended, partly filled, because FromJson catches its
        // own errors.
        for (const auto& element : array) {
            if (!element.is_object())
                throw std::invalid_argument("a challenge is not an object");
            challenges.push_back(FromJson(element));
        }
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "ChallengeData.FromJArray");
    }
    return challenges;
}

std::string ChallengeData::ScenarioWithGoal() const
{
    static constexpr std::string_view Placeholder = "{g}";
    const std::string goal = Helpers::ToCurrencyWithK(Goal);
    std::string text = Scenario;
    // The search resumes behind the inserted goal, so inserted text is not scanned again and a
    // scenario with two placeholders gets both replaced.
    for (size_t at = text.find(Placeholder); at != std::string::npos; at = text.find(Placeholder, at + goal.size()))
        text.replace(at, Placeholder.size(), goal);
    return text;
}

std::string ChallengeData::BetLimitationText() const
{
    return Bet <= 0 ? "With any bet" : "With min. " + Helpers::ToCurrencyWithK(Bet) + " bets";
}

}
