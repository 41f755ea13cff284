#pragma once

#include "engine/Event.h"
#include "foundation/MonoSingleton.h"
#include "progression/ChallengeData.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace qb {

// The player's daily and weekly challenges: replaced by each authorize reply, edited in
// place by progress pushes and claims, and the ids the player has seen.
class ChallengeManager final : public MonoSingleton<ChallengeManager> {
public:
    using List = std::vector<ChallengeData>;

    static inline engine::Event<const ChallengeData&> OnChallengeAdded;
    static inline engine::Event<const ChallengeData&> OnChallengeRemoved;
    static inline engine::Event<> OnChallengesUpdated;
    static inline engine::Event<const ChallengeData&, int64_t /*previousProgress*/> OnChallengeProgressed;
    static inline engine::Event<int32_t /*id*/, int64_t /*chips*/, int64_t /*tokens*/, int64_t /*points*/> OnChallengeRewardClaimed;
    static inline engine::Event<> OnChallengesMarkedAsSeen;

    const std::optional<List>& DailyChallenges() const { return _daily; }
    const std::optional<List>& WeeklyChallenges() const { return _weekly; }
    int64_t DailyRefreshesIn { 0 };
    int64_t WeeklyRefreshesIn { 0 };

    List AllChallenges() const;
    bool HasCompletedChallenges() const;
    int32_t MaxDailyChallengeId() const { return MaxId(_daily); }
    int32_t MaxWeeklyChallengeId() const { return MaxId(_weekly); }
    bool HasUnseenChallenges() const;

    void Authorized(const nlohmann::json& challenges);
    void UpdateChallenge(const nlohmann::json& challenge);
    void WhenChallengeRewardClaimed(int32_t id, int64_t chips, int64_t tokens, int64_t points);
    void RemoveChallengeWithId(int32_t id);
    void MarkChallengesSeen();

protected:
    void OnEnable() override;
    void OnDisable() override { _listeners.Reset(); }

private:
    static int32_t MaxId(const std::optional<List>& list);
    // Replaces the challenge of the pushed id in place; false when the list holds none.
    bool ReplaceIn(List& list, const ChallengeData& pushed);
    bool RemoveFrom(List& list, int32_t id);

    std::optional<List> _daily;
    std::optional<List> _weekly;
    engine::SubscriptionSet _listeners;
};

}
