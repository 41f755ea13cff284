#pragma once

#include "engine/Event.h"
#include "foundation/MonoSingleton.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qb {

// Where a rung of a ladder stands for the player.
enum class StepperState { Current = 0, Completed = 1, Locked = 2 };

// One rung of the watch-and-win ladder: the reward of one advert watched to the end.
struct WatchWinStep {
    std::string IosAdId;
    std::string AndroidAdId;
    std::string RewardType;
    int32_t RewardAmount { 0 };
    int32_t Id { 0 };
    int32_t Index { 0 };

    // The step's advert unit for the platform the client runs as; the advert network's test
    // unit elsewhere.
    std::string PlatformSpecificAdId() const;
    StepperState CurrentStepperState() const;

    static WatchWinStep FromJson(const nlohmann::json& object);
    static std::vector<WatchWinStep> FromJArray(const nlohmann::json& array);
};

// The player's place on the ladder, and how long until the server renews a completed one.
struct WatchWinProgress {
    int32_t Id { 0 };
    bool IsCompleted { false };
    int64_t RenewsIn { 0 };
    int32_t CurrentStepIndex { 0 };

    std::chrono::system_clock::time_point AvailableAtDate() const;
    static WatchWinProgress FromJson(const nlohmann::json& object);
};

// The watch-and-win ladder of the sign-in reply, moved along by the server's replies.
class WatchWinManager final : public MonoSingleton<WatchWinManager> {
public:
    static inline engine::Event<const WatchWinStep&> OnUserProgressed;

    std::optional<std::vector<WatchWinStep>> WatchWinSteps;
    std::optional<WatchWinProgress> UserWatchWinProgress;

    int32_t TotalSteps() const { return WatchWinSteps ? static_cast<int32_t>(WatchWinSteps->size()) : 0; }
    int32_t CurrentStepIndex() const { return UserWatchWinProgress ? UserWatchWinProgress->CurrentStepIndex : -1; }
    const WatchWinStep* CurrentStep() const;
    bool IsCompleted() const { return UserWatchWinProgress && UserWatchWinProgress->IsCompleted; }
    int32_t StepsLeft() const;

    void Authorized(const nlohmann::json& watchWin);
    void UserProgressed(const nlohmann::json& reply);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Subscription _authorized;
};

}
