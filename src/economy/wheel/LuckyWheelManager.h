#pragma once

#include "economy/wheel/LuckyWheelRecords.h"
#include "engine/Event.h"
#include "foundation/MonoSingleton.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <vector>

namespace qb {

// The lucky wheel as the server keeps it: the free wheel's slots and timer, the catalogue
// of paid mega wheels and the player's unspent tokens. The server decides every spin and
// owns every balance; the manager keeps what it is sent and tells the screens.
class LuckyWheelManager final : public MonoSingleton<LuckyWheelManager> {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static constexpr int32_t HandsRequiredToUnlockFreeSpin = 10;

    static inline engine::Event<> OnLuckyWheelProgressUpdated;
    static inline engine::Event<const MegaSpinPtr&> OnSelectedMegaSpinChanged;
    static inline engine::Event<const LuckyWheelReward&, bool /*isMega*/, int64_t /*vipBonus*/> OnLuckyWheelRewarded;
    static inline engine::Event<> OnMegaSpinPurchased;

    std::vector<LuckyWheelReward> FreeRewardList;
    int32_t FreeIntervalInMillis { 0 };
    std::vector<MegaSpinPtr> MegaSpinList;
    std::vector<UserMegaSpin> UserMegaSpins;

    const std::optional<LuckyWheelProgress>& UserLuckyWheelProgress() const { return _progress; }
    void SetUserLuckyWheelProgress(std::optional<LuckyWheelProgress> progress);
    const MegaSpinPtr& SelectedMegaSpin() const { return _selectedMegaSpin; }
    void SetSelectedMegaSpin(MegaSpinPtr megaSpin);

    bool IsFreeLuckyWheelLocked() const;
    int32_t HandsLeftToUnlockLuckyWheel() const;
    bool IsFreeLuckyWheelAvailable() const { return _progress && _progress->IsFreeSpinAvailable(); }
    // Counted from now at every read: the record keeps no time of its arrival.
    TimePoint NextFreeAvailableAtDate() const;
    MegaSpinPtr FirstMegaSpin() const { return MegaSpinList.empty() ? nullptr : MegaSpinList.front(); }
    bool HasMegaSpins() const { return !UserMegaSpins.empty(); }

    void Authorized(const nlohmann::json& luckyWheel);
    void UpdateProgress(const nlohmann::json& message);
    void LuckyWheelSpun(const nlohmann::json& message);
    void MegaSpinPurchased(int32_t megaSpinId, const nlohmann::json& userMegaSpins);

    bool HasMegaSpinsFor(const MegaSpin* megaSpin) const;
    bool HasMegaSpinsForSelectedSpin() const;
    MegaSpinPtr GetMegaSpinWithId(int32_t id) const;
    void SelectFirstOrBoughtSpin();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool OwnsTokenOf(int32_t megaSpinId) const;

    std::optional<LuckyWheelProgress> _progress;
    MegaSpinPtr _selectedMegaSpin;
    engine::Subscription _authorized;
};

}
