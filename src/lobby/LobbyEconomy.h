#pragma once

#include "engine/Event.h"
#include "engine/Seam.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace qb {

// What the lobby's lucky-wheel and piggy-bank buttons ask of the economy above it: the
// free wheel's lock and timer, and the piggy bank's state. The economy answers.
class LobbyEconomy {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    struct PiggyState {
        bool breakable { false };
        bool full { false };
    };

    virtual ~LobbyEconomy() = default;

    virtual int32_t HandsRequiredToUnlockFreeSpin() const = 0;
    virtual bool IsFreeLuckyWheelLocked() const = 0;
    virtual int32_t HandsLeftToUnlockLuckyWheel() const = 0;
    virtual bool IsFreeLuckyWheelAvailable() const = 0;
    virtual TimePoint NextFreeAvailableAtDate() const = 0;
    virtual engine::Subscription WhenLuckyWheelProgressUpdated(std::function<void()> updated) = 0;
    // None while the account has no piggy bank offer.
    virtual std::optional<PiggyState> PiggyBank() const = 0;
};

namespace detail {
// No economy: the wheel stays locked and there is no piggy bank.
struct NoLobbyEconomy final : LobbyEconomy {
    int32_t HandsRequiredToUnlockFreeSpin() const override { return 10; }
    bool IsFreeLuckyWheelLocked() const override { return true; }
    int32_t HandsLeftToUnlockLuckyWheel() const override { return 10; }
    bool IsFreeLuckyWheelAvailable() const override { return false; }
    TimePoint NextFreeAvailableAtDate() const override { return {}; }
    engine::Subscription WhenLuckyWheelProgressUpdated(std::function<void()>) override { return {}; }
    std::optional<PiggyState> PiggyBank() const override { return std::nullopt; }
};
}

inline engine::Seam<LobbyEconomy> LobbyEconomySeam { "LobbyEconomy", std::make_shared<detail::NoLobbyEconomy>() };

}
