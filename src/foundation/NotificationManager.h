/*
 * Declares the manager for local reminders and push registration, together with the two interfaces
 * through which it asks about the account and the game features. Those interfaces are reached
 * through global seams that start with neutral answers, so the manager can run before the real
 * layers are connected. Permission status, push identifier and the once-only flags live in the
 * manager and are filled in by platform callbacks, so readers may see the initial values for a
 * while after Init.
 */
#pragma once

#include "engine/Event.h"
#include "engine/Seam.h"
#include "engine/Task.h"
#include "foundation/MonoSingleton.h"
#include "platform/Notifications.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

namespace qb {

// The reminders' identifiers; at most one notification per identifier is pending.
struct NotificationId final {
    // Schedule cancels by these texts before it schedules, so two reminders given the same text
    // would replace each other.
    static constexpr const char* LoginWelcome = "LoginWelcome";
    static constexpr const char* DailyBonus = "DailyBonus";
    static constexpr const char* FreeSpin = "FreeSpin";
    static constexpr const char* ChestUnlocked = "ChestUnlocked";
    static constexpr const char* ForgotToUnlockChest = "ForgotToUnlockChest";
    static constexpr const char* ForgotToSpinFreeWheel = "ForgotToSpinFreeWheel";
    static constexpr const char* WatchWin = "WatchWin";
    static constexpr const char* DailyBonusExpiring = "DailyBonusExpiring";
    static constexpr const char* FirstComeBack = "FirstComeBack";
    static constexpr const char* DailyChallengeReminder = "DailyChallengeReminder";
    static constexpr const char* WeeklyChallengeReminder = "WeeklyChallengeReminder";
};

// What the notifications need of the signed-in account; the account answers.
class NotificationAccount {
public:
    virtual ~NotificationAccount() = default;
    virtual bool IsAuthorized() const = 0;
    // Goes to the push service as the "profile_id" tag, set after a sign-in when the device has
    // opted in.
    virtual int ProfileId() const = 0;
    // Sends the push identifier to the game server ("mo_2").
    virtual void SendPushToken(const std::string& token) = 0;
    // The listener captures the manager, so the caller must keep the returned subscription and end
    // it before the listener's target goes away.
    virtual engine::Subscription SubscribeToUserAuthorized(std::function<void()> listener) = 0;
    // Milliseconds until the next daily bonus; none without daily-bonus state.
    virtual std::optional<int64_t> DailyBonusNextAvailableIn() const = 0;
};

// What the reminders read of the feature managers (wheel, chests, watch-and-win,
// challenges); the economy and progression layers answer.
class ReminderSources {
public:
    virtual ~ReminderSources() = default;
    // The durations in this interface are in milliseconds; the manager divides them by 1000 before
    // scheduling.
    virtual int64_t FreeSpinIntervalMillis() const = 0;
    virtual bool IsFreeSpinAvailable() const = 0;
    // Asked before IsFreeSpinAvailable when focus is lost; true here means that the free spin is
    // not considered.
    virtual bool AreThereLockedChests() const = 0;
    // None without watch-and-win progress.
    virtual std::optional<int64_t> WatchWinRenewsIn() const = 0;
    virtual int64_t DailyChallengeRefreshesIn() const = 0;
    virtual int64_t WeeklyChallengeRefreshesIn() const = 0;
};

namespace detail {
// Answers as if nobody were signed in: no identifier is sent from the push start-up, and the
// missing bonus time makes DailyBonusExpiring return early.
struct NotificationAccountUnknown final : NotificationAccount {
    bool IsAuthorized() const override { return false; }
    int ProfileId() const override { return 0; }
    void SendPushToken(const std::string&) override {}
    engine::Subscription SubscribeToUserAuthorized(std::function<void()>) override { return {}; }
    std::optional<int64_t> DailyBonusNextAvailableIn() const override { return std::nullopt; }
};
// The zero durations are harmless for the challenge reminders, since Schedule drops anything due
// in 0 seconds.
struct ReminderSourcesUnknown final : ReminderSources {
    int64_t FreeSpinIntervalMillis() const override { return 0; }
    bool IsFreeSpinAvailable() const override { return false; }
    bool AreThereLockedChests() const override { return false; }
    std::optional<int64_t> WatchWinRenewsIn() const override { return std::nullopt; }
    int64_t DailyChallengeRefreshesIn() const override { return 0; }
    int64_t WeeklyChallengeRefreshesIn() const override { return 0; }
};
}

// Starts with a usable object, so callers go through -> without a null check.
inline engine::Seam<NotificationAccount> NotificationAccountSeam { "NotificationAccount",
    std::make_shared<detail::NotificationAccountUnknown>() };
inline engine::Seam<ReminderSources> ReminderSourcesSeam { "ReminderSources", std::make_shared<detail::ReminderSourcesUnknown>() };

// The local reminders, the notification permission and the push subscription, whose
// identifier reaches the game server once per run and whose tag names the player.
class NotificationManager final : public MonoSingleton<NotificationManager> {
public:
    // 15 minutes after focus is lost; used for the free-spin wheel as well as for chests.
    static constexpr double ForgotToUnlockNotifierDelayInSeconds = 900.0;
    static constexpr double FirstComeBackDelayInSeconds = 900.0;
    // Configuration.
    static constexpr const char* PushApplicationId = "quillbrook-push";
    static constexpr const char* ProductName = "Quillbrook";

