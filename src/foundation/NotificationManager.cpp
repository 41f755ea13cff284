/*
 * Schedules the local reminders and carries the push identifier from the push service to the
 * account. Init asks for the notification permission status and starts the push service. A
 * sign-in, heard through the listener made in OnEnable, sends the identifier and sets the
 * bonus-expiry and challenge reminders, while focus changes set and cancel those for a player who
 * has left. Every reminder passes through Schedule, which drops it unless permission is already
 * known to be granted. Platform callbacks that use members first test a weak reference to _alive,
 * since they may run after the manager is gone.
 */
#include "foundation/NotificationManager.h"

#include "engine/Debug.h"
#include "engine/Delay.h"
#include "foundation/StorageManager.h"

#include <exception>

namespace qb {

namespace {

using platform::NotificationKit;
using platform::PushService;

constexpr int64_t SecondsPerHour = 3600;
// In milliseconds, unlike the neighbouring constants in seconds, because it is added to the
// account's millisecond value before the division.
constexpr int64_t DailyBonusExpiryMillis = 79'200'000; // 22 hours
constexpr int64_t DailyBonusHourOffset = 39'600;        // 11:00 on the next day
constexpr int LateHour = 20;
// 8 hours: a spin due 4 hours after 21:00 is announced at 09:00 instead of 01:00.
constexpr int64_t LateFreeSpinPostponement = 28'800;    // to the next morning
constexpr double PushStartWaitSeconds = 1.0;

}

void NotificationManager::Init()
{
    if (_initialized)
        return;
    // A failure to read the settings is logged here so that the push service still starts; the
    // permission then keeps its earlier value.
    try {
        std::weak_ptr<bool> alive = _alive;
        NotificationKit::Current().GetSettings([this, alive](platform::NotificationPermission permission) {
            if (!alive.expired())
                _permissionStatus = permission;
        });
    } catch (const std::exception& error) {
        engine::Debug::LogError("Exception at notification services getting settings.");
        engine::Debug::LogException(error, "Notification settings");
    }
    engine::FireAndForget(StartPushService(), "Push service start-up");
    _initialized = true;
}

engine::Task<> NotificationManager::StartPushService()
{
    // Taken before the wait, so that the coroutine can tell afterwards whether the manager still
    // exists without touching its members.
    std::weak_ptr<bool> alive = _alive;
    try {
        auto& push = PushService::Current();
        push.Initialize(PushApplicationId);
        push.SetSubscriptionObserver([this, alive](const platform::PushSubscription& subscription) {
            if (!alive.expired())
                OnPushSubscriptionStateChanged(subscription);
        });
        // Gives the service time to obtain its subscription. One that arrives later is still
        // picked up by the observer set above.
        co_await engine::DelayRealtime(PushStartWaitSeconds);
        if (alive.expired())
            co_return;
        auto subscription = PushService::Current().Subscription();
        if (subscription && subscription->OptedIn && !subscription->Id.empty()) {
            _pushToken = subscription->Id;
            // When the account is not signed in yet, the identifier just stays stored, and
            // OnUserAuthorized sends it.
            if (NotificationAccountSeam->IsAuthorized())
                SynchronizePushToken();
        }
    } catch (const engine::OperationCanceled&) {
        // Cancellation is passed on to the task's owner instead of being logged as a start-up
        // failure.
        throw;
    } catch (const std::exception& error) {
        engine::Debug::LogError(std::string("Push notification service start-up failed: ") + error.what());
    }
}

// An opt-out leaves the stored identifier as it was. This stores and announces a new one but does
// not send it; sending is left to SynchronizePushToken.
void NotificationManager::OnPushSubscriptionStateChanged(const platform::PushSubscription& subscription)
{
    if (!subscription.OptedIn)
        return;
    _pushToken = subscription.Id;
    OnPushCredentialsUpdated.Raise();
}

void NotificationManager::SynchronizePushToken()
{
    if (_pushToken.empty() || _synchronizedPushToken)
        return;
    // Set before the send, so a nested call returns at the guard above. An identifier that changes
    // afterwards is not sent by this method.
    _synchronizedPushToken = true;
    NotificationAccountSeam->SendPushToken(_pushToken);
}

void NotificationManager::OnEnable()
{
    _authorized = NotificationAccountSeam->SubscribeToUserAuthorized([this] { OnUserAuthorized(); });
}

void NotificationManager::OnUserAuthorized()
{
    SynchronizePushToken();
    // The tag is kept in its own try block so that a push service error does not prevent the
    // reminders below.
    try {
        auto subscription = PushService::Current().Subscription();
        if (subscription && subscription->OptedIn)
            PushService::Current().AddTag("profile_id", std::to_string(NotificationAccountSeam->ProfileId()));
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "Push tag profile_id");
    }
    DailyBonusExpiring();
    RemindDailyChallenges();
    RemindWeeklyChallenges();
}

