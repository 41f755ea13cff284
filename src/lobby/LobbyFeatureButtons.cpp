/*
 * Feeds the lobby's feature buttons: state is pulled from the economy, reward and social seams or
 * from UserManager, then pushed into badges, countdown texts and glow objects. Buttons built on
 * LobbyStateButton supply just Refresh and Listen; the base refreshes when the button is added to
 * the scene and holds Listen's subscription from enable to disable. The lucky wheel runs the same
 * cycle itself, because it also has a tap and a fading popup to manage. Inbox, profile and piggy
 * bank fill in the start, scene and enable hooks directly.
 */
#include "lobby/LobbyFeatureButtons.h"

#include "account/UserManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "foundation/AnimationHelpers.h"
#include "foundation/CollectionExtensions.h"
#include "foundation/Helpers.h"
#include "lobby/LobbyEconomy.h"
#include "lobby/LobbyFeatureStates.h"
#include "ui/BadgeNotification.h"
#include "ui/CountdownText.h"
#include "ui/UiTweens.h"
#include "ui/ViewManager.h"

#include <fmt/format.h>

namespace qb {

// ---------------------------------------------------------------- lucky wheel

void LobbyLuckyWheelButton::Start()
{
    // OnEnable skips Shown until this flag is set, so the first refresh happens here and later
    // activations refresh from OnEnable.
    _started = true;
    Shown();
}

void LobbyLuckyWheelButton::OnEnable()
{
    if (button)
        _subscriptions += button->OnClick.Subscribe([this] { OnClick(); });
    // Without an economy the seam returns an empty subscription, and the wheel keeps the look of
    // its last refresh.
    _subscriptions += LobbyEconomySeam->WhenLuckyWheelProgressUpdated([this] { Refresh(); });
    if (_started)
        Shown();
}

void LobbyLuckyWheelButton::OnDisable()
{
    _subscriptions.Reset();
    // The popup may be halfway through a fade when the button goes away. Stopping the tween before
    // zeroing the alpha keeps the fade from writing over it.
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

// Picks one of three looks. Locked shows the hands counter on its background, waiting shows the
// countdown on the same background, and a free spin shows the claim button without it.
void LobbyLuckyWheelButton::Refresh()
{
    const auto& economy = LobbyEconomySeam.Get();
    const bool locked = economy.IsFreeLuckyWheelLocked();
    // The lock wins: a wheel reported as both locked and available still shows the counter.
    const bool freeSpin = !locked && economy.IsFreeLuckyWheelAvailable();
    Helpers::SetActive(textHandsCounter.Get(), locked);
    Helpers::SetActive(countdown.Get(), !locked);
    Helpers::SetActive(claimButton.Get(), freeSpin);
    Helpers::SetActive(counterBackground.Get(), !freeSpin);
    if (locked && textHandsCounter) {
        auto* user = UserManager::Instance();
        // With 7 tables played and 10 required the text reads "7 / 10"; with no user it starts at
        // 0.
        textHandsCounter->SetText(fmt::format(fmt::runtime(HandsCounterFormat), user ? user->TablesPlayed() : 0,
            economy.HandsRequiredToUnlockFreeSpin()));
    }
    // A locked wheel falls through both branches below, as its countdown has already been hidden
    // above.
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
    // The lock is asked for again at the tap, not remembered from the last Refresh, so a wheel
    // unlocked since then opens at once.
    if (LobbyEconomySeam->IsFreeLuckyWheelLocked()) {
        ShowLockedPopup();
        return;
    }
    if (auto* views = ViewManager::Instance())
        views->Show(ViewKey::LuckyWheel, {}, true);
}

// Fades the hint in over 0.4 seconds, then hands the fade-out a hold of 2 seconds and a length of
// 0.5, about 2.9 seconds in all.
void LobbyLuckyWheelButton::ShowLockedPopup()
{
    auto* popup = lockedPopup.Get();
    if (!popup)
        return;
    if (textLockedPopup)
        textLockedPopup->SetText(fmt::format(fmt::runtime(LockedFormat), LobbyEconomySeam->HandsLeftToUnlockLuckyWheel()));
    // A second tap while the hint is up must end the running fade first, or two tweens would drive
    // the same alpha.
    UiTweens::Stop(popup);
    // The completion callback runs later, when the popup may be gone, so it captures a handle and
    // checks it instead of keeping the raw pointer.
    engine::Handle<engine::CanvasGroup> group(popup);
    AnimationHelpers::Appear(popup, 1, PopupInSeconds).OnComplete([group] {
        if (auto* shown = group.Get())
            AnimationHelpers::Disappear(shown, 0, PopupOutSeconds, PopupHoldSeconds);
    });
}

// ---------------------------------------------------------------- friends, daily bonus, VIP

void LobbyFriendsButton::Refresh()
{
    if (badge)
        badge->SetCount(LobbySocialStatesSeam->OnlineFriendCount());
}

engine::Subscription LobbyFriendsButton::Listen()
{
    // Capturing this is tied to the button's enabled time: the base class drops the subscription
    // in WhenDisabled.
    return LobbySocialStatesSeam->WhenFriendsUpdated([this] { Refresh(); });
}

void LobbyDailyBonusButton::Refresh()
{
    // No streak leaves the text as it was. Otherwise readiness is tested first, so the next time
    // is not looked at while a reward waits. A next time 90 seconds ahead starts the countdown;
    // one half a second ahead, or already past, blanks the text.
    const auto bonus = LobbyRewardStatesSeam->DailyBonus();
    if (!bonus || !countdown)
        return;
    if (bonus->ready)
        countdown->SetAsStaticText(ReadyText);
    else if (bonus->nextAvailable - CountdownText::Now() < std::chrono::seconds(1))
        // Claimed since the sign-in: the claim reply carries no next time, and a spent
        // countdown would leave "READY" standing.
        countdown->SetAsStaticText("");
    else
        countdown->SetReadyAt(bonus->nextAvailable);
}

engine::Subscription LobbyDailyBonusButton::Listen()
{
    // The signal comes from UserManager while the values come from the reward seam, so the
    // callback carries no data and Refresh reads the seam again.
    return UserManager::OnDailyBonusProgressUpdated.Subscribe([this] { Refresh(); });
}

void LobbyVipButton::Refresh()
{
    // An unknown tier leaves the text untouched rather than clearing it.
    const auto tier = LobbyRewardStatesSeam->VipTier();
    if (tier && textTier)
        textTier->SetText(MathExtensions::ToRomanLetter(*tier));
}

engine::Subscription LobbyVipButton::Listen()
{
    return UserManager::OnVipLevelUpdated.Subscribe([this] { Refresh(); });
}

// ---------------------------------------------------------------- inbox and profile

void LobbyInboxButton::WhenStarted()
{
    if (badge)
        badge->SetCount(LobbySocialStatesSeam->UnreadInboxCount());
}

void LobbyInboxButton::WhenAddedToScene()
{
    // Visibility follows the unread flag, not the number set in WhenStarted.
    Helpers::SetActive(badge.Get(), LobbySocialStatesSeam->HasUnreadInbox());
}

void LobbyProfileButton::WhenStarted()
{
    // The warning starts hidden, and the sign-in event below is what can raise it.
    Helpers::SetActive(linkWarning.Get(), false);
}

void LobbyProfileButton::WhenEnabled()
{
    _subscriptions += UserManager::OnUserAuthorized.Subscribe([this] {
        // The user is looked up when the event arrives. With no user the condition is false and
        // the warning is hidden.
        auto* user = UserManager::Instance();
        Helpers::SetActive(linkWarning.Get(), user && user->ProgressUnsaved());
    });
    // The tap is not remembered, so the next sign-in with unsaved progress shows the warning
    // again.
    if (button)
        _subscriptions += button->OnClick.Subscribe([this] { Helpers::SetActive(linkWarning.Get(), false); });
}

// ---------------------------------------------------------------- quests, rewards, watch & win

void LobbyQuestsButton::Refresh()
{
    const auto& social = LobbySocialStatesSeam.Get();
    Helpers::SetActive(badge.Get(), social.HasUnseenChallenges());
    Helpers::SetActive(rewardGlow.Get(), social.HasCompletedChallenges());
}

engine::Subscription LobbyQuestsButton::Listen()
{
    // Seeing a challenge does not claim it, so this hides the badge alone and leaves the reward
    // glow as Refresh set it.
    return LobbySocialStatesSeam->WhenChallengesMarkedAsSeen([this] { Helpers::SetActive(badge.Get(), false); });
}

void LobbyRewardCenterButton::Refresh()
{
    auto* user = UserManager::Instance();
    const int tokens = user ? user->RewardTokens() : 0;
    // Without an economy the minimum is the largest int32_t, which no token count exceeds, so
    // badge and particles stay off.
    const bool vaultInReach = tokens > LobbyRewardStatesSeam->MinTokensForVault();
    Helpers::SetActive(particles.Get(), vaultInReach);
    if (!badge)
        return;
    // The count first: a count badge shows itself for any keys, but this one only once a
    // vault is within reach.
    badge->SetCount(tokens);
    Helpers::SetActive(badge.Get(), vaultInReach);
}

engine::Subscription LobbyRewardCenterButton::Listen()
{
    return UserManager::OnRewardTokensUpdated.Subscribe([this] { Refresh(); });
}

void LobbyRewardedAdButton::WhenStarted()
{
    // A starting figure; Refresh replaces it with the steps left.
    if (badge)
        badge->SetCount(1);
}

void LobbyRewardedAdButton::Refresh()
{
    if (!badge)
        return;
    // Without an economy the ladder counts as completed, which hides the badge.
    const auto& rewards = LobbyRewardStatesSeam.Get();
    Helpers::SetActive(badge.Get(), !rewards.IsWatchWinCompleted());
    badge->SetCount(rewards.WatchWinStepsLeft());
}

engine::Subscription LobbyRewardedAdButton::Listen()
{
    return LobbyRewardStatesSeam->WhenWatchWinProgressed([this] { Refresh(); });
}

// ---------------------------------------------------------------- piggy bank

void LobbyPiggyBankButton::WhenStarted()
{
    // The number stays at 1, so the badge's visibility is what carries the news.
    if (badge)
        badge->SetCount(1);
}

void LobbyPiggyBankButton::WhenAddedToScene()
{
    // Read afresh on each visit, since this button listens to no event. With no offer both
    // conditions are false; otherwise the badge and the hammer follow separate flags.
    const auto piggy = LobbyEconomySeam->PiggyBank();
    Helpers::SetActive(badge.Get(), piggy && piggy->breakable);
    Helpers::SetActive(hammer.Get(), piggy && piggy->full);
}

}
