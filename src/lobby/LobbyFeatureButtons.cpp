#include "lobby/LobbyFeatureButtons.h"

#include "account/UserManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "foundation/AnimationHelpers.h"
#include "foundation/Helpers.h"
#include "lobby/LobbyEconomy.h"
#include "ui/BadgeNotification.h"
#include "ui/CountdownText.h"
#include "ui/UiTweens.h"
#include "ui/ViewManager.h"

#include <fmt/format.h>

namespace qb {

// ---------------------------------------------------------------- lucky wheel

void LobbyLuckyWheelButton::Start()
{
    _started = true;
    Shown();
}

void LobbyLuckyWheelButton::OnEnable()
{
    if (button)
        _subscriptions += button->OnClick.Subscribe([this] { OnClick(); });
    _subscriptions += LobbyEconomySeam->WhenLuckyWheelProgressUpdated([this] { Refresh(); });
    if (_started)
        Shown();
}

void LobbyLuckyWheelButton::OnDisable()
{
    _subscriptions.Reset();
    if (auto* popup = lockedPopup.Get()) {
        UiTweens::Stop(popup);
        popup->SetAlpha(0);
    }
}

void LobbyLuckyWheelButton::Shown()
{
    if (lockedPopup)
        lockedPopup->SetAlpha(0);
    Refresh();
}

void LobbyLuckyWheelButton::Refresh()
{
    const auto& economy = LobbyEconomySeam.Get();
    const bool locked = economy.IsFreeLuckyWheelLocked();
    const bool freeSpin = !locked && economy.IsFreeLuckyWheelAvailable();
    Helpers::SetActive(textHandsCounter.Get(), locked);
    Helpers::SetActive(countdown.Get(), !locked);
    Helpers::SetActive(claimButton.Get(), freeSpin);
    Helpers::SetActive(counterBackground.Get(), !freeSpin);
    if (locked && textHandsCounter) {
        auto* user = UserManager::Instance();
        textHandsCounter->SetText(fmt::format(fmt::runtime(HandsCounterFormat), user ? user->TablesPlayed() : 0,
            economy.HandsRequiredToUnlockFreeSpin()));
    }
    if (!countdown)
        return;
    // With a spin waiting the claim button says it all; the countdown keeps no stale time.
    if (freeSpin)
        countdown->SetAsStaticText("");
    else if (!locked)
        countdown->SetReadyAt(economy.NextFreeAvailableAtDate());
}

void LobbyLuckyWheelButton::OnClick()
{
    if (LobbyEconomySeam->IsFreeLuckyWheelLocked()) {
        ShowLockedPopup();
        return;
    }
    if (auto* views = ViewManager::Instance())
        views->Show(ViewKey::LuckyWheel, {}, true);
}

void LobbyLuckyWheelButton::ShowLockedPopup()
{
    auto* popup = lockedPopup.Get();
    if (!popup)
        return;
    if (textLockedPopup)
        textLockedPopup->SetText(fmt::format(fmt::runtime(LockedFormat), LobbyEconomySeam->HandsLeftToUnlockLuckyWheel()));
    UiTweens::Stop(popup);
    engine::Handle<engine::CanvasGroup> group(popup);
    AnimationHelpers::Appear(popup, 1, PopupInSeconds).OnComplete([group] {
        if (auto* shown = group.Get())
            AnimationHelpers::Disappear(shown, 0, PopupOutSeconds, PopupHoldSeconds);
    });
}

// ---------------------------------------------------------------- piggy bank

void LobbyPiggyBankButton::WhenStarted()
{
    if (badge)
        badge->SetCount(1);
}

void LobbyPiggyBankButton::WhenAddedToScene()
{
    const auto piggy = LobbyEconomySeam->PiggyBank();
    Helpers::SetActive(badge.Get(), piggy && piggy->breakable);
    Helpers::SetActive(hammer.Get(), piggy && piggy->full);
}

}
