#pragma once

#include "lobby/LobbyEconomy.h"

namespace qb {

// The lobby's wheel and piggy-bank buttons read the lucky wheel and the shop's piggy bank.
class LobbyEconomyAnswer final : public LobbyEconomy {
public:
    int32_t HandsRequiredToUnlockFreeSpin() const override;
    bool IsFreeLuckyWheelLocked() const override;
    int32_t HandsLeftToUnlockLuckyWheel() const override;
    bool IsFreeLuckyWheelAvailable() const override;
    TimePoint NextFreeAvailableAtDate() const override;
    engine::Subscription WhenLuckyWheelProgressUpdated(std::function<void()> updated) override;
    std::optional<PiggyState> PiggyBank() const override;
};

}