void NotificationManager::CheckPermissions()
{
    if (IsAuthorized() || _permissionRequested)
        return;
    RequestPermissions();
    // Set after the request, so if the request throws, the next CheckPermissions may ask again. A
    // direct call of RequestPermissions ignores this flag.
    _permissionRequested = true;
}

void NotificationManager::RequestPermissions()
{
    std::weak_ptr<bool> alive = _alive;
    // The status changes when the answer arrives, not when this method returns; a reminder
    // scheduled before then is still judged by the old status.
    NotificationKit::Current().RequestAuthorization([this, alive](platform::NotificationPermission permission) {
        if (alive.expired())
            return;
        engine::Debug::Log("Request for access finished.");
        engine::Debug::Log(std::string("Notification access status: ") + platform::NotificationPermissionName(permission));
        _permissionStatus = permission;
    });
}

void NotificationManager::Schedule(const char* identifier, std::string title, std::string body, int64_t seconds)
{
    if (!IsAuthorized())
        return;
    auto& kit = NotificationKit::Current();
    // Cancelled before the due check, so a reminder that is no longer due also removes its pending
    // predecessor. Without permission, the return above leaves pending ones alone.
    kit.Cancel(identifier);
    // A reminder already due (a refresh time of 0, say) would only go off at once.
    if (seconds <= 0) {
        engine::Debug::Log(std::string("Notification ") + identifier + " not scheduled: due in " + std::to_string(seconds) + " s");
        return;
    }
    kit.Schedule({ identifier, std::move(title), std::move(body), seconds, false }, [](const std::string& error) {
        if (!error.empty())
            engine::Debug::LogError("Scheduling a notification failed: " + error);
    });
}

// The next day at 11:00 and the current second; at 12:00 when the minute is 0.
void NotificationManager::DailyBonusReady()
{
    const std::tm now = LocalNow();
    const int64_t lastHour = now.tm_min == 0 ? 24 : 23;
    // The first two terms reach midnight and the offset adds 11 hours. At 14:20: 9 * 3600 + 40 *
    // 60 = 34800 to midnight, plus 39600 gives 74400 seconds, which is 11:00 the next day.
    const int64_t seconds = (lastHour - now.tm_hour) * SecondsPerHour + (60 - now.tm_min) * 60 + DailyBonusHourOffset;
    Schedule(NotificationId::DailyBonus, "Hey, it's Gin o'clock!", "Your Daily Bonus is waiting.", seconds);
}

void NotificationManager::DailyBonusExpiring()
{
    auto nextAvailableIn = NotificationAccountSeam->DailyBonusNextAvailableIn();
    if (!nextAvailableIn)
        return;
    // Counts 22 hours from the moment the bonus becomes available. With 3600000 ms still to wait,
    // the sum is 82800000 ms, so the reminder is due in 82800 seconds, or 23 hours. A bonus
    // available for longer than that gives a value of 0 or less, which Schedule drops.
    Schedule(NotificationId::DailyBonusExpiring, ProductName,
        "Günlük Bonus Serinin süresi dolmak üzere. Baştan başlama, hemen BEDAVA ÇİPLERİ kap!",
        (DailyBonusExpiryMillis + *nextAvailableIn) / 1000);
}

