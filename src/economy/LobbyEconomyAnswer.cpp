#include "economy/LobbyEconomyAnswer.h"

#include "economy/ShopManager.h"
#include "economy/wheel/LuckyWheelManager.h"
#include "ui/CountdownText.h"

namespace qb {

int32_t LobbyEconomyAnswer::HandsRequiredToUnlockFreeSpin() const { return LuckyWheelManager::HandsRequiredToUnlockFreeSpin; }

bool LobbyEconomyAnswer::IsFreeLuckyWheelLocked() const
{
    auto* wheel = LuckyWheelManager::Instance();
    return !wheel || wheel->IsFreeLuckyWheelLocked();
}

int32_t LobbyEconomyAnswer::HandsLeftToUnlockLuckyWheel() const
{
    auto* wheel = LuckyWheelManager::Instance();
    return wheel ? wheel->HandsLeftToUnlockLuckyWheel() : LuckyWheelManager::HandsRequiredToUnlockFreeSpin;
}

bool LobbyEconomyAnswer::IsFreeLuckyWheelAvailable() const
{
    auto* wheel = LuckyWheelManager::Instance();
    return wheel && wheel->IsFreeLuckyWheelAvailable();
}

LobbyEconomy::TimePoint LobbyEconomyAnswer::NextFreeAvailableAtDate() const
{
    auto* wheel = LuckyWheelManager::Instance();
    return wheel ? wheel->NextFreeAvailableAtDate() : CountdownText::Now();
}

engine::Subscription LobbyEconomyAnswer::WhenLuckyWheelProgressUpdated(std::function<void()> updated)
{
    return LuckyWheelManager::OnLuckyWheelProgressUpdated.Subscribe(std::move(updated));
}

std::optional<LobbyEconomy::PiggyState> LobbyEconomyAnswer::PiggyBank() const
{
    auto* shop = ShopManager::Instance();
    if (!shop || !shop->PiggyBank)
        return std::nullopt;
    return PiggyState { .breakable = shop->PiggyBank->IsUnlockEnabled(), .full = shop->PiggyBank->IsFull() };
}

}
