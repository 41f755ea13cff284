/*
 * Connects the device services to the game's managers through small adapters. Each adapter
 * implements an interface of a lower layer and looks its manager up again on every call, so it
 * holds no state and can be installed before the managers exist. WireDeviceServices registers
 * crash reporting, installs the local advert network and then puts the adapters into their seams.
 */
#include "DeviceServices.h"

#include "account/UserManager.h"
#include "economy/chests/ChestManager.h"
#include "economy/watchwin/WatchWinManager.h"
#include "economy/wheel/LuckyWheelManager.h"
#include "foundation/AdsManager.h"
#include "foundation/EventManager.h"
#include "foundation/JsonExtensions.h"
#include "foundation/NotificationManager.h"
#include "net/UserServices.h"
#include "foundation/SystemsTemplate.h"
#include "platform/LocalAdvertNetwork.h"
#include "table/model/TutorialManager.h"

namespace qb {

namespace {

// Without a UserManager the player counts as no test user.
class AccountAdvertAudience final : public AdvertAudience {
public:
    bool IsTestUser() const override
    {
        auto* user = UserManager::Instance();
        return user && user->IsTestUser;
    }
};

class AccountNotifications final : public NotificationAccount {
public:
    bool IsAuthorized() const override
    {
        auto* user = UserManager::Instance();
        return user && user->IsAuthorized;
    }
    // 0 stands for no profile while there is no UserManager.
    int ProfileId() const override
    {
        auto* user = UserManager::Instance();
        return user ? user->ProfileId : 0;
    }
    void SendPushToken(const std::string& token) override { UserServices::UpdatePushToken(token); }
    // The event belongs to the class and not to an instance, so a listener can subscribe before a
    // UserManager exists.
    engine::Subscription SubscribeToUserAuthorized(std::function<void()> listener) override
    {
        return UserManager::OnUserAuthorized.Subscribe(std::move(listener));
    }
    // No value means that the bonus progress has not arrived. Once it has, a missing "progress"
    // object or a missing number gives 0, which a caller must tell apart from no value. For
    // example, a "progress" with next_available_in 5000 gives 5000.
    std::optional<int64_t> DailyBonusNextAvailableIn() const override
    {
        auto* user = UserManager::Instance();
        if (!user || !user->DailyBonusProgress)
            return std::nullopt;
        const auto* progress = JsonExtensions::TryGetJson(*user->DailyBonusProgress, "progress");
        return progress ? JsonExtensions::GetLong(*progress, "next_available_in", 0) : 0;
    }
};

// The wheel, chests and watch-and-win answer from the economy's managers; the challenges
// are not asked yet, so they remind of nothing.
class FeatureReminders final : public ReminderSources {
public:
    // 0 when there is no wheel manager, the same answer as an interval of zero.
    int64_t FreeSpinIntervalMillis() const override
    {
        auto* wheel = LuckyWheelManager::Instance();
        return wheel ? wheel->FreeIntervalInMillis : 0;
    }
    bool IsFreeSpinAvailable() const override
    {
        auto* wheel = LuckyWheelManager::Instance();
        return wheel && wheel->IsFreeLuckyWheelAvailable();
    }
    bool AreThereLockedChests() const override
    {
        auto* chests = ChestManager::Instance();
        return chests && chests->AreThereLockedChests();
    }
    // No value until the manager holds the user's progress; after that its RenewsIn is passed on
    // unchanged.
    std::optional<int64_t> WatchWinRenewsIn() const override
    {
        auto* watchWin = WatchWinManager::Instance();
        if (!watchWin || !watchWin->UserWatchWinProgress)
            return std::nullopt;
        return watchWin->UserWatchWinProgress->RenewsIn;
    }
    int64_t DailyChallengeRefreshesIn() const override { return 0; }
    int64_t WeeklyChallengeRefreshesIn() const override { return 0; }
};

// Without a TutorialManager the tutorial counts as not completed before.
class TableTutorialHistory final : public TutorialHistory {
public:
    bool IsTutorialCompletedBefore() const override
    {
        auto* tutorial = TutorialManager::Instance();
        return tutorial && tutorial->IsTutorialCompletedBefore();
    }
};

// Crash reporting starts with the client, so that the first sign-in already names the player.
void AddCrashReportsToSystems()
{
    AddSystemsPart([](engine::GameObject& systems) { systems.AddComponent<ErrorManager>(); });
}

}

void WireDeviceServices()
{
    AddCrashReportsToSystems();
    auto adverts = std::make_shared<platform::LocalAdvertNetwork>();
    // The placeholder is switched on before the network is installed, so whoever gets the network
    // from then on finds it already set up.
    adverts->SetShowsPlaceholder(true);
    platform::AdvertNetwork::Install(adverts);
    AdvertAudienceSeam.Install(std::make_shared<AccountAdvertAudience>());
    TutorialHistorySeam.Install(std::make_shared<TableTutorialHistory>());
    NotificationAccountSeam.Install(std::make_shared<AccountNotifications>());
    ReminderSourcesSeam.Install(std::make_shared<FeatureReminders>());
}

}