void NotificationManager::FreeSpin()
{
    int64_t seconds = ReminderSourcesSeam->FreeSpinIntervalMillis() / 1000;
    if (LocalNow().tm_hour >= LateHour)
        seconds += LateFreeSpinPostponement;
    Schedule(NotificationId::FreeSpin, "It's Spinning Time", "Free spin is available!", seconds);
}

void NotificationManager::RemindNextWatchWin()
{
    auto renewsIn = ReminderSourcesSeam->WatchWinRenewsIn();
    if (!renewsIn)
        return;
    // The division cuts off fractions, so less than a second left becomes 0 and nothing is
    // scheduled.
    Schedule(NotificationId::WatchWin, "İzle & Kazan",
        "Yeni İzle & Kazan BEDAVA ÇİPLERİ yüklendi. Süresini geçirme, hemen kazan!", *renewsIn / 1000);
}

// Under an identifier of its own, so that it and the free-spin reminder never cancel each other.
void NotificationManager::ChestUnlocked(const std::string& chestName, int unlockDurationInMinutes)
{
    // All chests share this identifier, so a later unlock replaces the reminder of an earlier one.
    // The factor is widened to 64 bits before the multiplication, so large minute counts do not
    // overflow int.
    Schedule(NotificationId::ChestUnlocked, chestName + " chest unlocked!", "Come and get your Chips now.",
        int64_t { unlockDurationInMinutes } * 60);
}

void NotificationManager::RemindDailyChallenges()
{
    Schedule(NotificationId::DailyChallengeReminder, "🎯 Günlük Görevler",
        "Bekleyen görevlerin var! Görevleri bitir, ödülleri kap!", ReminderSourcesSeam->DailyChallengeRefreshesIn() / 1000);
}

void NotificationManager::RemindWeeklyChallenges()
{
    Schedule(NotificationId::WeeklyChallengeReminder, "🎯 Haftalık Görevler",
        "Haftalık görevlerin yenilendi! Görevleri bitir, ödülleri kap!", ReminderSourcesSeam->WeeklyChallengeRefreshesIn() / 1000);
}

void NotificationManager::ForgotToUnlockChest()
{
    Schedule(NotificationId::ForgotToUnlockChest, "Quillbrook", "Uh-oh! You forgot to unlock a chest.",
        static_cast<int64_t>(ForgotToUnlockNotifierDelayInSeconds));
}

void NotificationManager::ForgotToSpinFreeWheel()
{
    Schedule(NotificationId::ForgotToSpinFreeWheel, "Free Spin Available", "Whoops! You forgot to give the wheel a spin.",
        static_cast<int64_t>(ForgotToUnlockNotifierDelayInSeconds));
}

void NotificationManager::FirstComeback()
{
    Schedule(NotificationId::FirstComeBack, ProductName, "Sürpriz ödül kazanmaya çok yakınsın. Hemen birkaç oyun daha oyna!",
        static_cast<int64_t>(FirstComeBackDelayInSeconds));
}

void NotificationManager::OnApplicationFocus(bool focused)
{
    // The player is back, so the three reminders meant for an absent player are withdrawn before
    // they go off.
    if (focused) {
        auto& kit = NotificationKit::Current();
        for (const char* id : { NotificationId::ForgotToUnlockChest, NotificationId::ForgotToSpinFreeWheel, NotificationId::FirstComeBack })
            kit.Cancel(id);
        return;
    }
    // At most one reminder is chosen for each loss of focus: locked chests come first, then a free
    // spin, then the comeback notice. StorageManager::Instance() returns null once that manager
    // has shut down, hence the test before its use.
    if (ReminderSourcesSeam->AreThereLockedChests()) {
        ForgotToUnlockChest();
    } else if (ReminderSourcesSeam->IsFreeSpinAvailable()) {
        ForgotToSpinFreeWheel();
    } else if (auto* storage = StorageManager::Instance(); storage && !storage->IsFirstComeBackNotificationSent()) {
        storage->FirstComeBackNotificationSent();
        FirstComeback();
    }
}

}