    // The device's local wall-clock time; tests replace it.
    static inline std::function<std::tm()> LocalNow = [] {
        std::time_t now = std::time(nullptr);
        std::tm local {};
        // localtime_r fills the caller's own struct, so the result is not overwritten by other
        // time calls as localtime's shared buffer could be.
        localtime_r(&now, &local);
        return local;
    };

    // Raised when the subscription observer reports an opted-in subscription. An identifier that
    // StartPushService finds after its wait is stored without this event.
    static inline engine::Event<> OnPushCredentialsUpdated;

    // Repeated calls do nothing once the first has completed.
    void Init();
    void CheckPermissions();
    void RequestPermissions();

    void DailyBonusReady();
    void DailyBonusExpiring();
    void FreeSpin();
    void RemindNextWatchWin();
    void ChestUnlocked(const std::string& chestName, int unlockDurationInMinutes);
    void RemindDailyChallenges();
    void RemindWeeklyChallenges();
    void ForgotToUnlockChest();
    void ForgotToSpinFreeWheel();
    void FirstComeback();

    platform::NotificationPermission PermissionStatus() const { return _permissionStatus; }
    // This is the device's notification permission, not the sign-in state that
    // NotificationAccount::IsAuthorized reports. Any other status, including the initial
    // NotDetermined, reads as false and blocks scheduling.
    bool IsAuthorized() const { return _permissionStatus == platform::NotificationPermission::Authorized; }
    const std::string& PushToken() const { return _pushToken; }
    bool IsPushCredentialsReady() const { return !_pushToken.empty(); }
    bool SynchronizedPushToken() const { return _synchronizedPushToken; }
    // Sends the identifier once per run, whichever path comes first.
    void SynchronizePushToken();

protected:
    void OnEnable() override;
    // Ends the sign-in listener made in OnEnable, so a disabled manager no longer reacts to
    // sign-ins and enabling it again does not leave two listeners.
    void OnDisable() override { _authorized.Reset(); }
    void OnApplicationFocus(bool focused) override;

private:
    void OnUserAuthorized();
    void Schedule(const char* identifier, std::string title, std::string body, int64_t seconds);
    engine::Task<> StartPushService();
    void OnPushSubscriptionStateChanged(const platform::PushSubscription& subscription);

    platform::NotificationPermission _permissionStatus { platform::NotificationPermission::NotDetermined };
    std::string _pushToken;
    // Never goes back to false within the manager's lifetime, which is what limits sending to
    // once.
    bool _synchronizedPushToken { false };
    bool _initialized { false };
    bool _permissionRequested { false };
    engine::Subscription _authorized;
    // The manager is the sole lasting owner, and callbacks hold weak references. When it is
    // destroyed they expire, and late callbacks return without using the dangling this pointer.
    std::shared_ptr<bool> _alive { std::make_shared<bool>(true) };
};

}
